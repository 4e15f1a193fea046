// The demo scenario's carrier: one 'CARR' design, a long grey deck with a
// painted runway and an island to starboard, two twin flak turrets
// (TurretPlans.cpp) at bow and stern, five collision circles along the hull,
// small bursts and scorch marks where it is hit, smoke as it weakens, guide
// lights along its landing approaches, and a large explosion at each circle
// when it sinks. The hull is drawn from above with the bow at the top of the frame,
// one pixel to a map unit.
#include <algorithm>
#include <cmath>

#include "CarrierPropertiesResource.h"
#include "DataBuilder.h"
#include "MFile.h"
#include "ProceduralCanvas.h"

namespace {

constexpr uint32_t kHullSheet = 24800, kScorchSheet = 24801, kGuideLightSheet = 24802;
constexpr uint32_t kFlakTurret = 1001;                        // TurretPlans.cpp
constexpr uint32_t kAircraftExplosion = 1000, kSmallBurst = 1001; // explosion kinds (EffectKinds)
constexpr uint32_t kSmokePuff = 1001;                         // particle kinds
constexpr uint32_t kExplosionCategory = 1001;                 // sound categories
constexpr float kLength = 240, kBeam = 72;

platform::Picture HullFrame()
{
    ProceduralCanvas canvas(static_cast<uint32_t>(kBeam) + 8, static_cast<uint32_t>(kLength) + 8);
    const float cx = (kBeam + 8) / 2, top = 4, bottom = kLength + 4;
    // The hull: a pointed bow and a square stern.
    canvas.Fill(ProceduralCanvas::Polygon({cx, top, cx + kBeam / 2, top + 50, cx + kBeam / 2, bottom, cx - kBeam / 2,
                                           bottom, cx - kBeam / 2, top + 50}),
                CanvasColor{0.30f, 0.32f, 0.35f, 1});
    canvas.Fill(ProceduralCanvas::Polygon({cx, top + 6, cx + kBeam / 2 - 4, top + 54, cx + kBeam / 2 - 4, bottom - 4,
                                           cx - kBeam / 2 + 4, bottom - 4, cx - kBeam / 2 + 4, top + 54}),
                CanvasColor{0.42f, 0.44f, 0.46f, 1});
    // The runway: edge lines and a dashed centre line.
    const CanvasColor paint{0.92f, 0.9f, 0.8f, 1};
    for (float side : {-14.0f, 14.0f})
        canvas.Fill(ProceduralCanvas::Segment(cx - 8 + side, top + 70, cx - 8 + side, bottom - 20, 0.8f), paint);
    for (float y = top + 76; y < bottom - 24; y += 16)
        canvas.Fill(ProceduralCanvas::Segment(cx - 8, y, cx - 8, y + 8, 0.7f), paint);
    // The island to starboard.
    canvas.Fill(ProceduralCanvas::Box(cx + 24, top + 140, 6, 22, 2), CanvasColor{0.24f, 0.25f, 0.27f, 1});
    canvas.Fill(ProceduralCanvas::Circle(cx + 24, top + 128, 3), CanvasColor{0.7f, 0.2f, 0.15f, 1});
    return canvas.ToPicture();
}

// A scorch mark where the deck was hit: a sooty blot with a burnt rim.
platform::Picture ScorchFrame()
{
    ProceduralCanvas canvas(24, 24);
    canvas.Glow([](float x, float y) { return 1.0f - std::min(1.0f, std::hypot(x - 12, y - 12) / 11.0f); },
                CanvasColor{0.05f, 0.04f, 0.03f, 0.9f});
    canvas.Fill(ProceduralCanvas::Ring(12, 12, 6, 1.2f), CanvasColor{0.35f, 0.18f, 0.08f, 0.8f});
    return canvas.ToPicture();
}

// A runway guide light: a small bright point in a soft halo, drawn additively.
platform::Picture GuideLightFrame()
{
    ProceduralCanvas canvas(24, 24);
    canvas.Glow([](float x, float y) {
        const float d = std::min(1.0f, std::hypot(x - 12, y - 12) / 11.5f);
        return d < 0.25f ? 1.0f : (1.0f - d) * (1.0f - d) / 0.5625f;
    }, CanvasColor{1.0f, 0.9f, 0.55f, 1});
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildCarriers(std::vector<Record>& records)
{
    using namespace CarrierLayout;
    if (!MakeSheet(kHullSheet, "Carrier hull", {HullFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kScorchSheet, "Carrier damage decal", {ScorchFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kGuideLightSheet, "Carrier guide light", {GuideLightFrame()}, false, 0, 0, 0, 0, 0, records))
        return false;
    CarrierPropertiesResource r;
    MakeDefaultCarrierRecord(&r);
    r.hullImageEnabled = 1, r.hullImageID = kHullSheet;
    r.damageDecalImageEnabled = 1, r.damageDecalImageID = kScorchSheet;
    // The lights along the approaches, lit while an aircraft comes in to land.
    r.guideLightImageEnabled = 1, r.guideLightImageID = kGuideLightSheet;
    r.impactExplosion = {1, kSmallBurst, kNone};
    r.deathExplosion = {1, kAircraftExplosion, kNone};
    // The flak turrets at bow and stern, on the centre line.
    const float turretY[] = {80, -96};
    for (uint32_t slot = 0; slot < 2; slot++)
    {
        r.turretEnabled[slot] = 1;
        r.turretID[slot] = kFlakTurret;
        r.turretY[slot] = turretY[slot];
        r.turretAngle[slot] = slot == 0 ? 0 : 180;
    }
    r.smokeEnabled[0] = 1, r.smokeParticleID[0] = kSmokePuff;
    r.smokeEmitterLimit = 6;
    r.hullHeight = 6;
    r.hitPointsMinimum = 60, r.hitPointsMaximum = 80, r.hitPointsPerDifficulty = 10;
    r.collisionCircleCount = 5;
    for (uint32_t i = 0; i < 5; i++)
    {
        r.collisionCircleEnabled[i] = 1;
        r.collisionCircleY[i] = 88.0f - 44.0f * static_cast<float>(i);
        r.collisionCircleRadius[i] = 34;
        r.collisionCircleExplodes[i] = 1;
    }
    r.runwayX = -8, r.runwayY = -10, r.runwayLength = 150;
    r.captureWidth = 40, r.approachLength = 96, r.captureAngle = 25;
    r.impactSound = {1, kExplosionCategory, kNone};
    r.deathSound = {1, kExplosionCategory, kNone};
    std::vector<uint8_t> bytes(sizeof(r));
    RecordLayout::Write(r, kFields, MFile::hostEndianness != MFile::kBigEndian, bytes.data());
    records.push_back({kType, kFirstID, "Escort carrier", std::move(bytes)});
    return true;
}
