// Keyboard and joystick input: the installed control sets (copies of the
// current pilot's) turned into one world step's commands, the device list, and
// the detection of the element a player moves while binding it to a command.
//
// Devices are polled on the main thread; nothing here allocates while the
// commands are read.
#pragma once

#include <cstdint>
#include <vector>

#include "UserInfo.h"

extern UserKeyboardControlSet keyboardControlSet;
extern UserDeviceControlSet deviceControlSet;
// Where the installed device set's definitions are bound, beside the set.
extern DeviceControlSetBindings deviceControlBindings;
extern uint32_t hidSystemSetUp;
extern uint32_t deviceListBuilt;
extern uint32_t numberDevices;
// One value per (device, element): index device x savedMaxNumberElements + element.
extern std::vector<int32_t> hidSaveValueArray;
extern uint32_t savedMaxNumberElements;

bool InitializeInput();
bool InitializeDevices();
bool BuildDeviceList();
bool ShutdownInput();
bool DevicesExist();
uint32_t GetNumberDevices();
bool InstallKeyboardControlSet(const UserKeyboardControlSet* set);
// The bindings come from the pilots' table when the set is one of the pilots'.
bool InstallDeviceControlSet(const UserDeviceControlSet* set);
// A set that is not one of the pilots' (the device editor's copy) comes with
// its own bindings.
bool InstallDeviceControlSet(const UserDeviceControlSet* set, const DeviceControlSetBindings& bindings);
// Makes the current pilot's control sets the active ones.
bool InstallGameControlSets();
void GetKeyboardInputCommands(InputCommands* commands);
void GetDeviceInputCommands(InputCommands* commands);
// Takes the snapshot of every element's value that detection compares with.
bool InitializeDeviceConfiguration();
bool ShutdownDeviceConfiguration();
// The first element (device, then element order) that moved more than a tenth
// of its range away from its snapshot; false when none did or there is no
// snapshot of the current device list.
bool DetectDeviceInputAction(uint32_t* device, uint32_t* element, int32_t* initialValue, int32_t* currentValue,
                             bool* rising);
