// The control-set screens. Every pilot owns up to eight keyboard sets (a key
// per game command) and eight device sets (a joystick or game pad element
// per command), one of each kind current.
//
// The lists (KeyboardSetsScreenMode, dialog 18000; DeviceSetsScreenMode,
// dialog 20000) choose the pilot (5 to 8, indicator 13 + pilot beside the
// current one), choose (30 to 37), create (name 49, create 50) and delete (53)
// sets, and open a set in its editor (38 to 45); every change goes straight
// to the pilots, OK (0) also writes them into the preferences.
//
// The editors (KeyboardEditSetScreenMode, dialog 19000; DeviceEditSetScreenMode,
// dialog 21000) work on a copy of the current set: a click on a command's
// field (23 + command) waits up to five seconds for the key pressed (any key,
// Escape, Return and Tab included; a key used by another command stays bound
// there too) or for the device element moved; the rename box (36) unlocks the
// name (9). OK (0) puts the copy in place of the pilot's set (written into
// the preferences with the pilots), Cancel (1) drops it. While nothing waits,
// held keys light their commands up, and the device editor shows each bound
// element's live value; "look for devices" (38) builds the device list again
// (39 shows the count) and takes the copy again.
//
// Every screen leads back to the main screen. On a quit request the keyboard
// screens leave for ExitRequestMode; the device screens request QuitMode and
// end the event loop themselves once their fade is done.
//
// The pilots and devices are reached through the shell's services.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ControlSets.h"

struct World;
struct ModeLoop;

void KeyboardSetsScreenStart(ModeLoop& loop, World& w);
void KeyboardSetsScreenSetInfo();
void KeyboardSetsScreen(ModeLoop& loop, World& w);
// Writes the pilots into the preferences; false without that service.
bool KeyboardSetsScreenEnd();
void KeyboardEditSetScreenStart(ModeLoop& loop, World& w);
void KeyboardEditSetScreenSetInfo();
void KeyboardEditSetScreen(ModeLoop& loop, World& w);
// The editor's OK step without leaving.
void KeyboardEditSetScreenEnd();

void DeviceSetsScreenStart(ModeLoop& loop, World& w);
void DeviceSetsScreenSetInfo();
void DeviceSetsScreen(ModeLoop& loop, World& w);
bool DeviceSetsScreenEnd();
void DeviceEditSetScreenStart(ModeLoop& loop, World& w);
void DeviceEditSetScreenSetInfo();
void DeviceEditSetScreen(ModeLoop& loop, World& w);
void DeviceEditSetScreenEnd();

// Controls shared by both kinds.
constexpr int16_t kSetsFirstPilot = 5;
constexpr int16_t kSetsFirstIndicator = 13;
constexpr int16_t kSetsFirstSet = 30;
constexpr int16_t kSetsFirstEdit = 38;
constexpr int16_t kSetsNewName = 49;
constexpr int16_t kSetsCreate = 50;
constexpr int16_t kSetsDelete = 53;
constexpr int16_t kEditorPilotName = 5;
constexpr int16_t kEditorSetName = 9;
constexpr int16_t kEditorFirstField = 23;
constexpr int16_t kEditorRename = 36;
constexpr int16_t kEditorRescan = 38;
constexpr int16_t kEditorDevicesFound = 39;
// Seconds a field waits for its key or element.
constexpr double kControlCaptureSeconds = 5.0;

// The editors' copies of the set being edited, and the field waiting for a
// key or element (-1: none) with the time its wait began (0: none).
extern UserKeyboardControlSet tempKeyboardControlSet;
extern UserDeviceControlSet tempDeviceControlSet;
extern DeviceControlSetBindings tempDeviceControlBindings;
extern int16_t currentControlFocus;
extern double controlFocusStart;

// The commands of the keyboard editor's copy whose keys are held now, one bit
// per command (what its green highlights show).
uint32_t KeyboardEditSetHeldCommands();
// The device editor's live readout of command `entry` (no capture waiting):
// false when its element is not attached or has no range (nothing is shown).
bool DeviceEditSetReadout(uint32_t entry, const InputCommands& commands, char* text, size_t size);
// Whether command `entry` is active in `commands`.
bool DeviceEditSetCommandActive(uint32_t entry, const InputCommands& commands);
