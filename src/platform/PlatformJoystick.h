// Joysticks and game pads, and the keyboard map, in the game's own terms.
//
// The game was made for a device model of usage pages and usages: a device is
// a joystick (usage 4) or a game pad (usage 5) of the generic desktop page (1),
// found by vendor, product and the port it sits on (its location); its elements
// are axes, buttons and hats, found by a cookie that stays the same for the same
// device model, or by usage page and usage. Stored control sets hold these
// numbers, so they are part of the file format.
//
// Here the devices come from SDL's joystick API:
// - axis i: type axis, usage page 1, usage X, Y, Z, Rx, Ry, Rz, slider, dial,
//   wheel for i = 0 to 8 (slider beyond), values -32768 to 32767;
// - button i: type button, usage page 9 (buttons), usage i + 1, values 0 and 1;
// - hat i: type miscellaneous, usage page 1, usage hat switch (0x39), values 0
//   (centred) and 1 to 8 (up, then clockwise in eighths);
// - cookies number the elements from 1 in that order (axes, buttons, hats).
// The location is a hash of the device's system path (or of its name and its
// rank among devices of the same vendor and product when it has no path); never 0.
//
// The list is built once (allocation happens there, never while reading values);
// references into it are indexes checked against the list's generation, so a
// reference that outlived a rebuild reads as "not attached" instead of pointing
// at freed memory. Without a joystick subsystem the list is simply empty.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint32_t kJoystickElementMisc = 1;
constexpr uint32_t kJoystickElementButton = 2;
constexpr uint32_t kJoystickElementAxis = 3;
constexpr uint32_t kJoystickElementScanCodes = 4;

constexpr uint32_t kGenericDesktopPage = 1;
constexpr uint32_t kButtonPage = 9;
constexpr uint32_t kJoystickUsage = 4;
constexpr uint32_t kGamePadUsage = 5;
constexpr uint32_t kHatSwitchUsage = 0x39;

struct JoystickElement
{
    uint32_t type = 0;
    uint32_t usagePage = 0;
    uint32_t usage = 0;
    uint32_t cookie = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t scaledMinimum = 0;
    int32_t scaledMaximum = 0;
    // Calibration: the range actually seen, which calibrated values are scaled from.
    int32_t calibrationMinimum = 0;
    int32_t calibrationMaximum = 0;
    // The range a control set maps the element to (kept for the device editor).
    int32_t userMinimum = 0;
    int32_t userMaximum = 0;
    char name[256] = {};
};

struct JoystickDevice
{
    uint32_t vendorID = 0;
    uint32_t productID = 0;
    uint32_t locationID = 0;
    uint32_t usage = 0;
    uint32_t usagePage = 0;
    char name[256] = {};
};

// A device and one of its elements in the list of one generation.
struct JoystickElementReference
{
    uint32_t generation = 0;
    uint32_t device = 0;
    uint32_t element = 0;
};

// Opens every attached joystick and describes it; false when the joystick
// subsystem cannot be started. A previous list is released first.
bool BuildJoystickList();
// Closes the devices; every reference into the list goes stale.
void ReleaseJoystickList();
bool JoystickListBuilt();
uint32_t CountJoysticks();
// Changes on every build and release; 0 is never a generation.
uint32_t JoystickListGeneration();
// Null when the index is out of range.
JoystickDevice* GetJoystick(uint32_t device);
uint32_t CountJoystickElements(uint32_t device);
JoystickElement* GetJoystickElement(uint32_t device, uint32_t element);
// The element a reference names; null when the list was rebuilt or it is out of range.
JoystickElement* ResolveJoystickElement(const JoystickElementReference& reference);
JoystickElementReference MakeJoystickElementReference(uint32_t device, uint32_t element);
// Brings the devices' values up to date; once per reading pass.
void UpdateJoysticks();
// Current raw value of an element; 0 when there is none.
int32_t GetJoystickElementValue(uint32_t device, uint32_t element);
// The value scaled from the element's calibration range into its minimum and
// maximum; the calibration range widens to take in the value first.
int32_t CalibrateJoystickValue(int32_t value, JoystickElement* element);

// The 128-key map of the keyboard: bit (code & 7) of byte (code >> 3) is set
// while the key with the old virtual key code `code` is held down.
constexpr uint32_t kKeyMapBytes = 16;
void ReadKeyMap(uint8_t keyMap[kKeyMapBytes]);

} // namespace platform
