/*
 * Passes single jobs from a calling thread to one long-lived worker. The submitter stores the
 * arguments, sets the command to submitted and wakes the worker, which copies what it needs, runs
 * the function without the lock, then stores the result and the done command for the waiting
 * threads. Polling the status turns done back into idle. A job submitted with no work function set
 * ends at once with the result 0.
 */
#include "TYThreadHandler.h"

#include "TYOutput.h"

#include <chrono>

namespace tallyhold {

TYThreadHandler::TYThreadHandler()
{
    // Started in the body, once the mutex, the condition variables and the fields the worker reads
    // exist.
    thread = std::thread(&TYThreadHandler::workerThread, this);
}

TYThreadHandler::~TYThreadHandler()
{
    {
        std::unique_lock<std::mutex> lock(gate);
        // A job still running would overwrite kShutDown with kDone at its end, and join would then
        // wait forever.
        jobFinished.wait(lock, [this] { return command != kSubmitted; });
        command = kShutDown;
    }
    commandChanged.notify_one();
    thread.join();
}

void TYThreadHandler::setWorkFunction(TYWorkFunction function)
{
    std::lock_guard<std::mutex> lock(gate);
    workFunction = function;
}

int32_t TYThreadHandler::submitOperation(void* first, void* second)
{
    {
        std::unique_lock<std::mutex> lock(gate);
        jobFinished.wait(lock, [this] { return command != kSubmitted; });
        argument1 = first;
        argument2 = second;
        workerState = kWorkerIdle;
        command = kSubmitted;
    }
    commandChanged.notify_one();
    return 0;
}

int32_t TYThreadHandler::getOperationStatus()
{
    std::lock_guard<std::mutex> lock(gate);
    if (command == kSubmitted) {
        return kStatusBusy;
    }
    if (command == kDone && workerState == kWorkerFinished) {
        // Only the state is reset: returnValue stays readable until another job ends.
        command = kIdle;
        workerState = kWorkerIdle;
        return kStatusFinished;
    }
    return kStatusIdle;
}

int32_t TYThreadHandler::getOperationReturnValue()
{
    std::lock_guard<std::mutex> lock(gate);
    return returnValue;
}

void TYThreadHandler::waitWhileBusy()
{
    std::unique_lock<std::mutex> lock(gate);
    jobFinished.wait(lock, [this] { return command != kSubmitted; });
}

void TYThreadHandler::workerThread()
{
    PrintLine("worker thread launched");
    std::unique_lock<std::mutex> lock(gate);
    for (;;) {
        commandChanged.wait(lock, [this] { return command == kSubmitted || command == kShutDown; });
        if (command == kShutDown) {
            PrintLine("worker thread received shutdown command");
            break;
        }
        workerState = kWorkerRunning;
        // Copied under the lock, so a function set during the job takes effect with the next one.
        TYWorkFunction function = workFunction;
        void* first = argument1;
        void* second = argument2;
        lock.unlock();
        int32_t result = function != nullptr ? function(first, second) : 0;
        lock.lock();
        returnValue = result;
        command = kDone;
        workerState = kWorkerFinished;
        jobFinished.notify_all();
    }
    lock.unlock();
    PrintLine("worker thread exiting");
}

int32_t TYThreadHandler::threadTestFunction(void*, void*)
{
    PrintLine("command received");
    std::this_thread::sleep_for(std::chrono::seconds(10));
    PrintLine("command executed");
    return -12;
}

} // namespace tallyhold
