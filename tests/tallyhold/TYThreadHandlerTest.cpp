/*
 * Runs TYThreadHandler with jobs that the test can hold open, so a running job is a state it can
 * check instead of a matter of timing. A test submits a HeldJob, waits until its Run has started,
 * examines the handler, then calls Release and collects the outcome. The tests pin down the
 * handler's cycle from idle through busy and finished back to idle, and that both submitting and
 * destroying wait for a job still running.
 */
#include "TYThreadHandler.h"

#include "TallyholdTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using tallyhold::TYThreadHandler;

namespace {

// A job that runs until the test releases it.
struct HeldJob {
    // Guards started and released, which the test thread and the worker share; both directions
    // signal through the one condition variable.
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    // Atomic because the tests read it without taking the mutex.
    std::atomic<int> finished{0};
    int32_t result = 0;

    static int32_t Run(void* argument1, void*)
    {
        auto* job = static_cast<HeldJob*>(argument1);
        std::unique_lock<std::mutex> lock(job->mutex);
        job->started = true;
        job->changed.notify_all();
        // The wait gives up the mutex, so Release can take it. Because the flag is tested first, a
        // job released before it runs does not block.
        job->changed.wait(lock, [job] { return job->released; });
        job->finished.fetch_add(1);
        return job->result;
    }
    void WaitUntilStarted()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return started; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
};

// Waiting first rules out a busy answer; the status read afterwards also uses up the finished
// report.
int32_t StatusWhenSettled(TYThreadHandler& handler)
{
    handler.waitWhileBusy();
    return handler.getOperationStatus();
}

} // namespace

TEST(TYThreadHandlerTest, NewHandlerIsIdle)
{
    TYThreadHandler handler;
    EXPECT_EQ(handler.getOperationStatus(), TYThreadHandler::kStatusIdle);
    EXPECT_EQ(handler.getOperationStatus(), TYThreadHandler::kStatusIdle);
}

TEST(TYThreadHandlerTest, FinishedJobIsReportedOnce)
{
    TYThreadHandler handler;
    handler.setWorkFunction(&HeldJob::Run);
    HeldJob job;
    job.result = -49;
    EXPECT_EQ(handler.submitOperation(&job, nullptr), 0);
    job.WaitUntilStarted();
    EXPECT_EQ(handler.getOperationStatus(), TYThreadHandler::kStatusBusy);
    job.Release();
    EXPECT_EQ(StatusWhenSettled(handler), TYThreadHandler::kStatusFinished);
    EXPECT_EQ(handler.getOperationReturnValue(), -49);
    // The earlier status call already reported the finish, so the handler is idle again.
    EXPECT_EQ(handler.getOperationStatus(), TYThreadHandler::kStatusIdle);
}

TEST(TYThreadHandlerTest, JobWithoutWorkFunctionReturnsZero)
{
    TYThreadHandler handler;
    handler.submitOperation(nullptr, nullptr);
    EXPECT_EQ(StatusWhenSettled(handler), TYThreadHandler::kStatusFinished);
    EXPECT_EQ(handler.getOperationReturnValue(), 0);
}

TEST(TYThreadHandlerTest, SubmittingWaitsForTheRunningJob)
{
    TYThreadHandler handler;
    handler.setWorkFunction(&HeldJob::Run);
    HeldJob first;
    first.result = 1;
    HeldJob second;
    second.result = 2;
    // Released in advance, so the second job runs straight through once the worker reaches it.
    second.Release();
    handler.submitOperation(&first, nullptr);
    first.WaitUntilStarted();

    std::atomic<bool> submitted{false};
    std::thread submitter([&] {
        handler.submitOperation(&second, nullptr);
        submitted = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(submitted.load());  // still waiting for the first job
    first.Release();
    submitter.join();
    EXPECT_EQ(first.finished.load(), 1);
    EXPECT_EQ(StatusWhenSettled(handler), TYThreadHandler::kStatusFinished);
    EXPECT_EQ(handler.getOperationReturnValue(), 2);  // the first result was dropped
}

TEST(TYThreadHandlerTest, DestroyingWaitsForTheJobThenEndsTheWorker)
{
    HeldJob job;
    std::string output = LibraryOutput([&job] {
        auto handler = std::make_unique<TYThreadHandler>();
        handler->setWorkFunction(&HeldJob::Run);
        handler->submitOperation(&job, nullptr);
        job.WaitUntilStarted();
        // Release has to come from another thread, since reset() blocks this one until the job is
        // done.
        std::thread releaser([&job] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            job.Release();
        });
        handler.reset();
        EXPECT_EQ(job.finished.load(), 1);
        releaser.join();
    });
    size_t launched = output.find("worker thread launched\n");
    size_t shutdown = output.find("worker thread received shutdown command\n");
    size_t exiting = output.find("worker thread exiting\n");
    // npos is the largest size_t, so a missing line could still satisfy the order checks below.
    ASSERT_NE(launched, std::string::npos);
    ASSERT_NE(shutdown, std::string::npos);
    ASSERT_NE(exiting, std::string::npos);
    EXPECT_LT(launched, shutdown);
    EXPECT_LT(shutdown, exiting);
}
