// The demo scenario's tentacle: one 'TENT' kind, the armoured arm a ground
// boss or the snake boss carries. A socket at the boss, ten plated segments
// 18 units long that overlap a little at their joints, a clawed tip and the
// light gun turret (TurretPlans.cpp) riding on it. The root turns slowly, the
// tip briskly; joints bend at most 25 degrees at the root and 45 at the tip.
// It takes 30 hit points, smokes from its damaged segments and bursts
// segment by segment. Sprites are drawn from above with the arm's outer end
// at the top of the frame, one pixel to a map unit.
#include <cmath>

#include "DataBuilder.h"
#include "MFile.h"
#include "ProceduralCanvas.h"
#include "TentaclePropertiesResource.h"

namespace {

constexpr uint32_t kFirstSheet = 23300;
constexpr uint32_t kSocketSheet = kFirstSheet, kSegmentSheet = kFirstSheet + 1, kClawSheet = kFirstSheet + 2;
constexpr uint32_t kLightGunTurret = 1000;    // TurretPlans.cpp
constexpr uint32_t kSmallBurst = 1001;        // explosion kinds (EffectKinds)
constexpr uint32_t kSmokePuff = 1001;         // particle kinds
constexpr uint32_t kExplosionCategory = 1001; // sound categories

const CanvasColor kHide{0.38f, 0.22f, 0.34f, 1};

CanvasColor Shade(CanvasColor c, float by)
{
    return {c.red * by, c.green * by, c.blue * by, c.alpha};
}

// The socket at the boss: a dark ring around a lighter collar.
platform::Picture SocketFrame()
{
    ProceduralCanvas canvas(28, 28);
    canvas.Fill(ProceduralCanvas::Circle(14, 14, 13), CanvasColor{0.15f, 0.14f, 0.16f, 1});
    canvas.Fill(ProceduralCanvas::Circle(14, 14, 9), Shade(kHide, 0.8f));
    canvas.Fill(ProceduralCanvas::Ring(14, 14, 11, 1.2f), CanvasColor{0.45f, 0.45f, 0.48f, 1});
    return canvas.ToPicture();
}

// One segment: a plated oval, wider at its root end, with a ridge along it.
platform::Picture SegmentFrame()
{
    ProceduralCanvas canvas(16, 18);
    canvas.Fill(ProceduralCanvas::Box(8, 9, 6.5f, 8.5f, 5), Shade(kHide, 0.55f));
    canvas.Fill(ProceduralCanvas::Box(7.5f, 9, 5, 7.5f, 4), [](float x, float) {
        return Shade(kHide, 1.1f - 0.05f * std::fabs(x - 6.5f));
    });
    canvas.Fill(ProceduralCanvas::Segment(8, 3, 8, 15, 0.8f), Shade(kHide, 1.35f));
    return canvas.ToPicture();
}

// The tip: two hooked claws either side of the turret's seat.
platform::Picture ClawFrame()
{
    ProceduralCanvas canvas(24, 24);
    const CanvasColor bone{0.82f, 0.78f, 0.66f, 1};
    canvas.Fill(ProceduralCanvas::Circle(12, 14, 7), Shade(kHide, 0.7f));
    canvas.Fill(ProceduralCanvas::Polygon({5, 14, 3, 6, 6, 1, 8, 7, 9, 13}), bone);
    canvas.Fill(ProceduralCanvas::Polygon({19, 14, 21, 6, 18, 1, 16, 7, 15, 13}), bone);
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildTentacles(std::vector<Record>& records)
{
    using namespace TentacleLayout;
    if (!MakeSheet(kSocketSheet, "Tentacle socket", {SocketFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kSegmentSheet, "Tentacle segment", {SegmentFrame()}, true, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kClawSheet, "Tentacle claw", {ClawFrame()}, false, 0, 0, 0, 0, 0, records))
        return false;

    TentaclePropertiesResource r;
    MakeDefaultTentacleRecord(&r);
    r.rootImageFlag = 1, r.rootImageID = kSocketSheet;
    r.segmentImageFlag = 1, r.segmentImageID = kSegmentSheet;
    r.tipImageFlag = 1, r.tipImageID = kClawSheet;
    r.turretFlag = 1, r.turretID = kLightGunTurret;
    r.impactExplosionFlag = 1, r.impactExplosionID = kSmallBurst;
    r.deathExplosionFlag = 1, r.deathExplosionID = kSmallBurst;
    r.impactSoundFlag = 1, r.impactSoundID = kExplosionCategory;
    r.deathSoundFlag = 1, r.deathSoundID = kExplosionCategory;
    r.smokeFlag = 1, r.smokeParticleID = kSmokePuff, r.smokeRate = 4;
    r.turretY = 2;
    r.segmentCount = 10;
    r.startOverlap = 1, r.endOverlap = 1; // joints 16 apart
    r.slowZone = 2;
    r.rootTurningSpeed = 25, r.tipTurningSpeed = 70;
    r.rootTurningAcceleration = 40, r.tipTurningAcceleration = 140;
    r.bendLimitFlag = 1, r.rootBendLimit = 25, r.tipBendLimit = 45;
    r.firstSegmentAims = 1;
    r.hitPointFlag = 1, r.hitPoints = 30;
    r.shipCollisionFlag = 1;
    r.collisionRadius = 8;
    std::vector<uint8_t> bytes(sizeof(r));
    RecordLayout::Write(r, kFields, MFile::hostEndianness != MFile::kBigEndian, bytes.data());
    records.push_back({kType, kFirstID, "Armoured arm tentacle", std::move(bytes)});
    return true;
}
