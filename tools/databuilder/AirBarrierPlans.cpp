// The demo scenario's air barriers: two 'EBAR' kinds and the air barrier
// layers of the second and third levels' maps that place them up the map
// where the fight is, off the pilot's straight line to the warp:
//   1000 Picket Line  - a slowly turning line of three beam segments between
//                       two posts, a sensor dish on its hub that follows the
//                       player with a light gun turret on it; it smokes when
//                       hurt, losing the turret, and drops bonus points;
//   1001 Drift Gate   - a glowing two-segment gate that drifts and turns,
//                       bouncing off the map's edges.
// Both fall to a few seconds of the gun on the beam or the hub, and both push
// the ship back with a spark rather than hurt it much.
#include <cmath>
#include <utility>

#include "AirBarrierLayer.h"
#include "AirBarrierPropertiesResource.h"
#include "DataBuilder.h"
#include "MFile.h"
#include "MapBarrierLayer.h"
#include "ProceduralCanvas.h"
#include "VersionedRecordHeader.h"

namespace {

// Named apart from the builder's own sheet constants, which a member function sees first.
constexpr uint32_t kPicketHubSheet = 23600, kPicketDishSheet = 23601, kPicketBeamSheet = 23602, kPicketPostSheet = 23603;
constexpr uint32_t kGateBeamSheet = 23604, kGatePostSheet = 23605, kGateHubSheet = 23606;
// Records of the demo scenario the kinds name (EffectKinds, the particle
// kinds, the sound categories, GoodyPlans).
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001;
constexpr uint32_t kSmokePuff = 1001;
constexpr uint32_t kExplosionCategory = 1001;
constexpr uint32_t kBonusPointsGoody = 1004;
constexpr uint32_t kLightGunTurret = 1000; // TurretPlans.cpp
constexpr uint32_t kPicketLine = 1000, kDriftGate = 1001;

// Where the layers put them (the first level's map has none): map index,
// kind, position, heading in radians.
struct Placing
{
    uint32_t map, kind;
    float x, y, angle;
};
const Placing kPlacings[] = {
    {1, kPicketLine, 500.0f, 2100.0f, 0.4f},
    {1, kPicketLine, 1600.0f, 2700.0f, 1.9f},
    {2, kPicketLine, 600.0f, 2300.0f, 2.6f},
    {2, kDriftGate, 1500.0f, 2900.0f, 0.9f},
};

// A beam segment runs along the barrier: top to bottom of its frame.
platform::Picture BeamFrame(CanvasColor colour)
{
    ProceduralCanvas canvas(32, 64);
    canvas.Glow([](float x, float) {
        const float d = std::fabs(x - 16.0f) / 11.0f;
        return d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
    }, colour);
    canvas.Fill(ProceduralCanvas::Box(16, 32, 1.5f, 32), CanvasColor{1, 1, 1, 1});
    return canvas.ToPicture();
}

platform::Picture PostFrame(CanvasColor light)
{
    ProceduralCanvas canvas(36, 36);
    canvas.Fill(ProceduralCanvas::Box(18, 18, 13, 13, 4), CanvasColor{0.25f, 0.27f, 0.3f, 1});
    canvas.Fill(ProceduralCanvas::Box(18, 18, 9, 9, 3), CanvasColor{0.4f, 0.42f, 0.46f, 1});
    canvas.Fill(ProceduralCanvas::Circle(18, 18, 5), light);
    return canvas.ToPicture();
}

platform::Picture HubFrame(CanvasColor body, CanvasColor light)
{
    ProceduralCanvas canvas(48, 48);
    canvas.Fill(ProceduralCanvas::Circle(24, 24, 20), CanvasColor{0.2f, 0.22f, 0.25f, 1});
    canvas.Fill(ProceduralCanvas::Circle(24, 24, 17), body);
    canvas.Fill(ProceduralCanvas::Ring(24, 24, 11, 1.5f), light);
    canvas.Fill(ProceduralCanvas::Box(24, 8, 3, 5), light);
    return canvas.ToPicture();
}

// The dish looks along its heading: its mouth at the top of the frame.
platform::Picture DishFrame()
{
    ProceduralCanvas canvas(24, 24);
    canvas.Fill(ProceduralCanvas::Subtract(ProceduralCanvas::Circle(12, 14, 9), ProceduralCanvas::Circle(12, 8, 7)),
                CanvasColor{0.8f, 0.82f, 0.85f, 1});
    canvas.Fill(ProceduralCanvas::Segment(12, 14, 12, 4, 1.2f), CanvasColor{0.9f, 0.3f, 0.2f, 1});
    return canvas.ToPicture();
}

void Picket(AirBarrierPropertiesResource& r)
{
    r.bodyImageFlag = 1, r.bodyImageID = kPicketHubSheet;
    r.topImageFlag = 1, r.topImageID = kPicketDishSheet;
    r.segmentImageFlag = 1, r.segmentImageID = kPicketBeamSheet;
    r.frontPostImageFlag = 1, r.frontPostImageID = kPicketPostSheet;
    r.rearPostImageFlag = 1, r.rearPostImageID = kPicketPostSheet;
    r.segmentCount = 3;
    r.circleCount = 1, r.circleFlags[0] = 1, r.circleRadius[0] = 20.0f;
    r.circlesDamageable = r.beamDamageable = 1;
    r.hitPointsMinimum = 3.0f, r.hitPointsMaximum = 4.0f;
    r.topMode = 6, r.topTurningSpeed = 120.0f, r.topTurningAcceleration = 240.0f;
    r.spinFlag = 1, r.spinRateMinimum = 6.0f, r.spinRateMaximum = 10.0f, r.randomSpinDirection = 1;
    r.turretFlags[0] = 1, r.turretIDs[0] = kLightGunTurret, r.turretOnBody[0] = 0;
    r.damageStageFlags[0] = 1, r.smokeParticleIDs[0] = kSmokePuff;
    r.goodyFlag = 1, r.goodySlotFlags[0] = 1, r.goodyIDs[0] = kBonusPointsGoody;
    r.goodyCountMinimum[0] = r.goodyCountMaximum[0] = 1;
    r.score = 150, r.scorePerLevel = 25;
}

void Gate(AirBarrierPropertiesResource& r)
{
    r.bodyImageFlag = 1, r.bodyImageID = kGateHubSheet;
    r.segmentImageFlag = 1, r.segmentImageID = kGateBeamSheet;
    r.frontPostImageFlag = 1, r.frontPostImageID = kGatePostSheet;
    r.rearPostImageFlag = 1, r.rearPostImageID = kGatePostSheet;
    r.segmentCount = 2;
    r.beamGlowFlag = 1;
    r.circleCount = 1, r.circleFlags[0] = 1, r.circleRadius[0] = 20.0f;
    r.circlesDamageable = r.beamDamageable = 1;
    r.hitPointsMinimum = 4.0f, r.hitPointsMaximum = 5.0f;
    r.driftFlag = 1, r.driftSpeedMinimum = 15.0f, r.driftSpeedMaximum = 25.0f;
    r.spinFlag = 1, r.spinRateMinimum = 12.0f, r.spinRateMaximum = 18.0f, r.randomSpinDirection = 1;
    r.score = 200, r.scorePerLevel = 25;
}

} // namespace

bool DataBuilder::BuildAirBarriers(std::vector<Record>& records)
{
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    const CanvasColor amber{1.0f, 0.6f, 0.15f, 1}, azure{0.35f, 0.5f, 1.0f, 1};
    if (!MakeSheet(kPicketHubSheet, "Picket hub", {HubFrame({0.45f, 0.4f, 0.32f, 1}, amber)}, false, 0, 0, 0, 0, 0,
                   records) ||
        !MakeSheet(kPicketDishSheet, "Picket dish", {DishFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kPicketBeamSheet, "Picket beam", {BeamFrame(amber)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kPicketPostSheet, "Picket post", {PostFrame(amber)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kGateBeamSheet, "Gate beam", {BeamFrame(azure)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kGatePostSheet, "Gate post", {PostFrame(azure)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kGateHubSheet, "Gate hub", {HubFrame({0.3f, 0.28f, 0.4f, 1}, azure)}, false, 0, 0, 0, 0, 0,
                   records))
        return false;

    using namespace AirBarrierLayout;
    for (auto [id, name, shape] : {std::tuple{kPicketLine, "Picket Line", &Picket},
                                   std::tuple{kDriftGate, "Drift Gate", &Gate}})
    {
        AirBarrierPropertiesResource r;
        MakeDefaultAirBarrierRecord(&r);
        shape(r);
        r.impactExplosion = {1, kSmallBurst, kNone};
        r.deathExplosion = {1, kAircraftExplosion, kNone};
        r.impactSound = {1, kExplosionCategory, kNone};
        r.deathSound = {1, kExplosionCategory, kNone};
        // Touching the beam throws the ship back and scratches it.
        r.shipDamageFlag = 1, r.shipDamage = 0.5f;
        r.pushFlag = 1, r.pushStrength = 200.0f;
        std::vector<uint8_t> bytes(sizeof(r));
        RecordLayout::Write(r, kFields, swap, bytes.data());
        records.push_back({kType, id, name, std::move(bytes)});
    }

    // Each map's layer, written as the map set-up reads it.
    using namespace MapBarrierLayerRecord;
    for (uint32_t map : {1u, 2u})
    {
        std::vector<AirBarrierLayerRecord::Placement> placements;
        Header header{};
        header.minX = header.minY = 1000000000;
        header.maxX = header.maxY = -1000000000;
        for (const Placing& p : kPlacings)
        {
            if (p.map != map)
                continue;
            AirBarrierLayerRecord::Placement placement{};
            placement.kindID = p.kind;
            placement.x = p.x, placement.y = p.y, placement.angle = p.angle;
            placements.push_back(placement);
            header.minX = std::min(header.minX, int32_t(p.x));
            header.maxX = std::max(header.maxX, int32_t(p.x));
            header.minY = std::min(header.minY, int32_t(p.y));
            header.maxY = std::max(header.maxY, int32_t(p.y));
        }
        header.count = static_cast<uint32_t>(placements.size());
        header.tags[0] = FourCharCode("AIRB");
        header.tags[1] = FourCharCode("DATA");
        std::vector<uint8_t> bytes(kRecordsOffset + placements.size() * sizeof(AirBarrierLayerRecord::Placement), 0);
        VersionedRecordHeader::Make(FourCharCode("LYRR")).Write(bytes.data(), swap);
        RecordLayout::Write(header, HeaderLayout::kFields, swap, bytes.data() + kHeaderOffset);
        for (size_t i = 0; i < placements.size(); i++)
            RecordLayout::Write(placements[i], AirBarrierLayerRecord::PlacementLayout::kFields, swap,
                                bytes.data() + kRecordsOffset + i * sizeof(AirBarrierLayerRecord::Placement));
        const std::string description = "Air barrier layer: Index " + std::to_string(map);
        records.push_back({FourCharCode("LYRR"), 70000 + map, description, std::move(bytes)});
    }
    return true;
}
