// The carrier records: arbitrary bytes as the 'CARR' resources of a scenario
// file, read by the carrier manager (header and length, byte order,
// references with the counts filled at load, validation), then put through
// the editing members (duplicate test, renumbering, consistency checks).
// Nothing may crash, leak, read out of bounds or convert a value it cannot
// hold.
//
// Input: byte 0 chooses the byte order (bit 0), whether the input is laid
// over a well-formed record (bit 1) and whether the record claims an older
// version (bit 2); the rest is record 1000. Record 1001 is the same bytes cut
// in half.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CarrierManager.h"
#include "ContainerBuilder.h"
#include "FuzzSetUp.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "OpenedContainer.h"
#include "RecordTables.h"
#include "ScenarioRecords.h"
#include "SpriteManager.h"
#include "TurretManager.h"
#include "VersionedRecordHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace CarrierLayout;
    // The carriers name the shell's turret kinds; every other kind is empty.
    static WorldTables tables = *EmptyRecordTables();
    [[maybe_unused]] static const bool ready = [] {
        tables.records.turrets = &turretManager;
        carrierManager.tables = turretManager.tables = &tables;
        FUZZ_REQUIRE(spriteManager.initialized != 0 || spriteManager.Initialize());
        FUZZ_REQUIRE(turretManager.managerInitialized != 0 || turretManager.Initialize());
        FUZZ_REQUIRE(carrierManager.Initialize());
        return true;
    }();
    if (size == 0)
        return 0;
    const int order = (data[0] & 1) ? ResourceLayout::kLittleEndian : ResourceLayout::kBigEndian;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 2)
    {
        CarrierPropertiesResource record;
        MakeDefaultCarrierRecord(&record);
        if (data[0] & 4)
            record.header[2] = 0x01010100;
        std::vector<uint8_t> whole(sizeof(record));
        CarrierManager::WriteRecord(record, order, whole.data());
        std::copy_n(bytes.begin(), std::min(bytes.size(), whole.size() - VersionedRecordHeader::kSize),
                    whole.begin() + VersionedRecordHeader::kSize);
        bytes = std::move(whole);
    }
    if (bytes.empty())
        return 0;

    ContainerBuilder builder(order);
    builder.Add(kType, 1000, bytes);
    builder.Add(kType, 1001, std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    OpenedContainer opened;
    if (!opened.Open(builder, "Carriers.orvx"))
        return 0;
    carrierManager.ReadCarrierResources(opened.File(), nullptr);
    MFile::currentEndianness = MFile::hostEndianness;

    MResourceIDTranslator translator;
    translator.AddNewTranslation(FourCharCode("TURR"), 1000, 1001);
    for (uint32_t index = 0; index < carrierManager.ResourceCount(); index++)
    {
        MResource* held = carrierManager.GetResource(index);
        if (held == nullptr || held->GetResourceDataPointer() == nullptr)
            continue;
        MResource copy;
        if (copy.CreateResource(kType, 5000, "copy", held->GetResourceLength(), held->GetResourceDataPointer()))
        {
            uint32_t found = 0;
            carrierManager.DoesResourceAlreadyExist(&copy, &found);
            carrierManager.TranslateResourceIDs(&copy);
        }
    }
    uint32_t count = 0;
    for (auto check : {&CarrierManager::StatusCarriersHaveBaseImages, &CarrierManager::StatusCarriersHaveTurrets,
                       &CarrierManager::StatusCarriersHaveTurretWeapons, &CarrierManager::StatusCarriersHaveCollisionCircles,
                       &CarrierManager::StatusCarriersHaveEscortYawRate})
        (carrierManager.*check)(&count);
    carrierManager.DeleteResources(kFirstID, kLastID);
    return 0;
}
