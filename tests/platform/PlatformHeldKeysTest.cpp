// The modifier keys held now: the bits a keyboard map gives, and the real
// keyboard of an X server (Xvfb in the test run) with Alt held and let go by
// xdotool before any window exists, as at the game's launch. The second
// runs only with an X display and xdotool (the platform_keys_xvfb test);
// skipped elsewhere.
#include "PlatformHeldKeys.h"
#include "PlatformKeyboard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>

#include <sys/types.h>

namespace {

using platform::HeldModifierKey;

// A keyboard map with the key codes given held.
void Hold(uint8_t (&keymap)[32], std::initializer_list<uint32_t> codes)
{
    for (uint32_t code : codes)
        keymap[code / 8] = static_cast<uint8_t>(keymap[code / 8] | (1u << (code % 8)));
}

TEST(PlatformHeldKeys, TheHeldKeysOfTheMapGiveTheirModifiers)
{
    // Key codes as an X server of a usual PC keyboard numbers them; Super_R
    // has none on this keyboard.
    const HeldModifierKey keys[] = {{64, platform::kMacOptionKey},  {108, platform::kMacRightOptionKey},
                                    {133, platform::kMacCmdKey},    {0, platform::kMacCmdKey},
                                    {50, platform::kMacShiftKey},   {62, platform::kMacRightShiftKey},
                                    {37, platform::kMacControlKey}, {105, platform::kMacRightControlKey}};
    struct Case
    {
        const char* name;
        std::initializer_list<uint32_t> held;
        uint32_t modifiers;
    };
    const Case cases[] = {
        {"nothing held", {}, 0},
        {"left Alt", {64}, platform::kMacOptionKey},
        {"right Alt", {108}, platform::kMacRightOptionKey},
        {"Super", {133}, platform::kMacCmdKey},
        {"Alt with letters and key code 0", {0, 38, 64, 255}, platform::kMacOptionKey},
        {"the bits beside left Alt's", {63, 65}, 0},
        {"both Shifts and Controls", {50, 62, 37, 105},
         platform::kMacShiftKey | platform::kMacRightShiftKey | platform::kMacControlKey |
             platform::kMacRightControlKey},
        {"letters only", {24, 25, 26}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint8_t keymap[32] = {};
        Hold(keymap, c.held);
        EXPECT_EQ(platform::ModifiersInKeymap(keymap, keys, std::size(keys)), c.modifiers);
    }
    // A key code past the map's 256 is no key of it.
    uint8_t all[32];
    for (uint8_t& byte : all)
        byte = 0xFF;
    const HeldModifierKey outside[] = {{256, platform::kMacOptionKey}, {1000, platform::kMacCmdKey}};
    EXPECT_EQ(platform::ModifiersInKeymap(all, outside, std::size(outside)), 0u);
    EXPECT_EQ(platform::ModifiersInKeymap(all, nullptr, 3), 0u);
}

bool Shell(const std::string& command)
{
    return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

// A key held by xdotool until the object lets it go: the X server lets a
// client's held keys go when the client leaves, so xdotool stays (waiting in
// the background) until it is ended by its process id.
class HeldKey
{
public:
    explicit HeldKey(const char* key) : key(key) { Start(); }
    ~HeldKey() { LetGo(); }
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;
    bool Started() const { return pid > 0; }
    // An X server that is just closing another connection may refuse a new
    // one: an xdotool that could not connect has ended without holding the
    // key, and is started again.
    void StartAgainIfEnded()
    {
        if (pid <= 0 || Running())
            return;
        pid = 0;
        Start();
    }
    void LetGo()
    {
        // The shell that started it has left: xdotool is no child of this
        // process to wait for; the keys' release is waited for instead.
        if (pid > 0)
            kill(pid, SIGTERM);
        pid = 0;
    }

private:
    void Start()
    {
        const std::string command =
            "xdotool keydown " + key + " sleep 60 keyup " + key + " > /dev/null 2>&1 & echo $!";
        if (FILE* shell = popen(command.c_str(), "r"); shell != nullptr)
        {
            if (std::fscanf(shell, "%d", &pid) != 1)
                pid = 0;
            pclose(shell);
        }
    }
    // Alive and not a zombie left for no parent to collect.
    bool Running() const
    {
        FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
        if (stat == nullptr)
            return false;
        int id = 0;
        char name[64] = {}, state = 'Z';
        const bool read = std::fscanf(stat, "%d %63s %c", &id, name, &state) == 3;
        std::fclose(stat);
        return read && state != 'Z';
    }

    std::string key;
    int pid = 0;
};

// The modifiers once `bit` is held (or let go, with `held` false), waiting
// for xdotool's keys to reach the server; the last read after 30 s.
uint32_t ModifiersOnce(uint32_t bit, bool held, HeldKey* holder = nullptr)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    uint32_t modifiers = platform::HeldKeyModifiers();
    while (((modifiers & bit) != 0) != held && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (holder != nullptr)
            holder->StartAgainIfEnded();
        modifiers = platform::HeldKeyModifiers();
    }
    return modifiers;
}

TEST(PlatformHeldKeys, KeysHeldOnTheXServerAreSeenWithoutAWindow)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "Needs an X display (run under xvfb-run).";
    if (!Shell("command -v xdotool"))
        GTEST_SKIP() << "xdotool is not installed.";
    EXPECT_EQ(ModifiersOnce(platform::kMacOptionKey | platform::kMacCmdKey, false) &
                  (platform::kMacOptionKey | platform::kMacCmdKey),
              0u);

    {
        HeldKey alt("Alt_L");
        ASSERT_TRUE(alt.Started());
        EXPECT_EQ(ModifiersOnce(platform::kMacOptionKey, true, &alt), platform::kMacOptionKey) << "left Alt alone";
    }
    EXPECT_EQ(ModifiersOnce(platform::kMacOptionKey, false) & platform::kMacOptionKey, 0u) << "let go again";
    {
        HeldKey super("Super_L");
        ASSERT_TRUE(super.Started());
        EXPECT_EQ(ModifiersOnce(platform::kMacCmdKey, true, &super), platform::kMacCmdKey) << "Super alone";
    }
    EXPECT_EQ(ModifiersOnce(platform::kMacCmdKey, false) & platform::kMacCmdKey, 0u) << "let go again";
}

} // namespace
