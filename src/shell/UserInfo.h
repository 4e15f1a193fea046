// The pilots and their control sets.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the user info is not there yet.
#pragma once

#include <cstdint>

class UserInfo
{
public:
    static UserInfo* userInfo;

    UserInfo();
    ~UserInfo();
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Reads the pilots from the preferences store.
    bool SetUserInformationFromPreferences();
    // Puts the pilots into the preferences store.
    bool SetPreferencesFromUserInformation();

    int32_t initialized = 0;
};

extern UserInfo userInfo;
