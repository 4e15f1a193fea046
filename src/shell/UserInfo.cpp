#include "UserInfo.h"

#include "Logger.h"

UserInfo* UserInfo::userInfo = nullptr;
UserInfo userInfo;

UserInfo::UserInfo()
{
    userInfo = this;
}

UserInfo::~UserInfo()
{
    if (userInfo == this)
        userInfo = nullptr;
}

bool UserInfo::Initialize()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The user info is not built yet.");
    initialized = 1;
    return true;
}

bool UserInfo::SetUserInformationFromPreferences()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The user info is not built yet.");
    return true;
}

bool UserInfo::SetPreferencesFromUserInformation()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("The user info is not built yet.");
    return true;
}
