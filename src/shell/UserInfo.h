// The pilots: at most four player profiles, one of them current, each with its
// statistics, keyboard and device control sets, photo thumbnail and online
// identity; a template pilot that new pilots copy, the default control sets and
// the general block (current pilot, totals over all pilots).
//
// Pilots and the general block are stored as preferences 2000 and 2001 exactly
// as laid out in UserInformationRecord.h, in the host's byte order; a record of
// the other order is recognised by its character word and converted on reading.
//
// Which attached device element a device definition is bound to is known only
// while the program runs: it is kept in a table beside the pilots
// (`deviceBindings`, indexed like the definitions), never in the record's own
// words, so the stored bytes stay as they are on disk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ControlSets.h"
#include "PlatformJoystick.h"
#include "UserInformationRecord.h"

class MPreferences;
class SpriteManager;
class SpriteImage;

class UserInfo
{
public:
    static constexpr uint32_t kUserInformationID = 2000;
    static constexpr uint32_t kGeneralUserPreferencesID = 2001;
    static constexpr uint32_t kNoThumbnail = 99999999;
    static constexpr uint32_t kPortraitKinds = 5;

    static UserInfo* userInfo;

    UserInfo();
    ~UserInfo();
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    bool Initialize();

    // Pilots.
    bool UserInformationExists(uint32_t index) const;
    UserInformation* GetUserInformation();
    UserInformation* GetSpecificUserInformation(uint32_t index);
    const char* GetUserName();
    uint32_t GetTotalNumberGames();
    // Adds 1 to statistics counter `counter` (1 to 28) of the current pilot
    // and, but for counters 1 and 5, to its total over all pilots; other
    // numbers count nothing.
    void CountStatistic(uint32_t counter);
    bool AddUserInformation(const char* name, int32_t character, uint32_t* outIndex);
    bool DeleteUserInformation(uint32_t index);
    void SetSpecificUserName(uint32_t index, const char* name);
    bool SetCurrentUserIndex(uint32_t index);
    bool SetUserCharacter(uint32_t index, uint32_t character);
    bool SetSpriteImagePointers();
    SpriteImage* GetCharacterNormalImage() const;
    SpriteImage* GetCharacterWinImage() const;
    SpriteImage* GetCharacterLoseImage() const;
    SpriteImage* GetCharacterSideImage() const;
    SpriteImage* GetCharacterRearImage() const;
    // Reads preferences 2000 and 2001; false in all cases (callers ignore it).
    bool SetUserInformationFromPreferences();
    // Saves the device calibration and puts preferences 2000 and 2001 into the store.
    bool SetPreferencesFromUserInformation();
    bool InitializeUserInformation();
    void SaveDeviceCalibration();

    // Control sets of the current pilot.
    uint32_t GetCurrentKeyboardControlSetIndex();
    uint32_t GetCurrentDeviceControlSetIndex();
    void SetCurrentKeyboardControlSetIndex(uint32_t index);
    void SetCurrentDeviceControlSetIndex(uint32_t index);
    uint32_t GetNumberKeyboardControlSets();
    uint32_t GetNumberDeviceControlSets();
    UserKeyboardControlSet* GetSpecificKeyboardControlSet(uint32_t index);
    UserDeviceControlSet* GetSpecificDeviceControlSet(uint32_t index);
    UserKeyboardControlSet* GetCurrentKeyboardControlSet();
    UserDeviceControlSet* GetCurrentDeviceControlSet();
    // Where the definitions of a pilot's device set are bound; null for a set
    // that is not one of the pilots'.
    DeviceControlSetBindings* GetDeviceControlSetBindings(const UserDeviceControlSet* set);
    bool IsKeyboardControlSetActive(uint32_t index);
    bool IsDeviceControlSetActive(uint32_t index);
    const char* GetKeyboardControlSetName(uint32_t index);
    const char* GetDeviceControlSetName(uint32_t index);
    UserKeyboardControlSet* GetDefaultKeyboardControlSet() { return &defaultKeyboardSet; }
    UserDeviceControlSet* GetDefaultDeviceControlSet() { return &defaultDeviceSet; }
    bool CreateKeyboardControlSet(const char* name);
    bool CreateDeviceControlSet(const char* name);
    bool DeleteKeyboardControlSet(uint32_t index);
    bool DeleteDeviceControlSet(uint32_t index);
    void ConsolidateKeyboardControlSets();
    void ConsolidateDeviceControlSets();

    // Device binding. `device` and `element` number an attached device and one
    // of its elements in the current device list.
    bool AssignDeviceToControl(UserDeviceControlSet* set, uint32_t command, uint32_t device, uint32_t element,
                               bool rising);
    // The same for a set that is not one of the pilots' (the device editor's
    // copy), whose bindings the caller keeps beside it.
    bool AssignDeviceToControl(UserDeviceControlSet* set, DeviceControlSetBindings* bindings, uint32_t command,
                               uint32_t device, uint32_t element, bool rising);
    bool ReconfigureDeviceControl(UserDeviceControlDefinition* definition);
    bool ReconfigureAllDeviceControls();
    // The attached element a definition of the pilots is bound to; null when none.
    platform::JoystickElement* GetBoundElement(const UserDeviceControlDefinition* definition);

    uint32_t initialized = 0;
    MPreferences* preferences = nullptr;
    SpriteManager* spriteManager = nullptr;
    uint32_t numberUsers = 0;
    uint32_t currentUser = 0;
    UserInformation users[kMaxUsers] = {};
    UserInformation templateUser = {};
    GeneralUserPreferences general = {};
    UserKeyboardControlSet defaultKeyboardSet = {};
    UserDeviceControlSet defaultDeviceSet = {};
    uint32_t characterSpriteBase = 0;
    SpriteImage* characterImages[kMaxUsers][kPortraitKinds] = {};
    // Beside the records: where each device definition of each pilot slot is bound.
    DeviceControlSetBindings deviceBindings[kMaxUsers][kMaxControlSets] = {};

private:
    // Locates a definition of the pilots' sets; false when it is not one of them.
    bool LocateDefinition(const UserDeviceControlDefinition* definition, uint32_t* user, uint32_t* set,
                          uint32_t* command) const;
    DeviceControlBinding* BindingOf(const UserDeviceControlDefinition* definition);
    void ClearBindings(uint32_t user);
    void CurrentUserInRange();
    SpriteImage* Portrait(uint32_t kind) const;
};

extern UserInfo userInfo;
