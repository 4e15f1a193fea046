// Keyboard and device commands: a table of held keys through the key-code
// tables, a virtual joystick's axes, buttons and hat through the device sets,
// and the detection of the element a player moves.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <vector>

#include "Input.h"
#include "PlatformJoystick.h"
#include "TestEvents.h"
#include "UserInfoFixture.h"

namespace {

struct KeyCase
{
    // An initializer_list only refers to its elements. They live as long as the braced case they
    // were written in, and copying a case does not copy them.
    std::initializer_list<SDL_Scancode> keys;
    InputCommands expected;
};

// Compares the commands a case does not mention as well, so a key that also triggers a second
// command fails. Turn and thrust get a tolerance because axis readings are scaled.
void ExpectCommands(const InputCommands& got, const InputCommands& want, const char* what)
{
    EXPECT_EQ(got.pause, want.pause) << what;
    EXPECT_EQ(got.secondPause, want.secondPause) << what;
    EXPECT_NEAR(got.turn, want.turn, 0.01) << what;
    EXPECT_NEAR(got.thrust, want.thrust, 0.01) << what;
    EXPECT_EQ(got.firePrimary, want.firePrimary) << what;
    EXPECT_EQ(got.fireSecondary, want.fireSecondary) << what;
    EXPECT_EQ(got.fireTertiary, want.fireTertiary) << what;
    EXPECT_EQ(got.previousGoody, want.previousGoody) << what;
    EXPECT_EQ(got.useGoody, want.useGoody) << what;
    EXPECT_EQ(got.nextGoody, want.nextGoody) << what;
    EXPECT_EQ(got.strafe, want.strafe) << what;
}

// Starts from zeroed commands, so a case names only what differs. The parameter is a plain
// function pointer, so the lambdas cannot capture anything.
InputCommands With(void (*set)(InputCommands&))
{
    InputCommands c{};
    set(c);
    return c;
}

constexpr uint16_t kVendor = 0x1209;
constexpr uint16_t kProduct = 0x5A17;
constexpr int kAxes = 3;
constexpr int kButtons = 4;
constexpr int kHats = 1;
// Element numbers in the device's walk: axes, then buttons, then the hat.
constexpr uint32_t kAxis0 = 0, kAxis1 = 1, kAxis2 = 2, kButton0 = 3, kButton1 = 4, kButton2 = 5, kHat0 = 7;

// Attaches a virtual joystick, finds it in the input code's device list and adds a pilot whose
// device set the tests bind to it. The joystick has to be attached before InitializeInput, so that
// it is there when the input code starts.
class InputTest : public UserInfoFixture
{
protected:
    void SetUp() override
    {
        UserInfoFixture::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        // SDL checks this field and refuses a description whose version it does not know.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = kAxes;
        desc.nbuttons = kButtons;
        desc.nhats = kHats;
        desc.vendor_id = kVendor;
        desc.product_id = kProduct;
        desc.name = "Test pad";
        virtualIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(virtualIndex, 0) << SDL_GetError();
        handle = SDL_JoystickOpen(virtualIndex);
        ASSERT_NE(handle, nullptr);
        ASSERT_TRUE(InitializeInput());
        ASSERT_GE(GetNumberDevices(), 1u);
        // Other joysticks may be attached and the list need not follow SDL's indices, so the
        // device is looked up by its vendor and product numbers.
        for (uint32_t i = 0; i < GetNumberDevices(); ++i)
            if (platform::GetJoystick(i)->vendorID == kVendor && platform::GetJoystick(i)->productID == kProduct)
                device = i;
        ASSERT_NE(device, UINT32_MAX);
        ASSERT_TRUE(pilots->AddUserInformation("Pilot", 0, nullptr));
        // Points at the current pilot's set, which Bind changes in place. After the pilots are
        // reloaded it has to be fetched again.
        set = pilots->GetCurrentDeviceControlSet();
    }

    void TearDown() override
    {
        // The input code shuts down while the joystick is still open and attached. TearDown also
        // runs after a failed SetUp, hence the checks on handle and virtualIndex.
        ShutdownInput();
        if (handle != nullptr)
            SDL_JoystickClose(handle);
        if (virtualIndex >= 0)
            SDL_JoystickDetachVirtual(virtualIndex);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        UserInfoFixture::TearDown();
    }

    // Axis position as a fraction of its range from the lowest reading.
    void Axis(int axis, double fraction)
    {
        // 0 gives -32768 and 1 gives 32767. The middle, 0.5, gives -0.5, which the cast cuts to 0.
        SDL_JoystickSetVirtualAxis(handle, axis, static_cast<Sint16>(-32768 + fraction * 65535));
    }
    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(handle, button, down ? 1 : 0); }
    void Hat(Uint8 value) { SDL_JoystickSetVirtualHat(handle, 0, value); }

    InputCommands Read()
    {
        // Zeroed on each read, so a value from an earlier read cannot pass for a new one.
        InputCommands c{};
        GetDeviceInputCommands(&c);
        return c;
    }

    void Bind(uint32_t command, uint32_t element, bool rising)
    {
        // This edits the pilot's set only; the tests install the sets again before reading input
        // through a new binding. `rising` says whether the element's value went up when the player
        // moved it.
        ASSERT_TRUE(pilots->AssignDeviceToControl(set, command, device, element, rising));
    }

    // These starting values mean "not attached", "not open" and "not found", and TearDown and
    // SetUp test for them.
    int virtualIndex = -1;
    SDL_Joystick* handle = nullptr;
    uint32_t device = UINT32_MAX;
    UserDeviceControlSet* set = nullptr;
};

} // namespace

TEST_F(InputTest, HeldKeysGiveTheDefaultSetsCommands)
{
    ASSERT_TRUE(InstallGameControlSets());
    // Left and right together do not cancel out: right wins with 1.0. The empty first case shows
    // that no command is on without a key.
    const KeyCase cases[] = {
        {{}, InputCommands{}},
        {{SDL_SCANCODE_LEFT}, With([](InputCommands& c) { c.turn = -1.0; })},
        {{SDL_SCANCODE_RIGHT}, With([](InputCommands& c) { c.turn = 1.0; })},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, With([](InputCommands& c) { c.turn = 1.0; })},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_SPACE},
         With([](InputCommands& c) {
             c.thrust = 1.0;
             c.firePrimary = 1;
         })},
        {{SDL_SCANCODE_ESCAPE, SDL_SCANCODE_GRAVE},
         With([](InputCommands& c) {
             c.pause = 1;
             c.secondPause = 1;
         })},
        {{SDL_SCANCODE_LALT, SDL_SCANCODE_LCTRL},
         With([](InputCommands& c) {
             c.fireSecondary = 1;
             c.fireTertiary = 1;
         })},
        // The Super keys are the desktop's: they fire nothing.
        {{SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI}, InputCommands{}},
        {{SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_DOWN},
         With([](InputCommands& c) {
             c.previousGoody = 1;
             c.useGoody = 1;
             c.nextGoody = 1;
             c.strafe = 1;
         })},
        {{SDL_SCANCODE_A, SDL_SCANCODE_RETURN}, InputCommands{}},
    };
    for (const KeyCase& c : cases)
    {
        // Lives through the read and ends with the loop body, before the next case holds its own
        // keys.
        HeldKeys held(c.keys);
        InputCommands got{};
        GetKeyboardInputCommands(&got);
        ExpectCommands(got, c.expected, "keyboard case");
    }
}

TEST_F(InputTest, KeyCodesBeyondTheKeyMapAreNeverDown)
{
    // Works on a copy, so the pilots' default set keeps its key codes.
    UserKeyboardControlSet keys = pilots->defaultKeyboardSet;
    keys.definitions[kCommandPause].keyCode = 0xFFFF;
    keys.definitions[kCommandFirePrimary].keyCode = 0x80;
    // Only the low 16 bits name the key.
    keys.definitions[kCommandStrafe].keyCode = 0x70031;
    ASSERT_TRUE(InstallKeyboardControlSet(&keys));
    // Space and Escape are the default keys for fire and pause, so zeros for those commands show
    // that the replaced codes are in use and count as up. The low 16 bits of 0x70031 are 0x31, the
    // space bar, so strafe is on.
    HeldKeys held({SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE});
    InputCommands got{};
    GetKeyboardInputCommands(&got);
    EXPECT_EQ(got.pause, 0u);
    EXPECT_EQ(got.firePrimary, 0u);
    EXPECT_EQ(got.strafe, 1u);
}

TEST_F(InputTest, TurnAxisBindsBothCommandsWithADeadZone)
{
    // A single call fills in both turn commands with the same element, since one axis serves both
    // directions.
    Bind(kCommandTurnLeft, kAxis0, true);
    const UserDeviceControlDefinition& left = set->definitions[kCommandTurnLeft];
    const UserDeviceControlDefinition& right = set->definitions[kCommandTurnRight];
    EXPECT_EQ(right.assigned, 1u);
    EXPECT_EQ(right.elementCookie, left.elementCookie);
    EXPECT_EQ(right.direction, 0u);
    EXPECT_EQ(right.threshold, 41);
    // The axis range is mapped from 127 at its lowest to -127 at its highest. Position 0.75 gives
    // 127 - 0.75 * 254 = -63.5, a turn of -0.5. Position 0.62 gives about -30.5, which is inside
    // the threshold of 41 and so reads as 0. Beyond the threshold the value is not stretched to
    // start from 0.
    EXPECT_EQ(left.offValue, 127);
    EXPECT_EQ(left.onValue, -127);
    ASSERT_TRUE(InstallGameControlSets());

    struct Case
    {
        double position;
        double turn;
    };
    // Rising means the move to the left raised the value: full travel is full left.
    for (const Case& c : {Case{0.5, 0.0}, Case{0.62, 0.0}, Case{1.0, -1.0}, Case{0.0, 1.0}, Case{0.75, -0.5}})
    {
        Axis(0, c.position);
        EXPECT_NEAR(Read().turn, c.turn, 0.02) << c.position;
    }

    // A button on turn right afterwards takes the axis off turn left.
    Bind(kCommandTurnRight, kButton2, true);
    EXPECT_EQ(set->definitions[kCommandTurnLeft].assigned, 0u);
    ASSERT_TRUE(InstallGameControlSets());
    // The axis stays at full travel to the end of the test. Were it still bound to the left turn,
    // it would show up once the button is released.
    Axis(0, 1.0);
    Button(2, true);
    EXPECT_DOUBLE_EQ(Read().turn, 1.0);
    Button(2, false);
    EXPECT_DOUBLE_EQ(Read().turn, 0.0);
}

TEST_F(InputTest, ThresholdsOfThrustAxisButtonsAndHat)
{
    Bind(kCommandThrust, kAxis1, true);
    Bind(kCommandFirePrimary, kButton0, true);
    Bind(kCommandStrafe, kHat0, true);
    ASSERT_TRUE(InstallGameControlSets());

    // An axis bound to thrust runs from 0 at its lowest to 1 at its highest. 0.30 is below the
    // threshold and gives nothing, while 0.5 passes through unscaled.
    Axis(1, 0.30);
    EXPECT_DOUBLE_EQ(Read().thrust, 0.0);
    Axis(1, 0.5);
    EXPECT_NEAR(Read().thrust, 0.5, 0.01);
    Axis(1, 1.0);
    EXPECT_DOUBLE_EQ(Read().thrust, 1.0);

    EXPECT_EQ(Read().firePrimary, 0u);
    Button(0, true);
    EXPECT_EQ(Read().firePrimary, 1u);

    EXPECT_EQ(Read().strafe, 0u);
    // In SDL left-up is 9 and up is 1. Only the first turns strafe on, so being off centre is not
    // enough.
    Hat(SDL_HAT_LEFTUP);
    EXPECT_EQ(Read().strafe, 1u);
    Hat(SDL_HAT_UP);
    EXPECT_EQ(Read().strafe, 0u);
}

TEST_F(InputTest, InvertedButtonCountsAsOnWhileReleased)
{
    Bind(kCommandThrust, kButton1, false);
    // Swapped ends map a released button to 255, which counts as fully on, and a pressed one to 0.
    EXPECT_EQ(set->definitions[kCommandThrust].offValue, 255);
    EXPECT_EQ(set->definitions[kCommandThrust].onValue, 0);
    // Plain commands always map a button 0 to 255, whichever way it moved.
    Bind(kCommandUseGoody, kButton1, false);
    EXPECT_EQ(set->definitions[kCommandUseGoody].offValue, 0);
    ASSERT_TRUE(InstallGameControlSets());
    // Both commands are bound to this one button and read opposite states from it, so the second
    // binding did not remove the first.
    Button(1, false);
    EXPECT_DOUBLE_EQ(Read().thrust, 1.0);
    EXPECT_EQ(Read().useGoody, 0u);
    Button(1, true);
    EXPECT_DOUBLE_EQ(Read().thrust, 0.0);
    EXPECT_EQ(Read().useGoody, 1u);
}

TEST_F(InputTest, ElementWithoutARangeIsOff)
{
    Bind(kCommandFirePrimary, kAxis2, true);
    ASSERT_TRUE(InstallGameControlSets());
    platform::JoystickElement* element = platform::GetJoystickElement(device, kAxis2);
    // With both ends equal, scaling a reading would divide by a range of 0. The axis is pushed to
    // full travel below, so only the missing range can keep the command off.
    element->maximum = element->minimum;
    Axis(2, 1.0);
    EXPECT_EQ(Read().firePrimary, 0u);
}

TEST_F(InputTest, DetectionFindsTheMovedElementOutsideTheTolerance)
{
    uint32_t foundDevice = 0, foundElement = 0;
    int32_t initial = 0, current = 0;
    bool rising = false;
    // No snapshot yet: nothing to compare with.
    EXPECT_FALSE(DetectDeviceInputAction(&foundDevice, &foundElement, &initial, &current, &rising));

    // Both axes are set to the middle before the snapshot is taken, so later movements are
    // measured from there.
    Axis(0, 0.5);
    Axis(1, 0.5);
    ASSERT_TRUE(InitializeDeviceConfiguration());
    EXPECT_FALSE(DetectDeviceInputAction(&foundDevice, &foundElement, &initial, &current, &rising));

    // Repeats the cast in Axis, so it equals the stored reading exactly: 0.
    const int32_t rest = static_cast<Sint16>(-32768 + 0.5 * 65535);
    const int32_t tolerance = 6553;  // a tenth of 65535
    // A move of exactly the tolerance does not count; the next one, to -6554, is a single unit
    // further and does.
    SDL_JoystickSetVirtualAxis(handle, 1, static_cast<Sint16>(rest + tolerance));
    EXPECT_FALSE(DetectDeviceInputAction(&foundDevice, &foundElement, &initial, &current, &rising));
    SDL_JoystickSetVirtualAxis(handle, 1, static_cast<Sint16>(rest - tolerance - 1));
    ASSERT_TRUE(DetectDeviceInputAction(&foundDevice, &foundElement, &initial, &current, &rising));
    EXPECT_EQ(foundDevice, device);
    EXPECT_EQ(foundElement, kAxis1);
    EXPECT_EQ(initial, rest);
    EXPECT_FALSE(rising);

    // Two elements moved: the first in the walk wins.
    Button(1, true);
    // Axis 1 still stands at -6554 and button 1 is element 4, yet axis 0 is reported because it is
    // element 0.
    SDL_JoystickSetVirtualAxis(handle, 0, static_cast<Sint16>(rest + tolerance + 1));
    ASSERT_TRUE(DetectDeviceInputAction(&foundDevice, &foundElement, &initial, &current, &rising));
    EXPECT_EQ(foundElement, kAxis0);
    EXPECT_TRUE(rising);

    // A rebuilt device list makes the snapshot meaningless.
    BuildDeviceList();
    EXPECT_FALSE(DetectDeviceInputAction(&foundDevice, &foundElement, &initial, &current, &rising));
    // Ends the configuration begun above, even though its snapshot no longer matches the device
    // list.
    ShutdownDeviceConfiguration();
}

TEST_F(InputTest, BindingsSurviveARebuildAndTheFileByReconfiguration)
{
    Bind(kCommandFirePrimary, kButton0, true);
    ASSERT_TRUE(InstallGameControlSets());
    // The button stays down for the rest of the test, so each read shows only whether the binding
    // reaches the device.
    Button(0, true);
    EXPECT_EQ(Read().firePrimary, 1u);

    // After a rebuild the old binding no longer reads anything until re-resolved.
    BuildDeviceList();
    EXPECT_EQ(Read().firePrimary, 0u);
    // Finds the elements again in the new list; the sets are then installed once more before the
    // next read.
    EXPECT_TRUE(pilots->ReconfigureAllDeviceControls());
    ASSERT_TRUE(InstallGameControlSets());
    EXPECT_EQ(Read().firePrimary, 1u);

    // Stored and read back, the binding is found again on the attached device.
    ASSERT_TRUE(pilots->SetPreferencesFromUserInformation());
    ReloadFromFile();
    // The old pointer belongs to the pilots as they were before the reload.
    set = pilots->GetCurrentDeviceControlSet();
    // A binding is live when GetBoundElement finds an element. The `resolved` word cannot tell, as
    // it stays 0 here while the button works.
    ASSERT_NE(pilots->GetBoundElement(&set->definitions[kCommandFirePrimary]), nullptr);
    EXPECT_EQ(set->definitions[kCommandFirePrimary].resolved, 0u) << "the record's own word stays as stored";
    ASSERT_TRUE(InstallGameControlSets());
    EXPECT_EQ(Read().firePrimary, 1u);
}
