#include "General.h"
#include "MEventQueue.h"
#include "MWindow.h"
#include "PlatformKeyboard.h"
#include "PlatformText.h"
#include "SavedGlobals.h"
#include "TestEvents.h"
#include "VideoTimer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(MWindowBounds, CentredOnTheScreenTruncatingHalves)
{
    struct Case { MWindowRect screen; uint32_t width, height; MWindowRect expected; };
    const Case cases[] = {
        {{0, 0, 1024, 1280}, 1024, 768, {128, 128, 896, 1152}},
        {{0, 0, 768, 1023}, 1024, 768, {0, 0, 768, 1024}},    // one pixel narrower: half of -1 is 0
        {{0, 0, 768, 1021}, 1024, 768, {0, -1, 768, 1023}},
        {{100, 50, 700, 850}, 400, 300, {250, 250, 550, 650}},
    };
    for (const Case& c : cases)
    {
        MWindow window;
        ASSERT_TRUE(window.Initialize());
        ASSERT_TRUE(window.CreateWindow("Orvex Saltra", c.width, c.height, c.screen));
        EXPECT_EQ(window.windowBounds.top, c.expected.top);
        EXPECT_EQ(window.windowBounds.left, c.expected.left);
        EXPECT_EQ(window.windowBounds.bottom, c.expected.bottom);
        EXPECT_EQ(window.windowBounds.right, c.expected.right);
        int top = 0, left = 0, bottom = 0, right = 0;
        ASSERT_TRUE(platform::GetContentBounds(window.window, top, left, bottom, right));
        EXPECT_EQ(left, c.expected.left);
        EXPECT_EQ(top, c.expected.top);
        EXPECT_EQ(right - left, static_cast<int>(c.width));
        EXPECT_TRUE(window.DisableWindow());
        EXPECT_TRUE(window.DisposeWindow());
    }
}

TEST(MWindowLifecycle, ShowHideDisposeNeedAWindow)
{
    MWindow window;
    EXPECT_FALSE(window.ShowWindow()); // not initialized
    ASSERT_TRUE(window.Initialize());
    EXPECT_FALSE(window.ShowWindow()); // no window yet
    EXPECT_FALSE(window.HideWindow());
    EXPECT_FALSE(window.DisposeWindow());
    ASSERT_TRUE(window.CreateWindow(nullptr, 64, 48, MWindowRect{0, 0, 480, 640}));
    EXPECT_NE(window.windowPort, nullptr);
    EXPECT_EQ(window.windowVisible, 0);
    const Uint32 id = platform::WindowNumber(window.window);
    EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(id)), "Window");
    ASSERT_TRUE(window.ShowWindow());
    EXPECT_EQ(window.windowVisible, 1);
    EXPECT_EQ(SDL_GetWindowFlags(SDL_GetWindowFromID(id)) & SDL_WINDOW_SHOWN, static_cast<Uint32>(SDL_WINDOW_SHOWN));
    ASSERT_TRUE(window.DisposeWindow()); // hides first
    EXPECT_EQ(window.windowVisible, 0);
    EXPECT_EQ(window.windowCreated, 0);
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
    EXPECT_FALSE(window.DisposeWindow());
    // The handler stays installed until it is removed, once.
    EXPECT_TRUE(window.DisableWindow());
    EXPECT_FALSE(window.DisableWindow());
    // No window to adopt: a failure, and nothing attached.
    MWindow adopted;
    ASSERT_TRUE(adopted.Initialize());
    EXPECT_FALSE(adopted.InitializeWindow(nullptr));
    EXPECT_EQ(adopted.windowCreated, 0);
    EXPECT_EQ(adopted.handlerRef, nullptr);
}

// A window on SDL's offscreen driver with the queue, the timer and the settings in
// place: SDL events pushed for it come out of the queue as game records.
class MWindowEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved.Save(MEventQueue::eventQueue, VideoTimer::videoTimer);
        timer = std::make_unique<VideoTimer>();
        // The program's clock the queue stamps its events on: this one.
        VideoTimer::videoTimer = timer.get();
        timer->clock = 42.5;
        queue = std::make_unique<MEventQueue>();
        ASSERT_TRUE(queue->Initialize());
        queue->StartEventQueue();
        settings = std::make_unique<General>();
        ASSERT_TRUE(settings->Initialize());
        ASSERT_TRUE(window.Initialize());
        ASSERT_TRUE(window.CreateWindow("Orvex Saltra \xA5", 320, 240, MWindowRect{0, 0, 768, 1024}));
        ASSERT_TRUE(window.ShowWindow());
        events = SDLEventSource(platform::WindowNumber(window.window));
        platform::DispatchPendingEvents(); // the window's own start-up events
        queue->FlushEvents();
        settings->lastUserEventTime = 0.0;
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override
    {
        ReleaseHeldKeys();
        window.DisableWindow();
        window.DisposeWindow();
        SDL_SetModState(KMOD_NONE);
        settings.reset();
        queue.reset();
        timer.reset();
        saved.Restore();
    }
    // A key a test left down stays down in the platform's key map for the
    // next test: it is let go here, as the window would report it.
    void ReleaseHeldKeys()
    {
        uint8_t keys[16] = {};
        platform::GetKeys(keys);
        for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        {
            const uint32_t code = platform::MacKeyCodeFromScancode(scancode);
            if (code < 128 && (keys[code >> 3] & (1u << (code & 7))) != 0)
            {
                const auto sc = static_cast<SDL_Scancode>(scancode);
                EXPECT_TRUE(events.Key(SDL_KEYUP, sc, SDL_GetKeyFromScancode(sc), KMOD_NONE));
                keys[code >> 3] = static_cast<uint8_t>(keys[code >> 3] & ~(1u << (code & 7)));
            }
        }
        platform::DispatchPendingEvents();
        queue->FlushEvents();
    }
    std::string Name(uint32_t keyCharacter)
    {
        char name[32];
        EXPECT_TRUE(MEventQueue::ConvertKeyCharacterToName(keyCharacter, name, sizeof(name)));
        return name;
    }

    SavedGlobals saved;
    std::unique_ptr<VideoTimer> timer;
    std::unique_ptr<MEventQueue> queue;
    std::unique_ptr<General> settings;
    MWindow window;
    SDLEventSource events;
};

TEST_F(MWindowEventTest, KeyPressesBecomeGameKeyCodes)
{
    struct Case
    {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        uint32_t keyCode, keyCharacter, modifiers;
        const char* name;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0x00, 97, 0, "a"},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 0x00, 65, 4, "A"},
        {SDL_SCANCODE_A, SDLK_a, KMOD_RSHIFT, 0x00, 65, 64, "A"},
        {SDL_SCANCODE_Q, SDLK_q, KMOD_CAPS, 0x0C, 81, 8, "Q"},
        {SDL_SCANCODE_Z, SDLK_z, KMOD_LGUI | KMOD_LSHIFT, 0x06, 90, 2, "Z"},
        {SDL_SCANCODE_X, SDLK_x, KMOD_RCTRL, 0x07, 120, 256, "x"},
        {SDL_SCANCODE_C, SDLK_c, KMOD_LALT, 0x08, 99, 16, "c"},
        {SDL_SCANCODE_V, SDLK_v, KMOD_RALT, 0x09, 118, 128, "v"},
        {SDL_SCANCODE_B, SDLK_b, KMOD_LCTRL, 0x0B, 98, 32, "b"},
        {SDL_SCANCODE_1, SDLK_1, KMOD_NONE, 0x12, '1', 0, "1"},
        {SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, 0x12, '!', 4, "!"},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_LSHIFT, 0x2C, '?', 4, "?"},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_NONE, 0x32, '`', 0, "`"},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 0x31, 32, 0, "Space"},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 0x24, 14, 0, "Return"},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 0x4C, 3, 0, "Enter"},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 0x30, 8, 0, "Tab"},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 0x33, 7, 0, "Backspace"},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, 0x75, 26, 0, "Delete"},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 0x35, 20, 0, "Escape"},
        {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NONE, 0x47, 21, 0, "Clear"},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 0x7B, 22, 0, "Left Arrow"},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, 0x7C, 23, 0, "Right Arrow"},
        {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 0x7E, 24, 0, "Up Arrow"},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 0x7D, 25, 0, "Down Arrow"},
        {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, 0x73, 2, 0, "Home"},
        {SDL_SCANCODE_END, SDLK_END, KMOD_NONE, 0x77, 4, 0, "End"},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, 0x74, 11, 0, "Page Up"},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, 0x79, 13, 0, "Page Down"},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, 0x72, 5, 0, "Help"},
        {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 0x7A, 15, 0, "Function Key"},
        {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 0x6F, 15, 0, "Function Key"},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, 0x57, '5', 0, "5"},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NONE, 0x43, '*', 0, "*"},
        // A layout whose key types a letter outside ASCII: Mac Roman 0x8E.
        {SDL_SCANCODE_2, 0xE9, KMOD_NONE, 0x13, 0x8E, 0, "\x8E"},
        // A key the old keyboards did not have.
        {SDL_SCANCODE_APPLICATION, SDLK_APPLICATION, KMOD_NONE, platform::kNoMacKeyCode, 250, 0, "Alpha Lock"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        ASSERT_TRUE(events.Key(SDL_KEYDOWN, c.scancode, c.sym, c.mod));
        ASSERT_TRUE(events.Key(SDL_KEYDOWN, c.scancode, c.sym, c.mod, 1));
        ASSERT_TRUE(events.Key(SDL_KEYUP, c.scancode, c.sym, c.mod));
        EXPECT_EQ(platform::DispatchPendingEvents(), 3);
        ASSERT_EQ(queue->NumberEventsPending(), 3);
        const uint32_t types[3] = {6, 8, 7};
        for (uint32_t type : types)
        {
            MEventStructure record = queue->GetNextEvent();
            EXPECT_EQ(record.eventType, type);
            EXPECT_EQ(record.keyCode, c.keyCode);
            EXPECT_EQ(record.keyCharacter, c.keyCharacter);
            EXPECT_EQ(record.modifiers, type == 7 ? 0u : c.modifiers);
            EXPECT_EQ(record.mouseX, 0);
            EXPECT_EQ(record.eventTime, 42.5);
            EXPECT_EQ(Name(record.keyCharacter), c.name);
        }
    }
}

TEST_F(MWindowEventTest, ModifierKeysReportTheChange)
{
    ASSERT_TRUE(events.Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT));
    ASSERT_TRUE(events.Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_LSHIFT | KMOD_RCTRL));
    ASSERT_TRUE(events.Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_RCTRL));
    ASSERT_TRUE(events.Key(SDL_KEYUP, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_NONE));
    EXPECT_EQ(platform::DispatchPendingEvents(), 4);
    struct Expected { uint32_t keyCharacter, modifiers, keyCode; const char* name; };
    const Expected expected[] = {
        {249, 4, 0x38, "Shift"},
        {249, 4, 0x38, "Shift"},          // the lowest key down is still Shift
        {255, 256, 0x3E, "Right Control"},
        {250, 0, 0, "Alpha Lock"},        // the last modifier released
    };
    for (const Expected& e : expected)
    {
        MEventStructure record = queue->GetNextEvent();
        EXPECT_EQ(record.eventType, 9u);
        EXPECT_EQ(record.keyCharacter, e.keyCharacter);
        EXPECT_EQ(record.modifiers, e.modifiers);
        EXPECT_EQ(record.keyCode, e.keyCode);
        EXPECT_EQ(Name(record.keyCharacter), e.name);
    }
    EXPECT_FALSE(queue->EventPending());
}

TEST_F(MWindowEventTest, TypedTextArrivesOnceInMacRoman)
{
    ASSERT_TRUE(events.Text("a"));                 // comes with its key press instead
    ASSERT_TRUE(events.Text("\xC3\xBC\xE2\x80\xA2\xE4\xB8\xAD")); // u-umlaut, bullet, a character Mac Roman lacks
    ASSERT_TRUE(events.Key(SDL_KEYDOWN, SDL_SCANCODE_2, 0xE9, KMOD_NONE));
    ASSERT_TRUE(events.Text("\xC3\xA9"));          // the same letter as that key press
    EXPECT_EQ(platform::DispatchPendingEvents(), 3);
    const uint32_t characters[] = {0x9F, 27, 0x8E};
    const uint32_t keyCodes[] = {platform::kNoMacKeyCode, platform::kNoMacKeyCode, 0x13};
    for (int i = 0; i < 3; ++i)
    {
        MEventStructure record = queue->GetNextEvent();
        EXPECT_EQ(record.eventType, 6u) << i;
        EXPECT_EQ(record.keyCharacter, characters[i]) << i;
        EXPECT_EQ(record.keyCode, keyCodes[i]) << i;
    }
    EXPECT_EQ(Name(27), "Bullet");
    EXPECT_FALSE(queue->EventPending());
    ASSERT_TRUE(events.Key(SDL_KEYUP, SDL_SCANCODE_2, 0xE9, KMOD_NONE));
    platform::DispatchPendingEvents();
}

TEST_F(MWindowEventTest, MouseEventsInLocalCoordinates)
{
    SDL_SetModState(KMOD_LALT);
    ASSERT_TRUE(events.Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
    ASSERT_TRUE(events.Motion(SDL_BUTTON_RMASK, 11, 22));
    ASSERT_TRUE(events.Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 12, 23));
    ASSERT_TRUE(events.Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 2));
    ASSERT_TRUE(events.Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
    ASSERT_TRUE(events.Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 319, 239));
    ASSERT_TRUE(events.Motion(0, 100, 200));
    ASSERT_TRUE(events.Wheel(0, -3, 5, 6));
    ASSERT_TRUE(events.Wheel(2, 1, 7, 8));
    EXPECT_EQ(platform::DispatchPendingEvents(), 10);
    struct Expected { uint32_t type, button; int32_t x, y; int32_t delta; uint32_t axis; };
    const Expected expected[] = {
        {1, 2, 10, 20, 0, 0}, {3, 2, 11, 22, 0, 0}, {2, 2, 12, 23, 0, 0}, {1, 3, 1, 2, 0, 0},
        {1, 1, 0, 0, 0, 0},   {1, 0, 319, 239, 0, 0}, {4, 0, 100, 200, 0, 0},
        {5, 0, 5, 6, -3, 2},  {5, 0, 7, 8, 1, 2},   {5, 0, 7, 8, 2, 1},
    };
    for (const Expected& e : expected)
    {
        MEventStructure record = queue->GetNextEvent();
        EXPECT_EQ(record.eventType, e.type);
        EXPECT_EQ(record.mouseButton, e.button) << e.type;
        EXPECT_EQ(record.mouseX, e.x) << e.type;
        EXPECT_EQ(record.mouseY, e.y) << e.type;
        EXPECT_EQ(record.wheelDelta, e.delta);
        EXPECT_EQ(record.wheelAxis, e.axis);
        EXPECT_EQ(record.modifiers, 16u);
        EXPECT_EQ(record.keyCharacter, 0u);
        EXPECT_EQ(record.eventTime, 42.5);
    }
    EXPECT_FALSE(queue->EventPending());
}

TEST_F(MWindowEventTest, EventsReportActivityAndReachOnlyTheirWindow)
{
    EXPECT_EQ(settings->lastUserEventTime, 0.0);
    timer->clock = 99.0;
    ASSERT_TRUE(events.Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE));
    platform::DispatchPendingEvents();
    EXPECT_EQ(settings->lastUserEventTime, 99.0);
    EXPECT_EQ(queue->NumberEventsPending(), 1);

    // Another window's events do not reach this one's handler.
    ASSERT_TRUE(SDLEventSource(platform::WindowNumber(window.window) + 100).Key(SDL_KEYUP, SDL_SCANCODE_A, 0, KMOD_NONE));
    platform::DispatchPendingEvents();
    EXPECT_EQ(queue->NumberEventsPending(), 1);

    // A stopped queue takes nothing; the user's activity is still seen.
    queue->StopEventQueue();
    timer->clock = 100.0;
    ASSERT_TRUE(events.Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, KMOD_NONE));
    platform::DispatchPendingEvents();
    EXPECT_EQ(queue->NumberEventsPending(), 1);
    EXPECT_EQ(settings->lastUserEventTime, 100.0);

    // Without its handler the window feeds nothing.
    queue->StartEventQueue();
    ASSERT_TRUE(window.DisableWindow());
    ASSERT_TRUE(events.Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4));
    platform::DispatchPendingEvents();
    EXPECT_EQ(queue->NumberEventsPending(), 1);
    ASSERT_TRUE(window.SetWindowEventHandler());
}

TEST_F(MWindowEventTest, HandlerAnswersByEventClass)
{
    struct Case { uint32_t eventClass; int32_t result; int queued; };
    const Case cases[] = {
        {platform::kEventClassKeyboard, platform::kNoError, 1},
        {platform::kEventClassMouse, platform::kEventNotHandled, 1},
        {platform::kEventClassWindow, platform::kEventNotHandled, 0},
        {platform::kEventClassCommand, platform::kEventNotHandled, 0},
        {platform::kEventClassControl, platform::kEventNotHandled, 0},
    };
    for (const Case& c : cases)
    {
        queue->FlushEvents();
        EXPECT_EQ(MWindow::WindowEventHandler(nullptr, InputRecord::OfClass(c.eventClass, 1), window.window), c.result)
            << c.eventClass;
        EXPECT_EQ(queue->NumberEventsPending(), c.queued) << c.eventClass;
    }
    // Without a queue the keyboard is still handled, and the mouse left to the system.
    MEventQueue::eventQueue = nullptr;
    EXPECT_EQ(MWindow::WindowEventHandler(nullptr, InputRecord::OfClass(platform::kEventClassKeyboard, 1), window.window),
              platform::kNoError);
    EXPECT_EQ(MWindow::WindowEventHandler(nullptr, InputRecord::OfClass(platform::kEventClassMouse, 1), window.window),
              platform::kEventNotHandled);
}

TEST(PlatformText, MacRomanRoundTrip)
{
    for (int character = 1; character < 256; ++character)
    {
        uint8_t back = 0;
        ASSERT_TRUE(platform::UnicodeToMacRoman(platform::MacRomanToUnicode(static_cast<uint8_t>(character)), back));
        EXPECT_EQ(back, character);
    }
    char utf8[64];
    EXPECT_EQ(platform::MacRomanToUtf8("Caf\x8E \xA5", utf8, sizeof(utf8)), 9u);
    EXPECT_STREQ(utf8, "Caf\xC3\xA9 \xE2\x80\xA2");
    char macRoman[64];
    platform::Utf8ToMacRoman("Caf\xC3\xA9 \xE4\xB8\xAD\xFF", macRoman, sizeof(macRoman));
    EXPECT_STREQ(macRoman, "Caf\x8E ??");
    // Cut outputs are still terminated, and a character is never split.
    EXPECT_EQ(platform::MacRomanToUtf8("\x8E\x8E", utf8, 4), 2u);
    EXPECT_STREQ(utf8, "\xC3\xA9");
    EXPECT_EQ(platform::Utf8ToMacRoman("abc", macRoman, 1), 0u);
    EXPECT_STREQ(macRoman, "");
}

// Adopting a window made elsewhere (here the fixture's, through its port, as
// the drawing context's is adopted): its bounds are read, its keys and
// clicks reach the queue through the adopter's handler, and the window stays
// its maker's.
TEST_F(MWindowEventTest, AnAdoptedWindowFeedsTheQueueAndStaysItsMakers)
{
    ASSERT_TRUE(window.DisableWindow());
    platform::Window* const port = platform::AdoptWindow(window.windowPort);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(platform::AdoptWindow(window.windowPort), port) << "the same window is adopted once";
    EXPECT_EQ(platform::WindowNumber(port), platform::WindowNumber(window.window));

    MWindow adopter;
    ASSERT_TRUE(adopter.Initialize());
    ASSERT_TRUE(adopter.InitializeWindow(port));
    EXPECT_EQ(adopter.windowCreated, 1);
    EXPECT_EQ(adopter.windowPort, window.windowPort);
    EXPECT_EQ(adopter.windowBounds.left, window.windowBounds.left);
    EXPECT_EQ(adopter.windowBounds.top, window.windowBounds.top);
    EXPECT_EQ(adopter.windowBounds.right, window.windowBounds.right);
    EXPECT_EQ(adopter.windowBounds.bottom, window.windowBounds.bottom);

    ASSERT_TRUE(events.Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40));
    ASSERT_TRUE(events.Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE));
    platform::DispatchPendingEvents();
    ASSERT_EQ(queue->NumberEventsPending(), 2);
    const MEventStructure click = queue->GetNextEvent();
    EXPECT_EQ(click.eventType, 1u);
    EXPECT_EQ(click.mouseX, 30);
    EXPECT_EQ(click.mouseY, 40);
    EXPECT_EQ(queue->GetNextEvent().keyCharacter, 97u);

    // Disposing of the adopted window leaves the window to its maker.
    ASSERT_TRUE(adopter.DisableWindow());
    ASSERT_TRUE(adopter.DisposeWindow());
    EXPECT_NE(SDL_GetWindowFromID(platform::WindowNumber(window.window)), nullptr);
    ASSERT_TRUE(window.SetWindowEventHandler());
}

// Adopting again, as each return to the front does, replaces the handler:
// adoptions beyond the platform's handler slots still install one, and one
// removal leaves none.
TEST_F(MWindowEventTest, AdoptingAgainReplacesTheHandler)
{
    ASSERT_TRUE(window.DisableWindow());
    platform::Window* const port = platform::AdoptWindow(window.windowPort);
    MWindow adopter;
    ASSERT_TRUE(adopter.Initialize());
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_TRUE(adopter.InitializeWindow(port)) << i;
        ASSERT_NE(adopter.handlerRef, nullptr) << i;
    }
    ASSERT_TRUE(events.Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE));
    platform::DispatchPendingEvents();
    EXPECT_EQ(queue->NumberEventsPending(), 1);
    EXPECT_TRUE(adopter.DisableWindow());
    EXPECT_FALSE(adopter.DisableWindow());
    ASSERT_TRUE(events.Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, KMOD_NONE));
    platform::DispatchPendingEvents();
    EXPECT_EQ(queue->NumberEventsPending(), 1) << "no handler is left behind";
    ASSERT_TRUE(window.SetWindowEventHandler());
}

// Once its maker has destroyed the window, the adopted one answers as no
// window: nothing is shown, read or converted through it.
TEST(MWindowAdoption, AWindowGoneAnswersAsNone)
{
    MWindow maker;
    ASSERT_TRUE(maker.Initialize());
    ASSERT_TRUE(maker.CreateWindow("Maker", 64, 48, MWindowRect{0, 0, 480, 640}));
    platform::Window* const port = platform::AdoptWindow(maker.windowPort);
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(maker.DisableWindow());
    ASSERT_TRUE(maker.DisposeWindow());

    int top = 0, left = 0, bottom = 0, right = 0;
    EXPECT_FALSE(platform::GetContentBounds(port, top, left, bottom, right));
    EXPECT_FALSE(platform::ShowWindow(port));
    EXPECT_EQ(platform::WindowPort(port), nullptr);
    MWindow adopter;
    ASSERT_TRUE(adopter.Initialize());
    EXPECT_FALSE(adopter.InitializeWindow(port));
    EXPECT_EQ(adopter.windowCreated, 0);
    EXPECT_EQ(platform::AdoptWindow(nullptr), nullptr);
}

} // namespace
