// The pool of in-game messages.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the message list is not there yet.
#pragma once

#include <cstdint>

class MessageList
{
public:
    static MessageList* messageList;

    MessageList();
    ~MessageList();
    MessageList(const MessageList&) = delete;
    MessageList& operator=(const MessageList&) = delete;

    // Makes the object ready.
    bool Initialize();

    int32_t initialized = 0;
};

extern MessageList messageList;
