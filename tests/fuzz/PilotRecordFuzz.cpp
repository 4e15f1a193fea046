// The pilot records: arbitrary bytes as preference 2000 (pilots) and 2001
// (general block), read into the pilots, used through the operations the
// screens and input call, and stored again.
//
// Input: byte 0 chooses the mode, bytes 1-4 a position. In mode "overlay"
// (bit 0 set) the rest of the input is written over one to four well-formed
// pilots at that position, so that short inputs reach every field; otherwise
// the rest is split at the position into the raw 2000 and 2001 records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSetUp.h"
#include "Input.h"
#include "MFile.h"
#include "MPreferences.h"
#include "UserInfo.h"

namespace {

MPreferences* Store()
{
    static std::unique_ptr<MPreferences> store = [] {
        const std::string folder = std::filesystem::temp_directory_path() / "orvex-pilot-fuzz";
        std::filesystem::create_directories(folder);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        auto made = std::make_unique<MPreferences>();
        FUZZ_REQUIRE(made->Initialize("pilot-fuzz.prefs"));
        return made;
    }();
    MPreferences::preferences = store.get();
    return store.get();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    MPreferences* store = Store();
    const uint8_t control = data[0];
    uint32_t position = 0;
    std::memcpy(&position, data + 1, 4);
    const uint8_t* rest = data + 5;
    const size_t restSize = size - 5;
    MFile::currentEndianness = (control & 2) ? 1 - MFile::hostEndianness : MFile::hostEndianness;

    auto pilots = std::make_unique<UserInfo>();
    pilots->Initialize();
    std::vector<uint8_t> users;
    std::vector<uint8_t> general;
    if (control & 1)
    {
        const uint32_t count = 1 + ((control >> 2) & 3);
        for (uint32_t p = 0; p < count; ++p)
            pilots->AddUserInformation("Fuzz", static_cast<int32_t>(p), nullptr);
        users.assign(reinterpret_cast<const uint8_t*>(pilots->users),
                     reinterpret_cast<const uint8_t*>(pilots->users) + count * sizeof(UserInformation));
        const size_t at = position % users.size();
        std::memcpy(users.data() + at, rest, std::min(restSize, users.size() - at));
        general.assign(sizeof(GeneralUserPreferences), 0);
        std::memcpy(general.data(), rest, std::min(restSize, general.size()));
    }
    else
    {
        const size_t split = restSize == 0 ? 0 : position % (restSize + 1);
        users.assign(rest, rest + split);
        general.assign(rest + split, rest + restSize);
    }
    store->AddPreferenceResource(UserInfo::kUserInformationID, "User Information",
                                 static_cast<uint32_t>(users.size()), users.data());
    store->AddPreferenceResource(UserInfo::kGeneralUserPreferencesID, "General User Preferences",
                                 static_cast<uint32_t>(general.size()), general.data());

    pilots = std::make_unique<UserInfo>();
    pilots->Initialize();
    pilots->SetUserInformationFromPreferences();
    // What the screens and a new game do with the pilots read.
    (void)std::strlen(pilots->GetUserName());
    pilots->GetTotalNumberGames();
    for (uint32_t i = 0; i < kMaxControlSets; ++i)
    {
        if (const char* name = pilots->GetKeyboardControlSetName(i))
            (void)std::strlen(name);
        if (const char* name = pilots->GetDeviceControlSetName(i))
            (void)std::strlen(name);
    }
    InstallGameControlSets();
    InputCommands commands{};
    GetKeyboardInputCommands(&commands);
    GetDeviceInputCommands(&commands);
    const UserInformation* user = pilots->GetUserInformation();
    volatile uint8_t last = user->identitySize > 0 ? user->identity[user->identitySize - 1] : 0;
    (void)last;
    pilots->CreateKeyboardControlSet("New");
    pilots->DeleteDeviceControlSet(control & 7);
    pilots->AddUserInformation("Added", -1, nullptr);
    pilots->DeleteUserInformation(position & 3);
    pilots->SetPreferencesFromUserInformation();
    return 0;
}
