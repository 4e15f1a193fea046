// The control sets of a pilot as they are stored: keyboard sets (a key per
// game command) and device sets (a joystick or game pad element per command),
// their field tables, the binding of a device definition to an attached
// element (kept beside the stored record, never in it), and one frame of the
// player's commands as the input reads them.
//
// The pilots (shell) own and store these records; the control-set screens
// edit copies of them, so the records sit below both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PlatformJoystick.h"
#include "RecordLayout.h"

constexpr uint32_t kNumberControlCommands = 12;
constexpr uint32_t kMaxControlSets = 8;

// Commands of every control set.
enum ControlCommand : uint32_t
{
    kCommandPause = 0,
    kCommandSecondPause = 1,
    kCommandTurnLeft = 2,
    kCommandTurnRight = 3,
    kCommandThrust = 4,
    kCommandFirePrimary = 5,
    kCommandFireSecondary = 6,
    kCommandFireTertiary = 7,
    kCommandPreviousGoody = 8,
    kCommandUseGoody = 9,
    kCommandNextGoody = 10,
    kCommandStrafe = 11
};

struct UserKeyboardControlDefinition
{
    uint32_t defined;
    uint32_t command;
    uint32_t keyCode;
    uint32_t characterCode;
    char keyName[256];
    uint8_t reserved[128];
};
static_assert(sizeof(UserKeyboardControlDefinition) == 400);

namespace KeyboardDefinitionLayout {

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(UserKeyboardControlDefinition, defined, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserKeyboardControlDefinition, command, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserKeyboardControlDefinition, keyCode, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserKeyboardControlDefinition, characterCode, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserKeyboardControlDefinition, keyName, ResourceLayout::kText),
    RECORD_FIELD(UserKeyboardControlDefinition, reserved, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, sizeof(UserKeyboardControlDefinition)));

} // namespace KeyboardDefinitionLayout

struct UserKeyboardControlSet
{
    uint32_t active;
    char name[256];
    UserKeyboardControlDefinition definitions[kNumberControlCommands];
};
static_assert(sizeof(UserKeyboardControlSet) == 5060);

namespace KeyboardSetLayout {

// The set's own fields; its definitions follow KeyboardDefinitionLayout.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(UserKeyboardControlSet, active, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserKeyboardControlSet, name, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, offsetof(UserKeyboardControlSet, definitions)));

} // namespace KeyboardSetLayout

struct UserDeviceControlDefinition
{
    uint32_t assigned;
    uint32_t reserved1;
    uint32_t analog;
    uint32_t direction;
    uint32_t vendorID;
    uint32_t productID;
    uint32_t locationID;
    uint32_t deviceUsage;
    uint32_t deviceUsagePage;
    uint32_t elementUsage;
    uint32_t elementUsagePage;
    uint32_t elementCookie;
    char elementName[256];
    // Stored as 0: whether the definition is bound now lives in the binding table.
    uint32_t resolved;
    uint32_t device;
    uint32_t element;
    int32_t threshold;
    int32_t offValue;
    int32_t onValue;
    int32_t calibrationMin;
    int32_t calibrationMax;
    uint8_t reserved2[128];
};
static_assert(sizeof(UserDeviceControlDefinition) == 464);
static_assert(offsetof(UserDeviceControlDefinition, resolved) == 304);
static_assert(offsetof(UserDeviceControlDefinition, threshold) == 316);

namespace DeviceDefinitionLayout {

using UDCD = UserDeviceControlDefinition;

// The element cookie is a number too: converted, it still finds its element.
// `device` and `element` are handles of a run and are stored as they were.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RecordLayout::Words(offsetof(UDCD, assigned), offsetof(UDCD, elementName)), // .. cookie
    RECORD_FIELD(UDCD, elementName, ResourceLayout::kText),
    RECORD_FIELD(UDCD, resolved, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UDCD, device, ResourceLayout::kText),
    RECORD_FIELD(UDCD, element, ResourceLayout::kText),
    RecordLayout::Words(offsetof(UDCD, threshold), offsetof(UDCD, reserved2)), // .. calibration max
    RECORD_FIELD(UDCD, reserved2, ResourceLayout::kText),
};
static_assert(offsetof(UDCD, elementCookie) == 4 * 11);
static_assert(offsetof(UDCD, calibrationMax) == 316 + 4 * 4);
static_assert(RecordLayout::Fits(kFields, sizeof(UDCD)));

} // namespace DeviceDefinitionLayout

struct UserDeviceControlSet
{
    uint32_t active;
    char name[256];
    UserDeviceControlDefinition definitions[kNumberControlCommands];
};
static_assert(sizeof(UserDeviceControlSet) == 5828);

namespace DeviceSetLayout {

// The set's own fields; its definitions follow DeviceDefinitionLayout.
inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_FIELD(UserDeviceControlSet, active, ResourceLayout::kSwapAlways),
    RECORD_FIELD(UserDeviceControlSet, name, ResourceLayout::kText),
};
static_assert(RecordLayout::Fits(kFields, offsetof(UserDeviceControlSet, definitions)));

} // namespace DeviceSetLayout

// Where a device definition is bound among the attached devices; `resolved` 0
// when it is not.
struct DeviceControlBinding
{
    uint32_t resolved = 0;
    platform::JoystickElementReference reference;
};

struct DeviceControlSetBindings
{
    DeviceControlBinding definitions[kNumberControlCommands];
};

// One frame of the player's commands, in command order: entry i of a control
// set feeds command i (entries 2 and 3 the turn, entry 4 the thrust).
struct InputCommands
{
    uint32_t pause;
    uint32_t secondPause;
    double turn;
    double thrust;
    uint32_t firePrimary;
    uint32_t fireSecondary;
    uint32_t fireTertiary;
    uint32_t previousGoody;
    uint32_t useGoody;
    uint32_t nextGoody;
    uint32_t strafe;
};
