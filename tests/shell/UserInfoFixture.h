// A preferences store in a Preferences folder of the test's own and a UserInfo
// beside the program's own, each put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "MPreferences.h"
#include "PreferencesFolder.h"
#include "SavedGlobals.h"
#include "UserInfo.h"

class UserInfoFixture : public ::testing::Test
{
protected:
    static constexpr char kFileName[] = "org.orvex.saltra.prefs";

    void SetUp() override
    {
        saved.Save(MPreferences::preferences, UserInfo::userInfo);
        store = std::make_unique<MPreferences>();
        ASSERT_TRUE(store->Initialize(kFileName));
        pilots = std::make_unique<UserInfo>();
        ASSERT_TRUE(pilots->Initialize());
    }

    void TearDown() override
    {
        pilots.reset();
        store.reset();
        saved.Restore();
    }

    // A new store and UserInfo that read what the current ones saved to the file.
    void ReloadFromFile()
    {
        ASSERT_TRUE(store->SavePreferencesFile());
        pilots.reset();
        store.reset();
        store = std::make_unique<MPreferences>();
        ASSERT_TRUE(store->Initialize(kFileName));
        ASSERT_TRUE(store->ReadPreferencesFile());
        pilots = std::make_unique<UserInfo>();
        ASSERT_TRUE(pilots->Initialize());
        pilots->SetUserInformationFromPreferences();
    }

    PreferencesFolder folder;
    std::unique_ptr<MPreferences> store;
    std::unique_ptr<UserInfo> pilots;
    SavedGlobals saved;
};
