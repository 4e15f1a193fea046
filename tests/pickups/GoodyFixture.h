// Goodies for the tests: 'GOOD' records written in a chosen byte order with
// their sprite sheets, read by a sprite manager and a goody manager of the
// test's own, a pool over them, a collision field over [-1000, 1000] and a
// player aircraft the goodies see at a chosen place.
#pragma once

#include "GoodyList.h"
#include "GoodyManager.h"
#include "PickupFixture.h"

namespace goody_test {

constexpr uint32_t kSpriteSheet = 22200, kOverlaySheet = 22201, kGlowSheet = 22202;

// A plain kind: its sprite (two frames, 8 x 8), no wandering, speed 0, no
// attraction, a fade-out of 0.5 s, hit count 2.
inline GoodyPropertiesResource PlainRecord()
{
    GoodyPropertiesResource r;
    MakeDefaultGoodyRecord(&r);
    r.spriteImageID = kSpriteSheet;
    r.minimumSpeed = r.maximumSpeed = 0;
    r.attractionFlag = 0;
    r.fadeOutFlag = 1;
    return r;
}

inline std::vector<uint8_t> RecordBytes(const GoodyPropertiesResource& record, int order)
{
    return PickupRecordBytes<GoodyManager>(record, order);
}

struct GoodyKind
{
    using Manager = GoodyManager;
    using List = GoodyList;
    using Record = GoodyPropertiesResource;
    static constexpr uint32_t kSheets[] = {kSpriteSheet, kOverlaySheet, kGlowSheet};
    static constexpr uint32_t kType = GoodyLayout::kType, kFirstID = GoodyLayout::kFirstID;
    static constexpr const char* kFileName = "Goodies.orvx";
    static bool Read(GoodyManager& manager, MResourceFile* file) { return manager.ReadGoodyResources(file, nullptr); }
    static constexpr GoodyManager* WorldRecords::*kRecords = &WorldRecords::goodies;
    static void SaveListInstance(SavedGlobals&) {}
};

class GoodyFixture : public PickupFixture<GoodyKind>
{
protected:
    Goody* Start(uint32_t index, double x, double y, bool awayFromPlayer = false)
    {
        Goody* goody = nullptr;
        if (!pool->StartGoody(index, x, y, 32.0, awayFromPlayer, &goody))
            return nullptr;
        return goody;
    }
};

} // namespace goody_test
