/*
 * Builds small events, keeps a fixed table that maps an event class and ID to one handler, and
 * calls that handler synchronously when an event is sent. A handler reads its event through
 * GetParameterList, and each successful read sets a mark that GetAttribute later consults to name
 * what was left unread. Lists and events only point at the caller's strings. Launch events go in
 * two steps: PostLaunchAppleEvents stores the request in file-level state, and
 * SendLaunchAppleEvents consumes it once.
 */
#include "PlatformAppleEvents.h"

#include "PlatformLog.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

// A null handler marks a slot as free; the other fields mean nothing then.
struct HandlerSlot
{
    uint32_t eventClass = 0;
    uint32_t eventID = 0;
    AppleEventHandler handler = nullptr;
    intptr_t referenceConstant = 0;
};

constexpr int kMaxHandlers = 8;
HandlerSlot handlerTable[kMaxHandlers];

// Borrowed from the caller of PostLaunchAppleEvents and read again only when the launch events are
// sent.
const char* const* launchDocuments = nullptr;
int launchDocumentCount = 0;
bool launchPosted = false;

// A pair has at most one slot, because InstallAppleEventHandler reuses the one found here. The
// handler test comes first since a free slot holds class 0 and ID 0, and would otherwise match an
// event made of zeros.
HandlerSlot* FindSlot(uint32_t eventClass, uint32_t eventID)
{
    for (HandlerSlot& slot : handlerTable)
        if (slot.handler != nullptr && slot.eventClass == eventClass && slot.eventID == eventID)
            return &slot;
    return nullptr;
}

} // namespace

AppleEvent MakeAppleEvent(uint32_t eventClass, uint32_t eventID)
{
    AppleEvent event;
    event.eventClass = eventClass;
    event.eventID = eventID;
    return event;
}

bool AddParameter(AppleEvent& event, uint32_t keyword, uint32_t type)
{
    if (event.parameterCount < 0 || event.parameterCount >= kMaxAppleEventParameters)
        return false;
    event.parameters[event.parameterCount].keyword = keyword;
    event.parameters[event.parameterCount].type = type;
    ++event.parameterCount;
    return true;
}

bool AddListParameter(AppleEvent& event, uint32_t keyword, const char* const* items, int count)
{
    // Null items are accepted with a count of 0, which makes an empty list.
    if (event.listItems != nullptr || count < 0 || (items == nullptr && count > 0))
        return false;
    // Stands in for null items, because GetParameterList takes a null listItems to mean that the
    // event has no list. An empty list thus reads as valid with count 0 and not as
    // kAECoercionFail.
    static const char* const kNoItems[1] = {nullptr};
    // Goes before the list fields are set, so a full event is refused unchanged.
    if (!AddParameter(event, keyword, typeAEList))
        return false;
    event.listItems = items != nullptr ? items : kNoItems;
    event.listItemCount = count;
    return true;
}

int32_t GetParameterList(const AppleEvent& event, uint32_t keyword, AppleEventList& list)
{
    list = AppleEventList();
    // The clamp keeps the index inside the array even if the public count field was set too high.
    const int count = event.parameterCount < kMaxAppleEventParameters ? event.parameterCount
                                                                       : kMaxAppleEventParameters;
    for (int i = 0; i < count; ++i)
    {
        if (event.parameters[i].keyword != keyword)
            continue;
        if (event.parameters[i].type != typeAEList || event.listItems == nullptr || event.listItemCount < 0)
            return kAECoercionFail;
        // Parameter i owns bit i, so reading the third one (i = 2) sets the value 4. The mark is
        // set only on success: a parameter of the wrong type stays unread. The field is mutable,
        // which lets a handler mark a const event.
        event.parametersRead |= 1u << i;
        list.items = event.listItems;
        list.count = event.listItemCount;
        list.valid = true;
        return kNoError;
    }
    return kAEDescriptorNotFound;
}

int32_t CountListItems(const AppleEventList& list, int32_t& count)
{
    count = 0;
    if (!list.valid)
        return kAENotADescriptor;
    count = list.count;
    return kNoError;
}

int32_t GetNthFileReference(const AppleEventList& list, int32_t index, FileReference& reference)
{
    reference = FileReference();
    if (!list.valid)
        return kAENotADescriptor;
    if (index < 1 || index > list.count)
        return kAEIllegalIndex;
    // Indexes count from 1: in a list of 3, index 1 is items[0] and index 3 is items[2].
    const char* name = list.items[index - 1];
    if (name == nullptr || name[0] == '\0')
        return kFileNotFound;
    struct stat status;
    // A missing name or a path through something that is not a directory counts as not found;
    // other failures, such as a denied search permission, become kIOError. The reference stays
    // zero in each case.
    if (::stat(name, &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? kFileNotFound : kIOError;
    reference.device = static_cast<uint64_t>(status.st_dev);
    reference.inode = static_cast<uint64_t>(status.st_ino);
    return kNoError;
}

int32_t DisposeList(AppleEventList& list)
{
    // Only the borrowed pointers are forgotten, no memory is freed. The cleared valid flag makes
    // later calls on this list answer kAENotADescriptor.
    list = AppleEventList();
    return kNoError;
}

int32_t GetAttribute(const AppleEvent& event, uint32_t attribute, uint32_t desiredType, uint32_t& value)
{
    value = 0;
    if (desiredType != typeWildCard && desiredType != typeKeyword)
        return kAECoercionFail;
    switch (attribute)
    {
    case keyMissedKeywordAttr:
    {
        const int count = event.parameterCount < kMaxAppleEventParameters ? event.parameterCount
                                                                           : kMaxAppleEventParameters;
        // Looks for the lowest clear bit: with two parameters and marks 01 in binary, the second
        // keyword is returned. An event without parameters gives kAEDescriptorNotFound, the same
        // answer as one that was read completely.
        for (int i = 0; i < count; ++i)
            if ((event.parametersRead & (1u << i)) == 0)
            {
                value = event.parameters[i].keyword;
                return kNoError;
            }
        return kAEDescriptorNotFound;
    }
    case keyEventClassAttr:
        value = event.eventClass;
        return kNoError;
    case keyEventIDAttr:
        value = event.eventID;
        return kNoError;
    default:
        return kAEDescriptorNotFound;
    }
}

int32_t InstallAppleEventHandler(uint32_t eventClass, uint32_t eventID, AppleEventHandler handler,
                                 intptr_t referenceConstant, bool systemHandler)
{
    if (handler == nullptr || systemHandler)
        return kParameterError;
    // An existing slot for the pair is preferred to a free one, so replacing a handler works even
    // with all eight slots taken.
    HandlerSlot* slot = FindSlot(eventClass, eventID);
    for (int i = 0; slot == nullptr && i < kMaxHandlers; ++i)
        if (handlerTable[i].handler == nullptr)
            slot = &handlerTable[i];
    if (slot == nullptr)
        return kOutOfMemory;
    slot->eventClass = eventClass;
    slot->eventID = eventID;
    slot->handler = handler;
    slot->referenceConstant = referenceConstant;
    return kNoError;
}

int32_t RemoveAppleEventHandler(uint32_t eventClass, uint32_t eventID, AppleEventHandler handler,
                                bool systemHandler)
{
    HandlerSlot* slot = FindSlot(eventClass, eventID);
    // The handler must be the installed one, so a caller holding an outdated pointer cannot remove
    // its replacement.
    if (systemHandler || slot == nullptr || slot->handler != handler)
        return kAEHandlerNotFound;
    *slot = HandlerSlot();
    return kNoError;
}

int32_t SendAppleEvent(const AppleEvent& event)
{
    const HandlerSlot* slot = FindSlot(event.eventClass, event.eventID);
    if (slot == nullptr)
        return kAEEventNotHandled;
    // Marks from an earlier sending would hide parameters that this handler fails to read.
    event.parametersRead = 0;
    AppleEvent reply;
    return slot->handler(event, reply, slot->referenceConstant);
}

void PostLaunchAppleEvents(const char* const* documents, int count)
{
    launchDocuments = documents;
    // A null array or a negative count becomes 0, which later suppresses the open documents event.
    launchDocumentCount = documents != nullptr && count > 0 ? count : 0;
    launchPosted = true;
}

void SendLaunchAppleEvents()
{
    if (!launchPosted)
        return;
    // Cleared before sending, so a handler that leads back here does not send the launch events
    // twice.
    launchPosted = false;
    const int32_t opened = SendAppleEvent(MakeAppleEvent(kCoreEventClass, kAEOpenApplication));
    PLATFORM_LOG_FORMAT("The open application event was sent; the answer was %d.", static_cast<int>(opened));
    if (launchDocumentCount == 0)
        return;
    AppleEvent documents = MakeAppleEvent(kCoreEventClass, kAEOpenDocuments);
    AddListParameter(documents, keyDirectObject, launchDocuments, launchDocumentCount);
    const int32_t answer = SendAppleEvent(documents);
    PLATFORM_LOG_FORMAT("The open documents event was sent for %d files; the answer was %d.", launchDocumentCount,
                        static_cast<int>(answer));
}

int32_t SendQuitApplicationEvent()
{
    PLATFORM_LOG_MESSAGE("Asked from outside to end: the quit application event is sent.");
    return SendAppleEvent(MakeAppleEvent(kCoreEventClass, kAEQuitApplication));
}

} // namespace platform
