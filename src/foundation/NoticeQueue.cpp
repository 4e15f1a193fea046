/*
 * Keeps waiting texts in a deque, each operation holding one mutex so that threads can share it.
 */
#include "NoticeQueue.h"

#include <algorithm>
#include <utility>

bool NoticeQueue::Add(std::string text)
{
    std::lock_guard<std::mutex> hold(lock);
    // Only waiting texts are compared, so one already taken can be queued again.
    if (std::find(notices.begin(), notices.end(), text) != notices.end())
        return false;
    notices.push_back(std::move(text));
    return true;
}

bool NoticeQueue::Take(std::string* text)
{
    std::lock_guard<std::mutex> hold(lock);
    if (notices.empty())
        return false;
    if (text != nullptr)
        *text = std::move(notices.front());
    notices.pop_front();
    return true;
}

void NoticeQueue::Clear()
{
    std::lock_guard<std::mutex> hold(lock);
    notices.clear();
}
