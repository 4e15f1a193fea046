// The program's high-level events: their parameters and the missed-keyword
// attribute, file references of a list's items, the handler table, and the
// events the platform makes of the start and of a window restored.
#include "PlatformAppleEvents.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "PlatformEventLoop.h"
#include "TempFolder.h"
#include "TestEvents.h"

namespace {

using platform::AppleEvent;
using platform::FourCharCode;

// Tests build events by hand or let the platform raise them, and one handler, Record, notes what
// arrives. Record appends to the shared vector received, which the tests compare with the events
// they expect. The fixture empties that vector around each test and takes the launch handlers out
// again, because the handler table is the program's and not the test's. Parameter and list tests
// need no handler; the others install one before sending, posting or dispatching anything.
struct Received
{
    uint32_t eventID;
    int32_t listCount; // -1: no list read
    intptr_t referenceConstant;
};
// Handlers are plain functions with no test object to write to, so their results go through this
// variable.
std::vector<Received> received;

// Returns its reference constant, so a test picks the handler's result when it installs it: with
// -1715 installed, SendAppleEvent gives back -1715. Reading the direct object also marks it as
// read on the event.
int32_t Record(const AppleEvent& event, AppleEvent& reply, intptr_t referenceConstant)
{
    (void)reply;
    platform::AppleEventList list;
    // Stays -1 when the event has no list, which keeps such an event apart from one whose list is
    // empty.
    int32_t count = -1;
    if (platform::GetParameterList(event, platform::keyDirectObject, list) == platform::kNoError)
        platform::CountListItems(list, count);
    received.push_back({event.eventID, count, referenceConstant});
    return static_cast<int32_t>(referenceConstant);
}

// Never receives an event here. It serves as a second function address, for a removal that must
// fail and for filling the table.
int32_t Other(const AppleEvent&, AppleEvent&, intptr_t)
{
    return 1;
}

// Installing and removing both walk this array, so an ID added here is also cleaned up.
constexpr uint32_t kLaunchIDs[] = {platform::kAEOpenApplication, platform::kAEOpenDocuments,
                                   platform::kAEReopenApplication, platform::kAEQuitApplication};

class AppleEvents : public ::testing::Test
{
protected:
    void SetUp() override { received.clear(); }
    void TearDown() override
    {
        // The result is not checked, since a test may have installed none of these or removed its
        // own already.
        for (uint32_t id : kLaunchIDs)
            platform::RemoveAppleEventHandler(platform::kCoreEventClass, id, &Record, false);
        received.clear();
    }
    void InstallRecorders()
    {
        // The reference constant 0 makes Record return kNoError. A failed ASSERT leaves only this
        // helper, not the test that called it.
        for (uint32_t id : kLaunchIDs)
            ASSERT_EQ(platform::InstallAppleEventHandler(platform::kCoreEventClass, id, &Record, 0, false),
                      platform::kNoError);
    }
};

// Every parameter an event carries is required: the attribute names the
// first one no one read, until every one was read.
TEST_F(AppleEvents, TheMissedKeywordNamesTheFirstParameterNotRead)
{
    const char* const names[] = {"a", "b"};
    AppleEvent event = platform::MakeAppleEvent(platform::kCoreEventClass, platform::kAEOpenDocuments);
    uint32_t missed = 0;
    // With no parameters nothing can be missed, and the answer is the same as when every parameter
    // was read.
    EXPECT_EQ(platform::GetAttribute(event, platform::keyMissedKeywordAttr, platform::typeWildCard, missed),
              platform::kAEDescriptorNotFound);

    ASSERT_TRUE(platform::AddListParameter(event, platform::keyDirectObject, names, 2));
    // Added second, so it is named only once the direct object has been read.
    ASSERT_TRUE(platform::AddParameter(event, FourCharCode("prdt"), FourCharCode("bool")));
    EXPECT_EQ(platform::GetAttribute(event, platform::keyMissedKeywordAttr, platform::typeKeyword, missed),
              platform::kNoError);
    EXPECT_EQ(missed, platform::keyDirectObject);

    platform::AppleEventList list;
    // This read marks the direct object, which moves the missed keyword on to 'prdt' below. Asking
    // for the attribute, as above, marks nothing.
    ASSERT_EQ(platform::GetParameterList(event, platform::keyDirectObject, list), platform::kNoError);
    int32_t count = 0;
    EXPECT_EQ(platform::CountListItems(list, count), platform::kNoError);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(platform::GetAttribute(event, platform::keyMissedKeywordAttr, platform::typeWildCard, missed),
              platform::kNoError);
    EXPECT_EQ(missed, FourCharCode("prdt"));

    // A parameter that is no list is not read as one.
    EXPECT_EQ(platform::GetParameterList(event, FourCharCode("prdt"), list), platform::kAECoercionFail);
    // The list held two valid items before the refused read, so a failed call must also invalidate
    // what the caller passed in.
    EXPECT_FALSE(list.valid);
    EXPECT_EQ(platform::GetParameterList(event, FourCharCode("zzzz"), list), platform::kAEDescriptorNotFound);
    // The refused read did not mark 'prdt'. Had it counted, both parameters would be read and the
    // answer would be kAEDescriptorNotFound.
    EXPECT_EQ(platform::GetAttribute(event, platform::keyMissedKeywordAttr, platform::typeWildCard, missed),
              platform::kNoError);

    // Other attributes, and types the attribute cannot be given as.
    EXPECT_EQ(platform::GetAttribute(event, platform::keyEventIDAttr, platform::typeWildCard, missed),
              platform::kNoError);
    EXPECT_EQ(missed, platform::kAEOpenDocuments);
    EXPECT_EQ(platform::GetAttribute(event, FourCharCode("xxxx"), platform::typeWildCard, missed),
              platform::kAEDescriptorNotFound);
    // The attribute is given as typeKeyword or typeWildCard; 'TEXT' is refused although a keyword
    // is still there to name.
    EXPECT_EQ(platform::GetAttribute(event, platform::keyMissedKeywordAttr, FourCharCode("TEXT"), missed),
              platform::kAECoercionFail);

    // Full events and second lists are refused.
    EXPECT_FALSE(platform::AddListParameter(event, FourCharCode("lst2"), names, 1));
    // The direct object and 'prdt' are two parameters, 'p3  ' and 'p4  ' make four, and the fifth
    // is refused. The second list was refused before the event was full, so it was not for want of
    // room.
    EXPECT_TRUE(platform::AddParameter(event, FourCharCode("p3  "), FourCharCode("long")));
    EXPECT_TRUE(platform::AddParameter(event, FourCharCode("p4  "), FourCharCode("long")));
    EXPECT_FALSE(platform::AddParameter(event, FourCharCode("p5  "), FourCharCode("long")));
    // A fresh event has room and no list yet, so both refusals come from the arguments: null names
    // with a count of 1, and a negative count.
    AppleEvent other;
    EXPECT_FALSE(platform::AddListParameter(other, platform::keyDirectObject, nullptr, 1));
    EXPECT_FALSE(platform::AddListParameter(other, platform::keyDirectObject, names, -1));
}

// A list item names a file when the file exists; it is looked up, not opened
// (a pipe would block an open with no writer).
TEST_F(AppleEvents, AListItemIsAFileReferenceOnlyWhenTheFileExists)
{
    TempFolder folder;
    folder.WriteFile("level.txt", "x");
    const std::string file = folder.Join("level.txt");
    const std::string pipe = folder.Join("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string missing = folder.Join("missing.txt");
    // A path that goes through a regular file fails with another system error than a missing name
    // (ENOTDIR, not ENOENT), yet must give the same result.
    const std::string underFile = file + "/inside";
    const char* const names[] = {file.c_str(), pipe.c_str(), missing.c_str(), underFile.c_str(), ""};
    AppleEvent event;
    ASSERT_TRUE(platform::AddListParameter(event, platform::keyDirectObject, names, 5));
    platform::AppleEventList list;
    ASSERT_EQ(platform::GetParameterList(event, platform::keyDirectObject, list), platform::kNoError);

    struct stat status;
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    struct Case { int32_t index; int32_t result; };
    // Indexes count from 1: 1 to 5 are the names in order, while 0, 6 and -1 fall outside the list
    // and give a different error from a file that is absent.
    const Case cases[] = {{1, platform::kNoError},          {2, platform::kNoError},
                          {3, platform::kFileNotFound},     {4, platform::kFileNotFound},
                          {5, platform::kFileNotFound},     {0, platform::kAEIllegalIndex},
                          {6, platform::kAEIllegalIndex},   {-1, platform::kAEIllegalIndex}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        platform::FileReference reference;
        EXPECT_EQ(platform::GetNthFileReference(list, c.index, reference), c.result);
        if (c.index == 1)
        {
            // Inode and device together identify a file, since inode numbers repeat across file
            // systems.
            EXPECT_EQ(reference.inode, static_cast<uint64_t>(status.st_ino));
            EXPECT_EQ(reference.device, static_cast<uint64_t>(status.st_dev));
        }
        else if (c.result != platform::kNoError)
        {
            EXPECT_EQ(reference.inode, 0u);
        }
    }

    EXPECT_EQ(platform::DisposeList(list), platform::kNoError);
    platform::FileReference reference;
    // Starts at a value other than 0, so the check below shows that the failed count wrote 0 and
    // did not leave the variable alone.
    int32_t count = 7;
    EXPECT_EQ(platform::GetNthFileReference(list, 1, reference), platform::kAENotADescriptor);
    EXPECT_EQ(platform::CountListItems(list, count), platform::kAENotADescriptor);
    EXPECT_EQ(count, 0);
}

TEST_F(AppleEvents, AnEventGoesToTheHandlerInstalledForItsClassAndID)
{
    // Sent several times while the installed handler changes, so each different result comes from
    // the table and not from the event.
    const AppleEvent quit = platform::MakeAppleEvent(platform::kCoreEventClass, platform::kAEQuitApplication);
    EXPECT_EQ(platform::SendAppleEvent(quit), platform::kAEEventNotHandled);
    EXPECT_EQ(platform::InstallAppleEventHandler(platform::kCoreEventClass, platform::kAEQuitApplication, nullptr, 0,
                                                 false),
              platform::kParameterError);
    EXPECT_EQ(platform::InstallAppleEventHandler(platform::kCoreEventClass, platform::kAEQuitApplication, &Record, 0,
                                                 true),
              platform::kParameterError)
        << "there are no system-wide handlers";

    ASSERT_EQ(platform::InstallAppleEventHandler(platform::kCoreEventClass, platform::kAEQuitApplication, &Record,
                                                 -1715, false),
              platform::kNoError);
    EXPECT_EQ(platform::SendAppleEvent(quit), -1715) << "the handler's own result";
    // The send before the installation reached no handler, so only one entry was recorded.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].eventID, platform::kAEQuitApplication);
    EXPECT_EQ(received[0].referenceConstant, -1715);
    // Another class with the same ID has no handler.
    EXPECT_EQ(platform::SendAppleEvent(platform::MakeAppleEvent(FourCharCode("misc"), platform::kAEQuitApplication)),
              platform::kAEEventNotHandled);

    // Installing again replaces; removing needs the handler that is installed.
    ASSERT_EQ(platform::InstallAppleEventHandler(platform::kCoreEventClass, platform::kAEQuitApplication, &Record, 0,
                                                 false),
              platform::kNoError);
    // A result of 0 shows that the new constant took over; an old entry still in front would give
    // -1715 again.
    EXPECT_EQ(platform::SendAppleEvent(quit), 0);
    // The class and ID match but the function differs, so nothing is removed and the next call
    // still finds Record.
    EXPECT_EQ(platform::RemoveAppleEventHandler(platform::kCoreEventClass, platform::kAEQuitApplication, &Other, false),
              platform::kAEHandlerNotFound);
    EXPECT_EQ(platform::RemoveAppleEventHandler(platform::kCoreEventClass, platform::kAEQuitApplication, &Record,
                                                false),
              platform::kNoError);
    EXPECT_EQ(platform::SendAppleEvent(quit), platform::kAEEventNotHandled);

    // The table holds eight handlers.
    int installed = 0;
    int32_t error = platform::kNoError;
    // Asks for nine and stops at the first error: IDs 1 to 8 succeed and 9 gets kOutOfMemory. The
    // count holds only if the table is empty, which is why the quit handler was removed first.
    for (uint32_t id = 1; id <= 9 && error == platform::kNoError; ++id)
    {
        error = platform::InstallAppleEventHandler(FourCharCode("full"), id, &Other, 0, false);
        if (error == platform::kNoError)
            ++installed;
    }
    EXPECT_EQ(error, platform::kOutOfMemory);
    EXPECT_EQ(installed, 8);
    // TearDown knows only the launch IDs, so these entries must go here or later tests would find
    // the table full.
    for (uint32_t id = 1; id <= 8; ++id)
        EXPECT_EQ(platform::RemoveAppleEventHandler(FourCharCode("full"), id, &Other, false), platform::kNoError);
}

// The read marks are the handler's: an event sent again starts unread.
TEST_F(AppleEvents, EachSendStartsWithNothingRead)
{
    const char* const names[] = {"x"};
    AppleEvent event = platform::MakeAppleEvent(platform::kCoreEventClass, platform::kAEOpenDocuments);
    ASSERT_TRUE(platform::AddListParameter(event, platform::keyDirectObject, names, 1));
    InstallRecorders();
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(platform::SendAppleEvent(event), platform::kNoError);
        uint32_t missed = 0;
        // The test itself reads no parameter: Record's read during the send left its mark on this
        // very event, so nothing is missed afterwards.
        EXPECT_EQ(platform::GetAttribute(event, platform::keyMissedKeywordAttr, platform::typeWildCard, missed),
                  platform::kAEDescriptorNotFound);
    }
    ASSERT_EQ(received.size(), 2u);
    // Reading a list does not use it up: the second round still counts its one item.
    EXPECT_EQ(received[1].listCount, 1);
}

// The event loop's start sends the open application event, then, with files
// named, open documents with them; once, and nothing unless asked for.
TEST_F(AppleEvents, TheLoopsStartSendsTheLaunchEventsOnce)
{
    InstallRecorders();
    // A name with a leading dash is counted like the others, so three names give a list of three.
    const char* const files[] = {"one.orvx", "-two", "three"};
    struct Case { const char* name; int count; std::vector<Received> expected; };
    const Case cases[] = {
        {"no files", 0, {{platform::kAEOpenApplication, -1, 0}}},
        {"three files", 3, {{platform::kAEOpenApplication, -1, 0}, {platform::kAEOpenDocuments, 3, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        received.clear();
        // Quitting first lets the run return instead of waiting for events. The same pair after
        // the post still delivers the launch events before the loop ends.
        platform::QuitApplicationEventLoop();
        platform::RunApplicationEventLoop();
        EXPECT_TRUE(received.empty()) << "nothing was posted";

        platform::PostLaunchAppleEvents(files, c.count);
        platform::QuitApplicationEventLoop();
        platform::RunApplicationEventLoop();
        ASSERT_EQ(received.size(), c.expected.size());
        for (size_t i = 0; i < received.size(); ++i)
        {
            EXPECT_EQ(received[i].eventID, c.expected[i].eventID);
            EXPECT_EQ(received[i].listCount, c.expected[i].listCount);
        }
        // The vector is not cleared before this third run, so a launch event sent again would
        // raise its size.
        platform::QuitApplicationEventLoop();
        platform::RunApplicationEventLoop();
        EXPECT_EQ(received.size(), c.expected.size()) << "sent once";
    }
}

// A window restored after it was minimised is the reopen event; a window
// restored from maximised, or shown for the first time, is not.
TEST_F(AppleEvents, AWindowRestoredAfterItWasMinimisedIsTheReopenEvent)
{
    int32_t error = 0;
    platform::Window* window = platform::CreateDocumentWindow("Reopen", 0, 0, 64, 64, error);
    ASSERT_NE(window, nullptr) << error;
    // Events from creating the window are handled before the recorders exist, so none of them can
    // count as a reopen.
    platform::DispatchPendingEvents();
    InstallRecorders();
    auto windowEvent = [&](Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // The event must carry this window's number, as that is how the platform can tell whose
        // state changes.
        event.window.windowID = platform::WindowNumber(window);
        event.window.event = kind;
        return SDLEventSource::Push(event);
    };
    struct Case { const char* name; std::vector<Uint8> events; size_t reopens; };
    // The cases share one window and run in order: "minimised, not back" leaves it minimised, and
    // "then back maximised" gets its one reopen from that. In the third case the second restore
    // adds nothing, because the first already ended the minimised state.
    const Case cases[] = {
        {"restored from maximised", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}, 0},
        {"shown", {SDL_WINDOWEVENT_SHOWN}, 0},
        {"minimised, restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED}, 1},
        {"minimised, shown again", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_SHOWN}, 1},
        {"minimised, not back", {SDL_WINDOWEVENT_MINIMIZED}, 0},
        {"then back maximised", {SDL_WINDOWEVENT_MAXIMIZED}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        received.clear();
        for (Uint8 kind : c.events)
            ASSERT_TRUE(windowEvent(kind));
        platform::DispatchPendingEvents();
        EXPECT_EQ(received.size(), c.reopens);
        for (const Received& r : received)
            EXPECT_EQ(r.eventID, platform::kAEReopenApplication);
    }
    platform::DisposeWindow(window);
}

} // namespace
