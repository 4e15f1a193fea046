// The demo scenario's map barriers: one 'MBAR' kind, a glowing energy fence
// between two pylons, and the first level's map barrier layer that puts three
// stretches of it up the map where the fight is: the fence stops the ship,
// enemy aircraft and shots, throws the ship back with a spark and a crackle
// without hurting it, and its glow pulses.
#include <cmath>
#include <cstring>
#include <utility>

#include "DataBuilder.h"
#include "MFile.h"
#include "MapBarrierLayer.h"
#include "MapBarrierPropertiesResource.h"
#include "MapRecord.h"
#include "ProceduralCanvas.h"
#include "VersionedRecordHeader.h"

namespace {

constexpr uint32_t kFenceSheet = 22300, kFenceGlowSheet = 22301, kPylonSheet = 22302, kPylonGlowSheet = 22303;
constexpr uint32_t kSmallBurst = 1001;       // explosion kinds (EffectKinds)
constexpr uint32_t kExplosionCategory = 1001; // sound categories
constexpr uint32_t kFenceKind = 1000;

// The stretches of fence on the first level's map (map 0), in map units: up
// the map where the enemies come from, so a pilot flying up to the fight
// meets them, clear of the low band where the flight starts and the warp opens.
struct Stretch
{
    float x1, y1, x2, y2;
};
const Stretch kFirstMapFences[] = {
    {300.0f, 1800.0f, 800.0f, 1800.0f},
    {1000.0f, 2200.0f, 1300.0f, 2500.0f},
    {400.0f, 2700.0f, 800.0f, 2950.0f},
};

// The middle image lies along the segment: its height is stretched to the
// segment's length, so the bar runs top to bottom.
platform::Picture FenceFrame(bool glow)
{
    ProceduralCanvas canvas(32, 64);
    if (glow)
    {
        canvas.Glow([](float x, float) {
            const float d = std::fabs(x - 16.0f) / 15.0f;
            return d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
        }, CanvasColor{0.45f, 0.85f, 1.0f, 1});
        return canvas.ToPicture();
    }
    canvas.Fill(ProceduralCanvas::Box(16, 32, 3.5f, 32), CanvasColor{0.55f, 0.9f, 1.0f, 0.85f});
    canvas.Fill(ProceduralCanvas::Box(16, 32, 1.2f, 32), CanvasColor{1, 1, 1, 1});
    return canvas.ToPicture();
}

// A pylon at each end: a dark post with a bright cap.
platform::Picture PylonFrame(bool glow)
{
    ProceduralCanvas canvas(40, 40);
    if (glow)
    {
        canvas.Glow([](float x, float y) {
            const float d = std::hypot(x - 20.0f, y - 20.0f) / 19.0f;
            return d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
        }, CanvasColor{0.45f, 0.85f, 1.0f, 1});
        return canvas.ToPicture();
    }
    canvas.Fill(ProceduralCanvas::Circle(20, 20, 11), CanvasColor{0.18f, 0.22f, 0.3f, 1});
    canvas.Fill(ProceduralCanvas::Ring(20, 20, 10, 1.5f), CanvasColor{0.55f, 0.9f, 1.0f, 1});
    canvas.Fill(ProceduralCanvas::Circle(20, 20, 4), CanvasColor{1, 1, 1, 1});
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildMapBarriers(std::vector<Record>& records)
{
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    if (!MakeSheet(kFenceSheet, "Energy fence", {FenceFrame(false)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kFenceGlowSheet, "Energy fence glow", {FenceFrame(true)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kPylonSheet, "Fence pylon", {PylonFrame(false)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kPylonGlowSheet, "Fence pylon glow", {PylonFrame(true)}, false, 0, 0, 0, 0, 0, records))
        return false;

    {
        using namespace MapBarrierLayout;
        MapBarrierPropertiesResource r;
        MakeDefaultMapBarrierRecord(&r);
        r.baseMiddleFlag = 1, r.baseMiddleID = kFenceSheet;
        r.overlayMiddleFlag = 1, r.overlayMiddleID = kFenceGlowSheet;
        r.baseEndFlag = 1, r.baseEndID = kPylonSheet;
        r.overlayEndFlag = 1, r.overlayEndID = kPylonGlowSheet;
        r.baseMiddleAdditiveFlag = 1;
        r.weaponImpactExplosionFlag = 1, r.weaponImpactExplosionID = kSmallBurst;
        r.craftImpactExplosionFlag = 1, r.craftImpactExplosionID = kSmallBurst;
        r.craftImpactSoundFlag = 1, r.craftImpactSoundID = kExplosionCategory;
        r.blocksShipFlag = r.blocksEnemyCraftFlag = r.blocksProjectilesFlag = 1;
        // It stops and throws back; it does not hurt.
        r.damageFlag = 0, r.damage = 2.0f;
        r.shipPushFlag = 1, r.shipPushPercent = 50.0f;
        r.enemyPushFlag = 1, r.enemyPushPercent = 20.0f;
        // The bar stays bright; its glow breathes against the pylons' glow.
        r.firstPulseMaximum = 100, r.firstPulseMinimum = 70, r.firstPulseCycles = 0.5f;
        r.secondPulseMaximum = 100, r.secondPulseMinimum = 25, r.secondPulseCycles = 1.0f;
        r.secondPulseStartPhase = 25;
        std::vector<uint8_t> bytes(sizeof(r));
        RecordLayout::Write(r, kFields, swap, bytes.data());
        records.push_back({kType, kFenceKind, "Energy fence", std::move(bytes)});
    }

    // The first level's layer, written as the map set-up reads it.
    using namespace MapBarrierLayerRecord;
    const uint32_t count = static_cast<uint32_t>(std::size(kFirstMapFences));
    std::vector<uint8_t> bytes(kRecordsOffset + count * sizeof(Placement), 0);
    VersionedRecordHeader::Make(FourCharCode("LYRM")).Write(bytes.data(), swap);
    Header header{};
    header.count = count;
    header.minX = header.minY = 1000000000;
    header.maxX = header.maxY = -1000000000;
    for (const Stretch& s : kFirstMapFences)
    {
        header.minX = std::min({header.minX, int32_t(s.x1), int32_t(s.x2)});
        header.maxX = std::max({header.maxX, int32_t(s.x1), int32_t(s.x2)});
        header.minY = std::min({header.minY, int32_t(s.y1), int32_t(s.y2)});
        header.maxY = std::max({header.maxY, int32_t(s.y1), int32_t(s.y2)});
    }
    header.tags[0] = FourCharCode("AIRB");
    header.tags[1] = FourCharCode("DATA");
    RecordLayout::Write(header, HeaderLayout::kFields, swap, bytes.data() + kHeaderOffset);
    for (uint32_t i = 0; i < count; i++)
    {
        Placement p{};
        p.kindID = kFenceKind;
        p.x1 = kFirstMapFences[i].x1, p.y1 = kFirstMapFences[i].y1;
        p.x2 = kFirstMapFences[i].x2, p.y2 = kFirstMapFences[i].y2;
        RecordLayout::Write(p, PlacementLayout::kFields, swap, bytes.data() + kRecordsOffset + i * sizeof(Placement));
    }
    const uint32_t layerID = 110000 + 0;
    records.push_back({FourCharCode("LYRM"), layerID, "Map barrier layer: Index 0", std::move(bytes)});
    return true;
}
