// The program's high-level events, in the old platform's form: an event of a
// class and an ID, with keyword parameters, handed to the handler the program
// installed for that class and ID.
//
// No other program sends them here; this layer makes them from what the
// system tells the program:
// - the start of the event loop (PostLaunchAppleEvents, then the loop's first
//   pass, PlatformEventLoop.h): open application ('aevt' 'oapp'), followed,
//   when files were named on the command line, by open documents ('odoc')
//   with the names as its direct object, a list of files;
// - a window restored after it was minimised: reopen application ('rapp');
// - a request from outside to end the program (SIGTERM, SIGINT, SIGHUP;
//   PlatformVideo.h), taken by the next dispatch of events: quit application
//   ('quit'). While a modal window is up it is the Quit command instead, which
//   that window answers (PlatformWindow.h), and so it is when no handler for
//   the quit event is installed.
// Nothing on this system asks a program to print: print documents ('pdoc')
// has its constants and can be sent by SendAppleEvent, but nothing sends it.
//
// Every parameter an event carries is a required one. The parameters a
// handler read (GetParameterList) are marked; the event's missed-keyword
// attribute ('miss', GetAttribute) names the first one not read, so a
// handler can tell that it saw everything the sender required.
//
// An event borrows its list items (file names) from its maker: they must
// outlive it. Nothing here allocates. Main thread only.
#pragma once

#include <cstdint>

#include "PlatformWindow.h"

namespace platform {

constexpr uint32_t kCoreEventClass = FourCharCode("aevt");
constexpr uint32_t kAEOpenApplication = FourCharCode("oapp");
constexpr uint32_t kAEReopenApplication = FourCharCode("rapp");
constexpr uint32_t kAEOpenDocuments = FourCharCode("odoc");
constexpr uint32_t kAEPrintDocuments = FourCharCode("pdoc");
constexpr uint32_t kAEQuitApplication = FourCharCode("quit");

constexpr uint32_t keyDirectObject = FourCharCode("----");
constexpr uint32_t keyMissedKeywordAttr = FourCharCode("miss");
constexpr uint32_t keyEventClassAttr = FourCharCode("evcl");
constexpr uint32_t keyEventIDAttr = FourCharCode("evid");

constexpr uint32_t typeWildCard = FourCharCode("****");
constexpr uint32_t typeKeyword = FourCharCode("keyw");
constexpr uint32_t typeAEList = FourCharCode("list");
constexpr uint32_t typeFSRef = FourCharCode("fsrf");

// Result codes.
constexpr int32_t kFileNotFound = -43;
constexpr int32_t kIOError = -36;
constexpr int32_t kOutOfMemory = -108;
constexpr int32_t kAECoercionFail = -1700;
constexpr int32_t kAEDescriptorNotFound = -1701;
constexpr int32_t kAENotADescriptor = -1704;
constexpr int32_t kAEEventNotHandled = -1708;
constexpr int32_t kAEParameterMissed = -1715;
constexpr int32_t kAEHandlerNotFound = -1717;
constexpr int32_t kAEIllegalIndex = -1719;

constexpr int kMaxAppleEventParameters = 4;

struct AppleEventParameter
{
    uint32_t keyword = 0;
    // typeAEList: the event's list items; any other type carries no value here.
    uint32_t type = 0;
};

struct AppleEvent
{
    uint32_t eventClass = 0;
    uint32_t eventID = 0;
    int parameterCount = 0;
    AppleEventParameter parameters[kMaxAppleEventParameters];
    // The items of the event's list parameter (one list per event): file names.
    const char* const* listItems = nullptr;
    int listItemCount = 0;
    // Bit i set: parameters[i] was read by a handler.
    mutable uint32_t parametersRead = 0;
};

// A list read out of an event; it borrows the event's items.
struct AppleEventList
{
    const char* const* items = nullptr;
    int count = 0;
    bool valid = false;
};

// A file as the system names it, without opening it: its device and inode.
struct FileReference
{
    uint64_t device = 0;
    uint64_t inode = 0;
};

// The handler of one class and ID of event. The reply is an empty event the
// handler may fill; nothing reads it here.
using AppleEventHandler = int32_t (*)(const AppleEvent& event, AppleEvent& reply, intptr_t referenceConstant);

AppleEvent MakeAppleEvent(uint32_t eventClass, uint32_t eventID);
// A parameter with no value of its own. False when the event holds
// kMaxAppleEventParameters already.
bool AddParameter(AppleEvent& event, uint32_t keyword, uint32_t type);
// A list parameter of `count` items. False when the event is full, already
// has a list, or the items are missing or counted below 0.
bool AddListParameter(AppleEvent& event, uint32_t keyword, const char* const* items, int count);

// The parameter `keyword` as a list, marking it read: kAEDescriptorNotFound
// when the event has none, kAECoercionFail when it is not a list.
int32_t GetParameterList(const AppleEvent& event, uint32_t keyword, AppleEventList& list);
// kAENotADescriptor for a list not read or already disposed of.
int32_t CountListItems(const AppleEventList& list, int32_t& count);
// The item at `index` (from 1) as a file reference: kAEIllegalIndex outside
// the list, kFileNotFound when no such file exists, kIOError when the system
// cannot say. The file is not opened.
int32_t GetNthFileReference(const AppleEventList& list, int32_t index, FileReference& reference);
int32_t DisposeList(AppleEventList& list);

// An attribute of the event: keyMissedKeywordAttr gives the keyword of the
// first parameter no handler read (kAEDescriptorNotFound when every one was
// read); keyEventClassAttr and keyEventIDAttr the event's class and ID. An
// unknown attribute is kAEDescriptorNotFound; a desired type other than
// typeWildCard or typeKeyword is kAECoercionFail.
int32_t GetAttribute(const AppleEvent& event, uint32_t attribute, uint32_t desiredType, uint32_t& value);

// Installs (or replaces) the application handler of a class and ID. There
// are no system-wide handlers here: asking for one is kParameterError, as is
// a missing handler; kOutOfMemory when the table is full.
int32_t InstallAppleEventHandler(uint32_t eventClass, uint32_t eventID, AppleEventHandler handler,
                                 intptr_t referenceConstant, bool systemHandler);
// kAEHandlerNotFound unless that handler is installed for that class and ID.
int32_t RemoveAppleEventHandler(uint32_t eventClass, uint32_t eventID, AppleEventHandler handler,
                                bool systemHandler);
// Hands the event to its handler and gives the handler's result;
// kAEEventNotHandled when none is installed. Every read mark is cleared first.
int32_t SendAppleEvent(const AppleEvent& event);

// Makes the next start of the event loop send open application, and open
// documents when `count` is above 0. The names must outlive the loop (the
// program's arguments do).
void PostLaunchAppleEvents(const char* const* documents, int count);
// Sends what PostLaunchAppleEvents asked for, once; called by the event loop.
void SendLaunchAppleEvents();

// A request from outside to end the program, as the quit application event.
// kAEEventNotHandled when no handler takes it.
int32_t SendQuitApplicationEvent();

} // namespace platform
