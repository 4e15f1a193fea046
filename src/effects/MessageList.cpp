#include "MessageList.h"

#include "Logger.h"

MessageList* MessageList::messageList = nullptr;
MessageList messageList;

MessageList::MessageList()
{
    messageList = this;
}

MessageList::~MessageList()
{
    if (messageList == this)
        messageList = nullptr;
}

bool MessageList::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The message list is not built yet.");
    initialized = 1;
    return true;
}
