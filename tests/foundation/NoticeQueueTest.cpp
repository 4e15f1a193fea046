// The player's notices: oldest first, a text waiting once, and whole under
// writers on several threads.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "NoticeQueue.h"

// Exercises a queue of texts through Add, Take and Clear, first on one thread and then with four
// writers. Add's result tells whether the text was queued, Take's whether one was waiting. The
// second test takes only after every writer is joined, so it covers Add running beside Add, not
// beside Take.
TEST(NoticeQueue, NoticesAreTakenOldestFirstAndAWaitingTextIsQueuedOnce)
{
    NoticeQueue queue;
    std::string text;
    EXPECT_FALSE(queue.Take(&text));
    EXPECT_TRUE(queue.Add("first"));
    EXPECT_TRUE(queue.Add("second"));
    EXPECT_FALSE(queue.Add("first")) << "still waiting";
    ASSERT_TRUE(queue.Take(&text));
    EXPECT_EQ(text, "first");
    // Once taken, the same fault may be told again.
    EXPECT_TRUE(queue.Add("first"));
    ASSERT_TRUE(queue.Take(&text));
    EXPECT_EQ(text, "second");
    EXPECT_TRUE(queue.Take(nullptr)) << "a notice may be dropped unread";
    EXPECT_FALSE(queue.Take(&text));

    EXPECT_TRUE(queue.Add("third"));
    queue.Clear();
    EXPECT_FALSE(queue.Take(&text));
}

TEST(NoticeQueue, WritersOnSeveralThreadsLoseNoNotice)
{
    NoticeQueue queue;
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&queue, t] {
            // Thread and index make each text distinct, such as "notice 2.17"; a repeated one
            // could be refused while waiting.
            for (int i = 0; i < kEach; ++i)
                queue.Add("notice " + std::to_string(t) + "." + std::to_string(i));
        });
    for (std::thread& writer : writers)
        writer.join();
    // Distinct texts are counted: 4 * 200 = 800, so one lost gives 799.
    std::set<std::string> taken;
    std::string text;
    while (queue.Take(&text))
        taken.insert(text);
    EXPECT_EQ(taken.size(), size_t(kThreads * kEach));
}
