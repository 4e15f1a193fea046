// The saved display choice from outside: preference 4000 "Display
// preferences" read at start-up against two displays, compared with them and,
// when accepted, applied and finished as the program would.
//
// Input: byte 0 chooses the mode, bytes 1-4 a position. In mode "overlay"
// (bit 0 set) the rest is written over the record a first run saved, at that
// position, so that short inputs reach every field of the large record;
// otherwise the rest is the record as it stands.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "DisplayControl.h"
#include "DisplayInformation.h"
#include "FakeDisplayBackend.h"
#include "FuzzSetUp.h"
#include "MPreferences.h"
#include "PreferencesFolder.h"

namespace {

using M = DisplayBackendMode;

struct Setting
{
    Setting()
    {
        backend.AddDisplay(0, 0, 1280, 1024,
                           {FakeDisplayBackend::Mode(1, 1280, 1024, 60, 32), FakeDisplayBackend::Mode(2, 1024, 768, 60, 32),
                            FakeDisplayBackend::Mode(3, 1024, 768, 60, 16)});
        backend.AddDisplay(1280, 0, 1024, 768, {FakeDisplayBackend::Mode(7, 1024, 768, 75, 32)});
        library = std::make_unique<ModeloomFake>(backend);
        FUZZ_REQUIRE(store.Initialize("display-fuzz.prefs"));
        MPreferences::preferences = &store;
        // The record a first run saves: the base of the overlay inputs.
        DisplayControl first;
        first.preferencesStore = &store;
        FUZZ_REQUIRE(first.Initialize(1024, 768));
        FUZZ_REQUIRE(first.CollectDisplayInformation());
        first.selectedDisplay = 0;
        first.selectedMode = 1;
        first.runInWindow = 1;
        first.saveChoice = 1;
        first.chosenGameWidth = 1024;
        first.chosenGameHeight = 768;
        FUZZ_REQUIRE(first.FinalizeSettings());
        FUZZ_REQUIRE(first.SaveDisplayInformation(true));
        uint32_t length = 0;
        const uint8_t* bytes = store.GetPreferenceResource(kDisplayPreferenceID, &length);
        FUZZ_REQUIRE(bytes != nullptr && length == sizeof(DisplayInformation));
        saved.assign(bytes, bytes + length);
    }

    PreferencesFolder folder;
    FakeDisplayBackend backend;
    std::unique_ptr<ModeloomFake> library;
    MPreferences store;
    std::vector<uint8_t> saved;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setting setting;
    if (size < 5)
        return 0;
    uint32_t position = 0;
    std::memcpy(&position, data + 1, 4);
    std::vector<uint8_t> record;
    if (data[0] & 1)
    {
        record = setting.saved;
        const size_t at = position % record.size();
        std::memcpy(record.data() + at, data + 5, std::min(size - 5, record.size() - at));
    }
    else
        record.assign(data + 5, data + size);
    MPreferences::preferences = &setting.store;
    setting.store.AddPreferenceResource(kDisplayPreferenceID, "Display preferences",
                                        static_cast<uint32_t>(record.size()), record.data());

    DisplayControl control;
    control.preferencesStore = &setting.store;
    if (!control.Initialize(1024, 768) || !control.CollectDisplayInformation())
        return 0;
    if (!control.NeedToSelectDisplay() && control.SetParametersFromSavedInformation())
    {
        control.FinalizeSettings();
        control.SaveDisplayInformation(true);
    }
    return 0;
}
