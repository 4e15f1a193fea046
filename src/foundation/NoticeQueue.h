// Notices for the player, queued by whatever finds a fault (the container
// reader, the record readers, on any thread) and taken one at a time by the
// screen that shows them, oldest first. A text already waiting is not queued
// a second time: a fault met twice before the player looks is told once.
#pragma once

#include <deque>
#include <mutex>
#include <string>

class NoticeQueue
{
public:
    // Queues `text`; false when the same text is already waiting.
    bool Add(std::string text);
    // Takes the oldest notice into `text` (which may be null to drop it);
    // false when none waits.
    bool Take(std::string* text);
    void Clear();

private:
    std::mutex lock;
    std::deque<std::string> notices;
};
