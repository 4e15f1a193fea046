// The Apple event handlers as the platform reaches them: their result codes
// for the events it sends and for events holding a required parameter they
// did not read, their installation, and the quit event, which pauses the song
// and leaves the effects playing where the Quit command silences everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioManager.h"
#include "AudioProbe.h"
#include "EventHandlers.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "LogCapture.h"
#include "Music.h"
#include "MusicTrackPlayer.h"
#include "PlatformAppleEvents.h"
#include "PlatformFolders.h"
#include "PlatformMixer.h"
#include "PlatformSong.h"
#include "SavedGlobals.h"
#include "SharedWorld.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "TempFolder.h"
#include "TestEvents.h"
#include "VideoTimer.h"

namespace {

using platform::AppleEvent;
using platform::FourCharCode;

// Entries pair by index with kHandlers: the first ID belongs to the first handler, and so on. The
// order is also the one the installation test counts on, where the first three events are answered
// and the last two are not.
constexpr uint32_t kEventIDs[] = {platform::kAEOpenApplication, platform::kAEReopenApplication,
                                  platform::kAEOpenDocuments, platform::kAEPrintDocuments,
                                  platform::kAEQuitApplication};
constexpr platform::AppleEventHandler kHandlers[] = {&HandleOpenApplicationEvent, &HandleReopenApplicationEvent,
                                                     &HandleOpenDocumentsEvent, &HandlePrintDocumentsEvent,
                                                     &HandleQuitApplicationEvent};

// Results are ignored on purpose, since this also runs when some or none of the five are
// installed, as after an installation that stopped partway.
void RemoveGameHandlers()
{
    for (size_t i = 0; i < std::size(kEventIDs); ++i)
        platform::RemoveAppleEventHandler(platform::kCoreEventClass, kEventIDs[i], kHandlers[i], false);
}

// Fills places in the handler table in the installation test. Removal has to name this same
// function along with the class and ID.
int32_t Dummy(const AppleEvent&, AppleEvent&, intptr_t)
{
    return 0;
}

// What an event carries besides its class and ID.
enum class Carries
{
    nothing,
    fileList,        // a direct object listing a file that exists
    missingFileList, // ... one that does not
    emptyList,       // ... no file
    directNotList,   // a direct object that is no list
    fileListAndMore, // a file list and a further required parameter
    otherParameter,  // a required parameter that is not the direct object
};

class AppleEventHandlers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The quit handler raises this flag, so the program's own value is kept aside before the
        // test clears it.
        saved.Save(programQuitting);
        programQuitting = 0;
        // What is in the file does not matter to the expected codes. That it exists is what
        // separates result 0 from -43 in the table of cases.
        existing = folder.WriteFile("Second Front.orvx", "not a scenario");
        missing = folder.Join("Missing.orvx");
        // Clears whatever was installed before, so that the installation below starts without the
        // game's handlers in place.
        RemoveGameHandlers();
        ASSERT_EQ(InstallAppleEventHandlers(), platform::kNoError);
    }
    void TearDown() override { RemoveGameHandlers(); }

    // Builds a core event with the given ID and the parameters the case calls for. Nothing is
    // marked as read yet, so a handler that skips one of them should answer -1715.
    AppleEvent Make(uint32_t id, Carries carries)
    {
        // The pointer stays good for the whole test because both strings are set in SetUp and not
        // changed afterwards. Every kind except missingFileList gets the existing file, though
        // some never use it.
        names[0] = carries == Carries::missingFileList ? missing.c_str() : existing.c_str();
        AppleEvent event = platform::MakeAppleEvent(platform::kCoreEventClass, id);
        switch (carries)
        {
        case Carries::nothing: break;
        case Carries::fileList:
        case Carries::missingFileList:
            platform::AddListParameter(event, platform::keyDirectObject, names, 1);
            break;
        // The same array goes in with a count of 0, which gives a direct object that is present
        // but lists nothing. That is a different case from having no direct object: -1719 rather
        // than -1701 when opening.
        case Carries::emptyList: platform::AddListParameter(event, platform::keyDirectObject, names, 0); break;
        case Carries::directNotList:
            platform::AddParameter(event, platform::keyDirectObject, FourCharCode("TEXT"));
            break;
        case Carries::fileListAndMore:
            platform::AddListParameter(event, platform::keyDirectObject, names, 1);
            // The handlers do not read this keyword, so reading the file list alone still leaves a
            // required parameter over.
            platform::AddParameter(event, FourCharCode("prdt"), FourCharCode("bool"));
            break;
        case Carries::otherParameter:
            platform::AddParameter(event, FourCharCode("prdt"), FourCharCode("bool"));
            break;
        }
        return event;
    }

    SavedGlobals saved;
    TempFolder folder;
    std::string existing, missing;
    const char* names[1] = {nullptr};
};

// Sends one event per row through the platform and checks the result code, the log and the quit
// flag. The rows show the order of the tests: a missed parameter ends an open request before the
// files are counted, while a missing file or an empty list is found after the count is logged.
TEST_F(AppleEventHandlers, EachAnswersWithItsResultCode)
{
    struct Case
    {
        const char* name;
        uint32_t id;
        Carries carries;
        // As the rows use them: -1715 is a required parameter left unread, -1701 no direct object,
        // -1700 a direct object that is no list, -1719 an empty list and -43 a file that is not
        // there.
        int32_t result;
        std::vector<const char*> logged;
        std::vector<const char*> notLogged;
    };
    const char* const kCounted = "Number of files submitted: 1";
    const char* const kOpened = "Got a bizarre request to open a file.";
    const Case cases[] = {
        {"open application", platform::kAEOpenApplication, Carries::nothing, 0, {}, {}},
        {"open application, parameter missed", platform::kAEOpenApplication, Carries::otherParameter, -1715, {}, {}},
        {"reopen", platform::kAEReopenApplication, Carries::nothing, 0, {}, {}},
        {"reopen, parameter missed", platform::kAEReopenApplication, Carries::otherParameter, -1715, {}, {}},
        {"open a file", platform::kAEOpenDocuments, Carries::fileList, 0, {kCounted, kOpened}, {}},
        {"open a file that is not there", platform::kAEOpenDocuments, Carries::missingFileList, -43,
         {kCounted, "Got error -43 trying to get the FSRef from the file."}, {kOpened}},
        {"open no file", platform::kAEOpenDocuments, Carries::emptyList, -1719,
         {"Number of files submitted: 0", "Got error -1719 trying to get the FSRef from the file."}, {kOpened}},
        {"open without a direct object", platform::kAEOpenDocuments, Carries::nothing, -1701, {}, {kCounted}},
        {"open a direct object that is no list", platform::kAEOpenDocuments, Carries::directNotList, -1700, {},
         {kCounted}},
        {"open a file, parameter missed", platform::kAEOpenDocuments, Carries::fileListAndMore, -1715, {},
         {kCounted, kOpened}},
        {"print a file", platform::kAEPrintDocuments, Carries::fileList, 0, {}, {}},
        {"print a file that is not there", platform::kAEPrintDocuments, Carries::missingFileList, 0, {}, {}},
        {"print without a direct object", platform::kAEPrintDocuments, Carries::nothing, -1701, {}, {}},
        {"print a direct object that is no list", platform::kAEPrintDocuments, Carries::directNotList, -1700, {},
         {}},
        {"print a file, parameter missed", platform::kAEPrintDocuments, Carries::fileListAndMore, -1715, {}, {}},
        {"quit", platform::kAEQuitApplication, Carries::nothing, 0, {}, {}},
        {"quit with an unread direct object", platform::kAEQuitApplication, Carries::fileList, -1715, {}, {}},
        {"quit, parameter missed", platform::kAEQuitApplication, Carries::otherParameter, -1715, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Reset for each row, or the successful quit row would leave the flag at 1 for the two
        // failing quit rows after it.
        programQuitting = 0;
        // A new capture per row keeps text logged by an earlier row from satisfying this one.
        LogCapture log;
        EXPECT_EQ(platform::SendAppleEvent(Make(c.id, c.carries)), c.result);
        for (const char* text : c.logged)
            EXPECT_TRUE(log.Contains(text)) << text;
        for (const char* text : c.notLogged)
            EXPECT_FALSE(log.Contains(text)) << text;
        // Only a quit event that passed its test asks the game to quit.
        EXPECT_EQ(programQuitting, c.id == platform::kAEQuitApplication && c.result == 0 ? 1 : 0);
    }
}

// The check reports parameters that are present but unread. It does not notice an absent one: an
// open event with no direct object passes with 0, and the -1701 for it has to come from reading
// the list.
TEST_F(AppleEventHandlers, TheRequiredParameterTestLooksOnlyForAMissedKeyword)
{
    AppleEvent event = Make(platform::kAEOpenDocuments, Carries::fileListAndMore);
    EXPECT_EQ(HasGotRequiredParameters(event), -1715);
    platform::AppleEventList list;
    ASSERT_EQ(platform::GetParameterList(event, platform::keyDirectObject, list), platform::kNoError);
    EXPECT_EQ(HasGotRequiredParameters(event), -1715) << "the second parameter is still not read";
    EXPECT_EQ(HasGotRequiredParameters(Make(platform::kAEOpenDocuments, Carries::nothing)), 0);
    // Kept in a variable because the check depends on what was read from this very event. Reading
    // counts even though the event is const.
    const AppleEvent read = Make(platform::kAEPrintDocuments, Carries::fileList);
    ASSERT_EQ(platform::GetParameterList(read, platform::keyDirectObject, list), platform::kNoError);
    EXPECT_EQ(HasGotRequiredParameters(read), 0);
}

// The five go in, in their order, until one cannot: that one's error is the
// result and the ones after it are not installed; the event handlers' start
// then fails.
TEST_F(AppleEventHandlers, InstallationStopsAtTheFirstFailure)
{
    // The game's handlers have to go first, so that the places left free below are the only ones
    // they can get.
    RemoveGameHandlers();
    // Fills the table, then frees three places.
    std::vector<uint32_t> fillers;
    // Stops at the first refusal, which means the table is full. Were all 64 accepted, there could
    // still be room and the out of memory result expected below would not be certain.
    for (uint32_t id = 1; id <= 64; ++id)
    {
        if (platform::InstallAppleEventHandler(FourCharCode("fill"), id, &Dummy, 0, false) != platform::kNoError)
            break;
        fillers.push_back(id);
    }
    ASSERT_GE(fillers.size(), 3u);
    // Three places for five handlers: open application, reopen and open documents fit, print
    // documents is refused, and quit is not tried.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(platform::RemoveAppleEventHandler(FourCharCode("fill"), fillers.back(), &Dummy, false),
                  platform::kNoError);
        fillers.pop_back();
    }

    // The three that went in stay installed after the failure, as the events sent next show.
    EXPECT_EQ(InstallAppleEventHandlers(), platform::kOutOfMemory);
    for (uint32_t id : {platform::kAEOpenApplication, platform::kAEReopenApplication})
        EXPECT_EQ(platform::SendAppleEvent(Make(id, Carries::nothing)), 0);
    EXPECT_EQ(platform::SendAppleEvent(Make(platform::kAEOpenDocuments, Carries::fileList)), 0);
    for (uint32_t id : {platform::kAEPrintDocuments, platform::kAEQuitApplication})
        EXPECT_EQ(platform::SendAppleEvent(Make(id, Carries::fileList)), platform::kAEEventNotHandled);

    {
        ModeLoop loop;
        LogCapture log;
        EXPECT_FALSE(InitializeEventHandlers(loop, world));
        EXPECT_TRUE(log.Contains("The Apple event handlers could not be initialized successfully."));
        // Run before the block ends, so that no application handler is left holding the address of
        // the local loop.
        platform::SetApplicationEventHandler(nullptr, nullptr);
    }
    for (uint32_t id : fillers)
        EXPECT_EQ(platform::RemoveAppleEventHandler(FourCharCode("fill"), id, &Dummy, false), platform::kNoError);
    // Takes out the three handlers left from the partial installation, so the last check installs
    // all five afresh into the freed table.
    RemoveGameHandlers();
    EXPECT_EQ(InstallAppleEventHandlers(), platform::kNoError);
}

// A request from outside to end the game pauses the song and leaves the
// sound effects playing and in service while the screen fades out; the Quit
// command silences them and takes them out of service at once.
class QuitRequests : public AppleEventHandlers
{
protected:
    // The program's song player is put back after the test's own has gone.
    QuitRequests() : clock(VideoTimer::videoTimer->clock, Music::music) {}
    void SetUp() override
    {
        AppleEventHandlers::SetUp();
        VideoTimer::videoTimer->clock = 20.0;
        folder.MakeFolder("Data/Music/Interface");
        // Three seconds of stereo sound: 22050 * 3 is 66150 frames, the same count and rate that
        // EncodeSong is given.
        const auto samples = AudioProbe::Sine(440.0, 22050, 22050 * 3, 2, 12000);
        std::string error;
        ASSERT_TRUE(platform::EncodeSong(folder.Join("Data/Music/Interface/menu.flac").c_str(), samples.data(),
                                         22050 * 3, 22050, {"Menu", "", ""}, &error))
            << error;
        ASSERT_TRUE(mixer.OpenNull(44100));
        // Has to come before Initialize, which is given the relative folder "Data" and should find
        // the song just written to the temporary folder.
        platform::SetApplicationFolderOverride(folder.Path());
        ASSERT_TRUE(music.Initialize("Data", &mixer));
    }
    void TearDown() override
    {
        platform::SetApplicationFolderOverride("");
        mixer.Close();
        AppleEventHandlers::TearDown();
    }

    // Declared before music, so it is built first and destroyed last. It therefore saves the
    // program's Music::music before the test's player registers itself, and puts it back once that
    // player is gone.
    SavedGlobals clock;
    platform::Mixer mixer;
    Music music; // registers itself
};

// Runs the same setup through both ways of quitting, first the event and then the command, and
// compares what each leaves behind. Both raise the quit flag; the sound state is where they
// differ.
TEST_F(QuitRequests, TheQuitEventPausesTheSongAndLeavesTheEffectsPlaying)
{
    SoundEffects* const effects = SoundEffects::soundEffects;
    ASSERT_NE(effects, nullptr);
    ASSERT_NE(SoundLoops::soundLoops, nullptr);
    ASSERT_NE(AudioManager::audioManager, nullptr);
    ASSERT_NE(MusicTrackPlayer::musicTrackPlayer, nullptr);
    for (bool quitEvent : {true, false})
    {
        SCOPED_TRACE(quitEvent ? "quit event" : "Quit command");
        // Lives for one pass of the loop, so the changes the Quit command makes to the sound
        // globals are undone before the next check or test.
        SavedGlobals sound;
        sound.Set(programQuitting, 0);
        sound.Set(effects->initialized, 1);
        // Marks channel 5 as busy to stand for a playing effect, without playing one. It should
        // still read 0 after the quit event and 1 after the Quit command.
        sound.Set(effects->program.memory->channels[5].free, 0);
        // These are saved without being set because quitting may change them as well.
        sound.Save(SoundLoops::soundLoops->initialized, AudioManager::audioManager->active,
                   MusicTrackPlayer::musicTrackPlayer->playState, MusicTrackPlayer::musicTrackPlayer->trackStarted);
        AudioManager::audioManager->active = 1;
        music.StartPlayingSong(musicSongInterface);
        // The song must really be playing here, or finding it stopped after the quit event would
        // prove nothing.
        ASSERT_EQ(music.mode, Music::modePlaying);
        LogCapture log;

        if (quitEvent)
            EXPECT_EQ(platform::SendAppleEvent(Make(platform::kAEQuitApplication, Carries::nothing)), 0);
        else
            EXPECT_EQ(MainEventHandler(nullptr, InputRecord::Command(FourCharCode("quit")), nullptr), 0);

        EXPECT_EQ(programQuitting, 1);
        // The log shows which path was taken: the entry line of SilenceAllSound must appear for
        // the command and must be absent for the event.
        EXPECT_EQ(log.Contains("Function Entry: SilenceAllSound()"), !quitEvent);
        EXPECT_EQ(effects->program.memory->channels[5].free, quitEvent ? 0 : 1) << "a playing effect";
        EXPECT_EQ(effects->initialized, quitEvent ? 1 : 0);
        EXPECT_EQ(AudioManager::audioManager->active, quitEvent ? 1 : 0);
        if (quitEvent)
        {
            EXPECT_EQ(music.mode, Music::modeStopped);
            EXPECT_TRUE(log.Contains("Song paused."));
        }
        // Ends the pass with the song paused whichever way was tested, so nothing is left playing
        // when the next pass starts it again or the mixer is closed.
        music.PauseSong();
    }
}

} // namespace
