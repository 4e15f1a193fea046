// Arbitrary bytes as a container file, read the way every data manager reads
// its records (with a fixed-size record type and its field table, and with a
// type of no fixed size), then as a scenario's per-level resource list and as
// a preferences file. Nothing may crash, leak or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "MPreferences.h"
#include "MResourceFile.h"
#include "PreferencesFolder.h"
#include "ResourceListManager.h"
#include "ResourceManager.h"

namespace {

constexpr uint32_t kFixedType = FourCharCode("FUZZ");
constexpr ResourceLayout::LayoutField kFields[] = {
    {32, 4, ResourceLayout::kSwapAlways},
    {36, 2, ResourceLayout::kSwapAlways},
    {38, 2, ResourceLayout::kText},
};

PreferencesFolder& Folder()
{
    static PreferencesFolder folder;
    return folder;
}

void ReadAsManager(uint32_t type, uint32_t recordSize, std::span<const ResourceLayout::LayoutField> fields)
{
    MResourceFile file;
    if (!file.OpenResourceFile(&Folder().path, "fuzz.orvx"))
        return;
    ResourceManager manager;
    FUZZ_REQUIRE(manager.Initialize(type, 0, 256));
    ResourceReadingRules rules;
    rules.firstID = 0;
    rules.lastID = UINT32_MAX;
    rules.recordSize = recordSize;
    rules.fields = fields;
    manager.ReadManagedResources(true, &file, rules, ResourceReadingHooks{}, nullptr);
    for (uint32_t i = 0; i < manager.ResourceCount(); i++)
        manager.GetResourceDataLength(i);
    file.CloseResourceFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    if (!ContainerBuilder::WriteBytes(Folder().File("fuzz.orvx"), bytes))
        return 0;
    ReadAsManager(kFixedType, 40, kFields);
    ReadAsManager(ResourceListLayout::kType, 0, {});

    {
        MResourceFile file;
        if (file.OpenResourceFile(&Folder().path, "fuzz.orvx"))
        {
            ResourceListManager list;
            if (list.ReadResourceListPropertiesResource(&file))
            {
                uint32_t type = 0;
                uint32_t id = 0;
                for (uint32_t level = 0; level <= ResourceListManager::kLevelCount; level++)
                    for (uint32_t n = 0; n < list.GetNumberResourcesForLevel(level); n++)
                        list.GetResourceInformation(level, n, &type, &id);
                list.IsResourceNeeded(60, type, id);
            }
            file.CloseResourceFile();
        }
    }

    ContainerBuilder::WriteBytes(Folder().File("fuzz.prefs"), bytes);
    MPreferences store;
    FUZZ_REQUIRE(store.Initialize("fuzz.prefs"));
    if (store.ReadPreferencesFile())
        for (uint32_t i = 0; i < store.ResourceCount(); i++)
            store.GetPreferenceResource(store.GetResourceIDFromIndex(i));
    return 0;
}
