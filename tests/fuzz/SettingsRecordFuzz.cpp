// The stored settings from outside: preferences 3000 (volumes) and 3001
// (difficulty and detail) read into the settings, applied and saved again.
//
// Input: byte 0 bit 0 picks whether the records are stored in the other byte
// order's word layout (swapped words); bytes 1-4 a position at which the rest
// is split into the raw 3000 and 3001 records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzSetUp.h"
#include "General.h"
#include "MFile.h"
#include "MPreferences.h"
#include "PreferencesFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PreferencesFolder folder;
    static MPreferences store;
    [[maybe_unused]] static const bool ready = [] {
        FUZZ_REQUIRE(store.Initialize("settings-fuzz.prefs"));
        return true;
    }();
    if (size < 5)
        return 0;
    uint32_t position = 0;
    std::memcpy(&position, data + 1, 4);
    const uint8_t* rest = data + 5;
    const size_t restSize = size - 5;
    const size_t split = restSize == 0 ? 0 : position % (restSize + 1);
    std::vector<uint8_t> audio(rest, rest + split);
    std::vector<uint8_t> other(rest + split, rest + restSize);
    if (data[0] & 1)
        for (std::vector<uint8_t>* record : {&audio, &other})
            for (size_t i = 0; i + 4 <= record->size(); i += 4)
                std::reverse(record->begin() + long(i), record->begin() + long(i) + 4);

    MPreferences* const savedStore = MPreferences::preferences;
    General* const savedGeneral = General::general;
    MPreferences::preferences = &store;
    store.AddPreferenceResource(General::kAudioPreferencesID, "Audio preferences",
                                static_cast<uint32_t>(audio.size()), audio.data());
    store.AddPreferenceResource(General::kOtherPreferencesID, "Other preferences",
                                static_cast<uint32_t>(other.size()), other.data());
    {
        General settings;
        FUZZ_REQUIRE(settings.Initialize());
        settings.SetSettingsFromPreferences();
        settings.SetVolumesFromPreferences();
        settings.SaveNewSettingsPreferences();
        settings.SaveNewVolumesPreferences();
    }
    MPreferences::preferences = savedStore;
    General::general = savedGeneral;
    return 0;
}
