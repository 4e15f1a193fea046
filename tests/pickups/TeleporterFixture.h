// Teleporters for the tests: 'TELE' records written in a chosen byte order
// with their sprite sheets, read by a sprite manager and a teleporter manager
// of the test's own, a pool over them, a collision field over [-1000, 1000]
// and a player aircraft the teleporters see at a chosen place.
#pragma once

#include "PickupFixture.h"
#include "TeleporterList.h"
#include "TeleporterManager.h"

namespace teleporter_test {

constexpr uint32_t kBodySheet = 22600, kSecondSheet = 22601, kDisarmedSheet = 22602;

// A plain kind: a body and a disarmed overlay, no wandering, not damageable,
// capture radius 32, a re-arm delay of 5 s, destination mode 1.
inline TeleporterPropertiesResource PlainRecord()
{
    TeleporterPropertiesResource r;
    MakeDefaultTeleporterRecord(&r);
    r.bodyImageFlag = 1, r.bodyImageID = kBodySheet;
    r.disarmedImageFlag = 1, r.disarmedImageID = kDisarmedSheet;
    r.rearmDelayFlag = 1;
    r.minimumHitPoints = r.maximumHitPoints = 100;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const TeleporterPropertiesResource& record, int order)
{
    return PickupRecordBytes<TeleporterManager>(record, order);
}

struct TeleporterKind
{
    using Manager = TeleporterManager;
    using List = TeleporterList;
    using Record = TeleporterPropertiesResource;
    static constexpr uint32_t kSheets[] = {kBodySheet, kSecondSheet, kDisarmedSheet};
    static constexpr uint32_t kType = TeleporterLayout::kType, kFirstID = TeleporterLayout::kFirstID;
    static constexpr const char* kFileName = "Teleporters.orvx";
    static bool Read(TeleporterManager& manager, MResourceFile* file)
    {
        return manager.ReadTeleporterResources(file, nullptr);
    }
    static constexpr TeleporterManager* WorldRecords::*kRecords = &WorldRecords::teleporters;
    // The pool is the test's own: nothing of it is process-wide.
    static void SaveListInstance(SavedGlobals&) {}
};

class TeleporterFixture : public PickupFixture<TeleporterKind>
{
protected:
    Teleporter* Start(uint32_t index, uint32_t number, double x, double y, double heading = 0)
    {
        Teleporter* teleporter = nullptr;
        if (!pool->StartTeleporter(index, number, x, y, heading, 32.0, &teleporter))
            return nullptr;
        return teleporter;
    }
};

} // namespace teleporter_test
