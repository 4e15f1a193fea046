// One worker thread per score context, running one job at a time. The owner
// (the context, on the caller's thread) submits a job, polls its state and
// collects its result; the worker sleeps on a condition variable while there
// is nothing to do. Every shared field is read and written under `gate`.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tallyhold {

using TYWorkFunction = int32_t (*)(void* argument1, void* argument2);

class TYThreadHandler {
public:
    enum Command : int32_t { kIdle = 0, kSubmitted = 1, kDone = 2, kShutDown = 3 };
    enum WorkerState : int32_t { kWorkerIdle = 0, kWorkerRunning = 1, kWorkerFinished = 2 };
    enum Status : int32_t { kStatusIdle = 0, kStatusBusy = 1, kStatusFinished = 2 };

    TYThreadHandler();
    // Waits for a running job, then stops and joins the worker.
    ~TYThreadHandler();
    TYThreadHandler(const TYThreadHandler&) = delete;
    TYThreadHandler& operator=(const TYThreadHandler&) = delete;

    void setWorkFunction(TYWorkFunction function);
    // Waits until the previous job has ended (its result is dropped when not
    // yet collected), then hands the job to the worker. Returns 0.
    int32_t submitOperation(void* argument1, void* argument2);
    // kStatusIdle, kStatusBusy, or kStatusFinished once: the call that reports
    // a finished job collects it and makes the handler idle.
    int32_t getOperationStatus();
    int32_t getOperationReturnValue();
    // Blocks until no job is submitted or running.
    void waitWhileBusy();

    // A work function for trying a handler out: announces itself, sleeps ten
    // seconds and returns the "done" code.
    static int32_t threadTestFunction(void* argument1, void* argument2);

private:
    void workerThread();

    int32_t command = kIdle;
    int32_t workerState = kWorkerIdle;
    int32_t returnValue = 0;
    void* argument1 = nullptr;
    void* argument2 = nullptr;
    TYWorkFunction workFunction = nullptr;
    std::mutex gate;
    std::condition_variable commandChanged;  // the worker waits for a job or the shutdown
    std::condition_variable jobFinished;     // the owner waits for the end of a job
    std::thread thread;
};

} // namespace tallyhold
