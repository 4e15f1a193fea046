/*
 * Turns the state of the keyboard and of the joysticks into the same InputCommands, by walking the
 * installed control sets command by command. The input system must be set up before devices are
 * polled; until then the device side reports every command off. Choosing controls takes a second
 * path: InitializeDeviceConfiguration records element values, and DetectDeviceInputAction compares
 * later values with them to find what the player moved. That snapshot holds for one generation of
 * the device list, and rebuilding the list drops it.
 */
#include "Input.h"

#include <cstring>
#include <new>

#include "Logger.h"
#include "PlatformJoystick.h"

UserKeyboardControlSet keyboardControlSet = {};
// This set and the bindings below are read at the same index for a command, so they must be
// replaced together.
UserDeviceControlSet deviceControlSet = {};
DeviceControlSetBindings deviceControlBindings = {};
uint32_t hidSystemSetUp = 0;
uint32_t deviceListBuilt = 0;
uint32_t numberDevices = 0;
// One row per device, as wide as the largest device: device i, element j is at i *
// savedMaxNumberElements + j. Devices with 3 and 5 elements take 10 slots, and element 2 of device
// 1 is at 7. Empty means no snapshot.
std::vector<int32_t> hidSaveValueArray;
uint32_t savedMaxNumberElements = 0;

namespace {

// The device list the snapshot was taken of; 0 when there is no snapshot.
uint32_t snapshotGeneration = 0;
uint32_t snapshotDevices = 0;

constexpr uint32_t kGenericDesktopPage = 1;

void ForgetSnapshot()
{
    hidSaveValueArray.clear();
    hidSaveValueArray.shrink_to_fit();
    savedMaxNumberElements = 0;
    snapshotGeneration = 0;
    snapshotDevices = 0;
}

bool IsInputKind(uint32_t type)
{
    return type >= platform::kJoystickElementMisc && type <= platform::kJoystickElementScanCodes;
}

} // namespace

// Succeeds even without a joystick, so a missing device can't stop start-up.
bool InitializeInput()
{
    TRACE_FUNCTION();
    if (InitializeDevices())
        LOG_MESSAGE("Initialization of the devices was successful.");
    else
        LOG_MESSAGE("Initialization of the devices was unsuccessful.");
    return true;
}

// The result of the list is dropped on purpose of the flag above it: a start without devices still
// counts as set up.
bool InitializeDevices()
{
    TRACE_FUNCTION();
    hidSystemSetUp = 1;
    BuildDeviceList();
    return true;
}

// Can be called again for a new list. The flags are cleared before the attempt, so after a failure
// there is no list to release a second time. An empty list returns false too but still counts as
// built.
bool BuildDeviceList()
{
    TRACE_FUNCTION();
    ForgetSnapshot();
    if (deviceListBuilt)
        platform::ReleaseJoystickList();
    deviceListBuilt = 0;
    numberDevices = 0;
    if (!platform::BuildJoystickList())
    {
        LOG_FORMAT("Got error %d trying to build the device list.", static_cast<int>(kGenericDesktopPage));
        TRACE_FAILURE();
        return false;
    }
    deviceListBuilt = 1;
    numberDevices = platform::CountJoysticks();
    LOG_FORMAT("Number of devices found: %d", static_cast<int>(numberDevices));
    for (uint32_t i = 0; i < numberDevices; ++i)
    {
        LOG_FORMAT("Found device %d.", static_cast<int>(i + 1));
        const uint32_t elements = platform::CountJoystickElements(i);
        for (uint32_t j = 0; j < elements; ++j)
            LOG_FORMAT("  Found element %d.", static_cast<int>(j + 1));
    }
    LOG_MESSAGE("Device list set up.");
    return numberDevices != 0;
}

bool ShutdownInput()
{
    TRACE_FUNCTION();
    if (hidSystemSetUp)
    {
        ForgetSnapshot();
        if (deviceListBuilt)
            platform::ReleaseJoystickList();
        numberDevices = 0;
    }
    hidSystemSetUp = 0;
    deviceListBuilt = 0;
    return true;
}

bool DevicesExist()
{
    return numberDevices > 0;
}

uint32_t GetNumberDevices()
{
    return numberDevices;
}

// Copies the set, so later changes to the caller's need another install. On null the set in use
// stays.
bool InstallKeyboardControlSet(const UserKeyboardControlSet* set)
{
    TRACE_FUNCTION();
    if (set == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    keyboardControlSet = *set;
    return true;
}

bool InstallDeviceControlSet(const UserDeviceControlSet* set)
{
    TRACE_FUNCTION();
    if (set == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    const DeviceControlSetBindings* bindings =
        UserInfo::userInfo != nullptr ? UserInfo::userInfo->GetDeviceControlSetBindings(set) : nullptr;
    // Without bindings for this set, default ones replace the old, which would tie the new
    // commands to the previous set's elements.
    deviceControlBindings = bindings != nullptr ? *bindings : DeviceControlSetBindings{};
    deviceControlSet = *set;
    return true;
}

bool InstallDeviceControlSet(const UserDeviceControlSet* set, const DeviceControlSetBindings& bindings)
{
    TRACE_FUNCTION();
    if (set == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    deviceControlBindings = bindings;
    deviceControlSet = *set;
    return true;
}

// Fails only without a UserInfo; a null current set just leaves the installed one in use.
bool InstallGameControlSets()
{
    TRACE_FUNCTION();
    if (UserInfo::userInfo == nullptr)
    {
        LOG_MESSAGE("The UserInfo singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    InstallKeyboardControlSet(UserInfo::userInfo->GetCurrentKeyboardControlSet());
    InstallDeviceControlSet(UserInfo::userInfo->GetCurrentDeviceControlSet());
    return true;
}

// Turn left and turn right write the same field, so with both keys down the one with the higher
// command number wins, as the loop reaches it last.
void GetKeyboardInputCommands(InputCommands* c)
{
    if (c == nullptr)
        return;
    *c = InputCommands{};
    // One bit per key, lowest bit first: code 49 is bit 1 of byte 6, as 49 = 6 * 8 + 1.
    uint8_t keyMap[platform::kKeyMapBytes];
    platform::ReadKeyMap(keyMap);
    for (uint32_t k = 0; k < kNumberControlCommands; ++k)
    {
        const UserKeyboardControlDefinition& definition = keyboardControlSet.definitions[k];
        if (definition.defined == 0)
            continue;
        const uint32_t code = definition.keyCode & 0xFFFF;
        // Keys outside the 128-key map are never down.
        if (code >= platform::kKeyMapBytes * 8 || (keyMap[code >> 3] & (1u << (code & 7))) == 0)
            continue;
        switch (k)
        {
        case kCommandPause: c->pause = 1; break;
        case kCommandSecondPause: c->secondPause = 1; break;
        case kCommandTurnLeft: c->turn = -1.0; break;
        case kCommandTurnRight: c->turn = 1.0; break;
        case kCommandThrust: c->thrust = 1.0; break;
        case kCommandFirePrimary: c->firePrimary = 1; break;
        case kCommandFireSecondary: c->fireSecondary = 1; break;
        case kCommandFireTertiary: c->fireTertiary = 1; break;
        case kCommandPreviousGoody: c->previousGoody = 1; break;
        case kCommandUseGoody: c->useGoody = 1; break;
        case kCommandNextGoody: c->nextGoody = 1; break;
        case kCommandStrafe: c->strafe = 1; break;
        default: break;
        }
    }
}

// The commands are cleared before the set-up test, so the caller gets everything off rather than
// leftovers. A command that is unassigned or has no element to read stays off.
void GetDeviceInputCommands(InputCommands* c)
{
    if (c == nullptr)
        return;
    *c = InputCommands{};
    if (hidSystemSetUp == 0)
        return;
    platform::UpdateJoysticks();
    bool turnDecided = false;
    for (uint32_t k = 0; k < kNumberControlCommands; ++k)
    {
        const UserDeviceControlDefinition& d = deviceControlSet.definitions[k];
        const DeviceControlBinding& binding = deviceControlBindings.definitions[k];
        if (d.assigned == 0 || binding.resolved == 0)
            continue;
        platform::JoystickElement* element = platform::ResolveJoystickElement(binding.reference);
        if (element == nullptr)
            continue;
        const int32_t raw = platform::GetJoystickElementValue(binding.reference.device, binding.reference.element);
        const int32_t cal = platform::CalibrateJoystickValue(raw, element);
        const float range = static_cast<float>(element->maximum - element->minimum);
        // An element without a range tells nothing: its command stays off.
        if (range == 0.0f)
            continue;
        // Maps the element's range linearly onto offValue to onValue, dropping the fraction. For a
        // range of 0 to 1023 and a reading of 512, off 0 and on 255 give 127, while off -127 and
        // on 127 give 0. An onValue below offValue reverses the control.
        const int32_t v = static_cast<int32_t>(static_cast<float>(d.onValue - d.offValue) *
                                                   static_cast<float>(cal - element->minimum) / range +
                                               static_cast<float>(d.offValue));
        const int32_t t = d.threshold;
        // A switch must be strictly above the threshold, while analog turn and thrust already
        // answer at it.
        const uint32_t on = v > t ? 1 : 0;
        switch (k)
        {
        case kCommandPause: c->pause = on; break;
        case kCommandSecondPause: c->secondPause = on; break;
        case kCommandTurnLeft:
            // An analog turn left covers both directions. With a threshold of 20, 19 gives 0.0 and
            // -64 gives about -0.5. It settles the turn even inside the dead zone, so turn right
            // can't overwrite it; this needs turn left to be visited first.
            if (d.analog)
            {
                c->turn = (v > -t && v < t) ? 0.0 : v / 127.0;
                turnDecided = true;
            }
            else if (on)
            {
                c->turn = -1.0;
                turnDecided = true;
            }
            break;
        case kCommandTurnRight:
            if (turnDecided)
                break;
            if (d.analog)
                c->turn = (v >= t || v <= -t) ? v / 127.0 : 0.0;
            else if (on)
                c->turn = 1.0;
            break;
        case kCommandThrust:
            // Thrust has one direction, so anything below the threshold is 0.0; with a threshold
            // of 30, a value of 127 gives about 0.5.
            if (d.analog)
                c->thrust = v < t ? 0.0 : v / 255.0;
            else
                c->thrust = on ? 1.0 : 0.0;
            break;
        case kCommandFirePrimary: c->firePrimary = on; break;
        case kCommandFireSecondary: c->fireSecondary = on; break;
        case kCommandFireTertiary: c->fireTertiary = on; break;
        case kCommandPreviousGoody: c->previousGoody = on; break;
        case kCommandUseGoody: c->useGoody = on; break;
        case kCommandNextGoody: c->nextGoody = on; break;
        case kCommandStrafe: c->strafe = on; break;
        default: break;
        }
    }
}

// Takes the values that later input is compared with. The array is reused while the device list is
// the same, but the values are read afresh on each call.
bool InitializeDeviceConfiguration()
{
    TRACE_FUNCTION();
    if (hidSystemSetUp == 0)
    {
        LOG_MESSAGE("HID is not available.");
        TRACE_FAILURE();
        return false;
    }
    const uint32_t n = platform::CountJoysticks();
    if (n == 0)
    {
        LOG_MESSAGE("No devices were found.");
        TRACE_FAILURE();
        return false;
    }
    // A snapshot of an earlier device list has the wrong shape: take a new one.
    if (snapshotGeneration != platform::JoystickListGeneration())
        ForgetSnapshot();
    if (hidSaveValueArray.empty())
    {
        uint32_t largest = 0;
        for (uint32_t i = 0; i < n; ++i)
            if (platform::CountJoystickElements(i) > largest)
                largest = platform::CountJoystickElements(i);
        if (largest == 0)
        {
            LOG_MESSAGE("There were no elements found for any device.");
            TRACE_FAILURE();
            return false;
        }
        const size_t count = static_cast<size_t>(n) * largest;
        try
        {
            hidSaveValueArray.assign(count, 0);
        }
        catch (const std::bad_alloc&)
        {
            LOG_FORMAT("Could not allocate space fort %d bytes for saved value array.",
                       static_cast<int>(count * sizeof(int32_t)));
            TRACE_FAILURE();
            return false;
        }
        // The shape is recorded only once the allocation has succeeded, so a failure leaves no
        // half-made snapshot.
        savedMaxNumberElements = largest;
        snapshotGeneration = platform::JoystickListGeneration();
        snapshotDevices = n;
    }
    platform::UpdateJoysticks();
    // Slots past a smaller device's own elements stay 0; DetectDeviceInputAction uses the same
    // bounds and doesn't read them.
    for (uint32_t i = 0; i < snapshotDevices; ++i)
    {
        const uint32_t elements = platform::CountJoystickElements(i);
        for (uint32_t j = 0; j < elements && j < savedMaxNumberElements; ++j)
            hidSaveValueArray[static_cast<size_t>(i) * savedMaxNumberElements + j] =
                platform::GetJoystickElementValue(i, j);
    }
    return true;
}

bool ShutdownDeviceConfiguration()
{
    TRACE_FUNCTION();
    if (hidSystemSetUp)
        ForgetSnapshot();
    else
        LOG_MESSAGE("HID is not available.");
    return false;
}

// Reports the first element, in device and element order, that has left its snapshot value; each
// output may be null and is untouched when nothing is found. The snapshot isn't updated, so a
// control still held is reported again on the next call.
bool DetectDeviceInputAction(uint32_t* device, uint32_t* element, int32_t* initialValue, int32_t* currentValue,
                             bool* rising)
{
    TRACE_FUNCTION();
    if (hidSystemSetUp == 0)
    {
        LOG_MESSAGE("HID is not available.");
        TRACE_FAILURE();
        return false;
    }
    // Without a snapshot of this very device list there is nothing to compare with.
    if (hidSaveValueArray.empty() || snapshotGeneration != platform::JoystickListGeneration())
    {
        LOG_MESSAGE("There is no snapshot of the device values to compare with.");
        TRACE_FAILURE();
        return false;
    }
    platform::UpdateJoysticks();
    for (uint32_t i = 0; i < snapshotDevices; ++i)
    {
        const uint32_t elements = platform::CountJoystickElements(i);
        for (uint32_t j = 0; j < elements && j < savedMaxNumberElements; ++j)
        {
            const platform::JoystickElement* part = platform::GetJoystickElement(i, j);
            if (!IsInputKind(part->type))
                continue;
            const int32_t s = hidSaveValueArray[static_cast<size_t>(i) * savedMaxNumberElements + j];
            const int32_t now = platform::GetJoystickElementValue(i, j);
            // Subtracted in 64 bits, because a range over all 32-bit values would overflow an
            // int32_t.
            const float range = static_cast<float>(static_cast<int64_t>(part->maximum) - part->minimum);
            // A tenth of the range, rounded down, so that jitter isn't taken for input. A range of
            // 0 to 255 gives 25: from 128, only values above 153 or below 103 count. A button from
            // 0 to 1 gives 0, so any change counts.
            const int64_t tolerance = static_cast<int64_t>(static_cast<double>(range) * 0.01 * 10.0);
            if (now > s + tolerance || now < s - tolerance)
            {
                LOG_FORMAT("Found input for device .... %d", static_cast<int>(i));
                LOG_FORMAT("Found input for element ... %d", static_cast<int>(j));
                LOG_FORMAT("Initial value was ......... %d", s);
                LOG_FORMAT("Current value is .......... %d", now);
                LOG_MESSAGE("Found some actual input fromn the user.");
                // The value is already known to be outside the tolerance, so this only tells which
                // side it left on.
                if (rising != nullptr)
                    *rising = now >= s + tolerance;
                if (initialValue != nullptr)
                    *initialValue = s;
                if (currentValue != nullptr)
                    *currentValue = now;
                if (device != nullptr)
                    *device = i;
                if (element != nullptr)
                    *element = j;
                return true;
            }
        }
    }
    return false;
}
