// The demo scenario's ground units: three 'EGND' kinds, their sheets, and
// the ground unit layers ('LYRG') of the three demo maps:
//   1000 Crawler   - a slow tank on a rounded-rectangle patrol whose top,
//                    with the light gun turret on it, follows the player;
//                    it smokes once it is hurt;
//   1001 Hauler    - a supply truck circling an ellipse that leaves a shield
//                    cell behind when it burns;
//   1002 Skyguard  - a standing flak site that bursts flak at where the player
//                    flies and sweeps a searchlight toward the player.
// All three fall to a short burst of the Kestrel's gun; the flak stings (one
// point a second) rather than kills.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "DataBuilder.h"
#include "GroundUnitLayer.h"
#include "GroundUnitPropertiesResource.h"
#include "MFile.h"
#include "ProceduralCanvas.h"
#include "VersionedRecordHeader.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr uint32_t kCrawlerBody = 23400, kCrawlerTop = 23401, kCrawlerWreck = 23402, kCrawlerTopWreck = 23403;
constexpr uint32_t kHaulerBody = 23404, kHaulerWreck = 23405;
constexpr uint32_t kSkyguardBase = 23406, kSkyguardTop = 23407, kSkyguardWreck = 23408, kSearchlightBeam = 23409;

// Records of the demo scenario the kinds name (EffectKinds, the particle
// kinds, the sound categories, GoodyPlans).
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001;
constexpr uint32_t kSmokePuff = 1001;
constexpr uint32_t kExplosionCategory = 1001;
constexpr uint32_t kShieldGoody = 1000;
constexpr uint32_t kLightGunTurret = 1000; // TurretPlans

constexpr uint32_t kCrawler = 1000, kHauler = 1001, kSkyguard = 1002;

const CanvasColor kOlive{0.36f, 0.40f, 0.22f, 1}, kSand{0.70f, 0.62f, 0.40f, 1}, kGrey{0.42f, 0.44f, 0.46f, 1};
const CanvasColor kDark{0.14f, 0.14f, 0.13f, 1}, kBurnt{0.20f, 0.17f, 0.15f, 1}, kEmber{0.85f, 0.35f, 0.10f, 1};

// A tracked hull from above, nose up the picture (small y).
platform::Picture CrawlerHull(bool wreck)
{
    ProceduralCanvas canvas(48, 64);
    const CanvasColor body = wreck ? kBurnt : kOlive;
    canvas.Fill(ProceduralCanvas::Box(9, 32, 6, 28, 2), kDark);
    canvas.Fill(ProceduralCanvas::Box(39, 32, 6, 28, 2), kDark);
    canvas.Fill(ProceduralCanvas::Box(24, 32, 14, 26, 3), body);
    canvas.Fill(ProceduralCanvas::Box(24, 10, 10, 3, 1), wreck ? kDark : CanvasColor{0.5f, 0.55f, 0.3f, 1});
    if (wreck)
        canvas.Fill(ProceduralCanvas::Circle(20, 36, 5), kEmber);
    return canvas.ToPicture();
}

// The rotating top: a dome with a barrel up the picture.
platform::Picture CrawlerTop(bool wreck)
{
    ProceduralCanvas canvas(32, 48);
    canvas.Fill(ProceduralCanvas::Box(16, 10, 2, 10), wreck ? kDark : kGrey);
    canvas.Fill(ProceduralCanvas::Circle(16, 26, 10), wreck ? kBurnt : CanvasColor{0.46f, 0.50f, 0.27f, 1});
    canvas.Fill(ProceduralCanvas::Circle(16, 26, 3), kDark);
    return canvas.ToPicture();
}

platform::Picture HaulerBody(bool wreck)
{
    ProceduralCanvas canvas(32, 56);
    canvas.Fill(ProceduralCanvas::Box(16, 36, 12, 18, 2), wreck ? kBurnt : kSand);
    canvas.Fill(ProceduralCanvas::Box(16, 10, 11, 8, 3), wreck ? kDark : CanvasColor{0.55f, 0.2f, 0.15f, 1});
    canvas.Fill(ProceduralCanvas::Box(16, 8, 8, 3, 1), wreck ? kDark : CanvasColor{0.6f, 0.8f, 0.9f, 1});
    if (wreck)
        canvas.Fill(ProceduralCanvas::Circle(16, 36, 6), kEmber);
    return canvas.ToPicture();
}

// A sandbagged octagon.
platform::Picture SkyguardBase(bool wreck)
{
    ProceduralCanvas canvas(64, 64);
    std::vector<float> points;
    for (int k = 0; k < 8; k++)
    {
        const double a = (k + 0.5) * kPi / 4.0;
        points.push_back(static_cast<float>(32 + 29 * std::cos(a)));
        points.push_back(static_cast<float>(32 + 29 * std::sin(a)));
    }
    canvas.Fill(ProceduralCanvas::Polygon(points), wreck ? kBurnt : kSand);
    canvas.Fill(ProceduralCanvas::Circle(32, 32, 20), wreck ? kDark : kGrey);
    if (wreck)
        canvas.Fill(ProceduralCanvas::Circle(28, 34, 7), kEmber);
    return canvas.ToPicture();
}

// Twin barrels on a turntable.
platform::Picture SkyguardTop()
{
    ProceduralCanvas canvas(40, 48);
    canvas.Fill(ProceduralCanvas::Box(14, 12, 2, 12), kDark);
    canvas.Fill(ProceduralCanvas::Box(26, 12, 2, 12), kDark);
    canvas.Fill(ProceduralCanvas::Circle(20, 30, 12), CanvasColor{0.35f, 0.38f, 0.42f, 1});
    canvas.Fill(ProceduralCanvas::Circle(20, 30, 4), CanvasColor{0.9f, 0.75f, 0.2f, 1});
    return canvas.ToPicture();
}

// The beam: a soft cone from its foot (the bottom of the picture) widening upward.
platform::Picture SearchlightBeam()
{
    ProceduralCanvas canvas(48, 128);
    canvas.Glow([](float x, float y) {
        const float along = 1.0f - y / 128.0f; // 0 at the top, 1 at the foot
        const float halfWidth = 4.0f + 20.0f * (1.0f - along);
        const float d = std::fabs(x - 24.0f) / halfWidth;
        return d >= 1.0f ? 0.0f : (1.0f - d * d) * (0.4f + 0.6f * along);
    }, CanvasColor{1.0f, 0.95f, 0.75f, 1});
    return canvas.ToPicture();
}

GroundUnitPropertiesResource CrawlerRecord()
{
    GroundUnitPropertiesResource r;
    MakeDefaultGroundUnitRecord(&r);
    r.bodyImageFlag = 1, r.bodyImageID = kCrawlerBody;
    r.topImageFlag = 1, r.topImageID = kCrawlerTop;
    r.bodyWreckImageFlag = 1, r.bodyWreckImageID = kCrawlerWreck;
    r.topWreckImageFlag = 1, r.topWreckImageID = kCrawlerTopWreck;
    r.impactExplosionFlag = 1, r.impactExplosionID = kSmallBurst;
    r.deathExplosionFlag = 1, r.deathExplosionID = kAircraftExplosion;
    r.deathSoundFlag = 1, r.deathSoundID = kExplosionCategory;
    r.damageStageFlag[0] = 1, r.damageStageParticleID[0] = kSmokePuff, r.damageStageY[0] = -12;
    r.damageStageFlag[1] = 1, r.damageStageParticleID[1] = kSmokePuff, r.damageStageX[1] = 6, r.damageStageY[1] = 4;
    r.smokeRate = 6;
    r.hitPointsMinimum = 2, r.hitPointsMaximum = 3;
    r.collisionCircleCount = 2;
    r.circleFlag[0] = 1, r.circleY[0] = 10, r.circleRadius[0] = 20;
    r.circleFlag[1] = 1, r.circleY[1] = -12, r.circleRadius[1] = 20;
    r.awarenessDistance = 600;
    r.destructionScore = 150, r.destructionScorePerLevel = 15;
    r.topMode = 6, r.topTurningSpeed = 90, r.topTurningAcceleration = 180;
    r.pathType = 8, r.speed = 40;
    r.topY = -4;
    // One light gun on the top, which follows the player.
    r.turretFlag[0] = 1, r.turretID[0] = kLightGunTurret, r.turretY[0] = 2, r.turretOnBody[0] = 0;
    r.deathDistortion = 1;
    std::snprintf(r.text1, sizeof r.text1, "%s", "Crawler");
    std::snprintf(r.text2, sizeof r.text2, "%s", "Light tank");
    return r;
}

GroundUnitPropertiesResource HaulerRecord()
{
    GroundUnitPropertiesResource r;
    MakeDefaultGroundUnitRecord(&r);
    r.bodyImageFlag = 1, r.bodyImageID = kHaulerBody;
    r.bodyWreckImageFlag = 1, r.bodyWreckImageID = kHaulerWreck;
    r.impactExplosionFlag = 1, r.impactExplosionID = kSmallBurst;
    r.deathExplosionFlag = 1, r.deathExplosionID = kSmallBurst;
    r.deathSoundFlag = 1, r.deathSoundID = kExplosionCategory;
    r.damageStageFlag[0] = 1, r.damageStageParticleID[0] = kSmokePuff, r.damageStageY[0] = 8;
    r.smokeRate = 5;
    r.hitPointsMinimum = 1, r.hitPointsMaximum = 2;
    r.collisionCircleCount = 1;
    r.circleFlag[0] = 1, r.circleY[0] = 0, r.circleRadius[0] = 22;
    r.destructionScore = 100, r.destructionScorePerLevel = 10;
    r.pathType = 4, r.speed = 60;
    r.goodyDropFlag = 1;
    r.goodyFlag[0] = 1, r.goodyID[0] = kShieldGoody, r.goodyMinimum[0] = 1, r.goodyMaximum[0] = 1;
    std::snprintf(r.text1, sizeof r.text1, "%s", "Hauler");
    std::snprintf(r.text2, sizeof r.text2, "%s", "Supply truck");
    return r;
}

GroundUnitPropertiesResource SkyguardRecord()
{
    GroundUnitPropertiesResource r;
    MakeDefaultGroundUnitRecord(&r);
    r.bodyImageFlag = 1, r.bodyImageID = kSkyguardBase;
    r.topImageFlag = 1, r.topImageID = kSkyguardTop;
    r.bodyWreckImageFlag = 1, r.bodyWreckImageID = kSkyguardWreck;
    r.impactExplosionFlag = 1, r.impactExplosionID = kSmallBurst;
    r.deathExplosionFlag = 1, r.deathExplosionID = kAircraftExplosion;
    r.deathSoundFlag = 1, r.deathSoundID = kExplosionCategory;
    r.damageStageFlag[0] = 1, r.damageStageParticleID[0] = kSmokePuff;
    r.smokeRate = 4;
    r.hitPointsMinimum = 3, r.hitPointsMaximum = 4;
    r.collisionCircleCount = 1;
    r.circleFlag[0] = 1, r.circleRadius[0] = 28;
    r.destructionScore = 200, r.destructionScorePerLevel = 20;
    r.topMode = 6, r.topTurningSpeed = 120, r.topTurningAcceleration = 240;
    r.pathType = 1, r.speed = 0;
    // Flak bursts as dark puffs of smoke.
    r.flakFlag = 1, r.flakParticleID = kSmokePuff, r.flakParticleRate = 20;
    r.flakRadius = 48, r.flakTimeMinimum = 0.6f, r.flakTimeMaximum = 1.2f, r.flakDamage = 1;
    r.flakSoundID = kExplosionCategory;
    r.flakPauseMinimum = 1.5f, r.flakPauseMaximum = 3;
    r.reachMinimum = 150, r.reachMaximum = 300;
    r.flakAimMode = 2, r.flakRange = 500;
    r.searchlightFlag = 1, r.searchlightImageID = kSearchlightBeam, r.searchlightIntensity = 0.45f;
    r.sweepMinimum = 20, r.sweepMaximum = 60, r.sweepTimeMinimum = 1, r.sweepTimeMaximum = 2;
    r.searchlightRange = 700;
    std::snprintf(r.text1, sizeof r.text1, "%s", "Skyguard");
    std::snprintf(r.text2, sizeof r.text2, "%s", "Flak site");
    return r;
}

// One placement of a demo map: a kind at a point, its bearing and its path
// (direction, length along it, width across it), in map units and radians.
struct Placed
{
    uint32_t kind;
    float x, y, bearing, angle, length, width;
};

// The maps are about 2176 x 3840; the units stand up the map where the fight
// is, off the low band where the flight starts and the warp opens. The first
// level has none: a pilot learning to fly meets the ground units from the
// second map on, trucks and tanks first, flak where the fight is hardest.
const std::vector<Placed> kMapUnits[3] = {
    {},
    {{kCrawler, 700, 1700, 0, static_cast<float>(kPi / 2), 360, 260},
     {kCrawler, 1500, 2300, 0, 0, 420, 300},
     {kHauler, 1100, 1300, 0, static_cast<float>(kPi / 4), 600, 360},
     {kSkyguard, 900, 2800, 0, 0, 0, 0}},
    {{kCrawler, 1000, 1600, 0, 0, 400, 300},
     {kSkyguard, 600, 2400, 0, 0, 0, 0},
     {kSkyguard, 1600, 2900, 0, 0, 0, 0}},
};

std::vector<uint8_t> LayerBytes(const std::vector<Placed>& units, bool swap)
{
    using namespace GroundUnitLayerRecord;
    const uint32_t count = static_cast<uint32_t>(units.size());
    std::vector<uint8_t> bytes(kRecordsOffset + count * sizeof(Placement), 0);
    Header header{};
    const VersionedRecordHeader stamp = VersionedRecordHeader::Make(kType);
    std::memcpy(header.versionWords, &stamp, sizeof stamp);
    header.count = count;
    header.minX = header.minY = 1000000000;
    header.maxX = header.maxY = -1000000000;
    for (const Placed& p : units)
    {
        header.minX = std::min(header.minX, int32_t(p.x));
        header.maxX = std::max(header.maxX, int32_t(p.x));
        header.minY = std::min(header.minY, int32_t(p.y));
        header.maxY = std::max(header.maxY, int32_t(p.y));
    }
    header.tags[0] = FourCharCode("GRND");
    header.tags[1] = FourCharCode("DATA");
    RecordLayout::Write(header, HeaderLayout::kFields, swap, bytes.data());
    for (uint32_t i = 0; i < count; i++)
    {
        const Placed& u = units[i];
        Placement p{};
        p.kind = u.kind;
        p.x = u.x, p.y = u.y, p.bearing = u.bearing, p.angle = u.angle, p.length = u.length, p.height = u.width;
        RecordLayout::Write(p, PlacementLayout::kFields, swap, bytes.data() + kRecordsOffset + i * sizeof(Placement));
    }
    return bytes;
}

} // namespace

bool DataBuilder::BuildGroundUnits(std::vector<Record>& records)
{
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    if (!MakeSheet(kCrawlerBody, "Crawler hull", {CrawlerHull(false)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kCrawlerTop, "Crawler top", {CrawlerTop(false)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kCrawlerWreck, "Crawler wreck", {CrawlerHull(true)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kCrawlerTopWreck, "Crawler top wreck", {CrawlerTop(true)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kHaulerBody, "Hauler", {HaulerBody(false)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kHaulerWreck, "Hauler wreck", {HaulerBody(true)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kSkyguardBase, "Skyguard base", {SkyguardBase(false)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kSkyguardTop, "Skyguard top", {SkyguardTop()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kSkyguardWreck, "Skyguard wreck", {SkyguardBase(true)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kSearchlightBeam, "Searchlight beam", {SearchlightBeam()}, false, 0, 0, 0, 0, 0, records))
        return false;

    const std::pair<uint32_t, GroundUnitPropertiesResource> kinds[] = {
        {kCrawler, CrawlerRecord()}, {kHauler, HaulerRecord()}, {kSkyguard, SkyguardRecord()}};
    for (const auto& [id, record] : kinds)
    {
        std::vector<uint8_t> bytes(sizeof(record));
        RecordLayout::Write(record, GroundUnitLayout::kFields, swap, bytes.data());
        records.push_back({GroundUnitLayout::kType, id, record.text1, std::move(bytes)});
    }

    for (uint32_t map = 0; map < 3; map++)
    {
        char description[40];
        std::snprintf(description, sizeof description, "Ground unit layer: Index %u", map);
        records.push_back({GroundUnitLayerRecord::kType, 60000 + map, description, LayerBytes(kMapUnits[map], swap)});
    }
    return true;
}
