// The demo scenario's teleporter: one 'TELE' kind, a blue portal ring with a
// spinning swirl inside it and a soft glow. Two of them stand on the second
// level (DataBuilder.cpp, BuildLevels) with the same number, and each sends
// the ship to the other; the one it comes out of shows a dim red ring until
// the ship has left it and three seconds have passed.
#include <cmath>

#include "DataBuilder.h"
#include "MFile.h"
#include "ProceduralCanvas.h"
#include "TeleporterPropertiesResource.h"

namespace {

constexpr uint32_t kFirstSheet = 22800;
constexpr uint32_t kRingSheet = kFirstSheet, kSwirlSheet = kFirstSheet + 1, kPortalGlowSheet = kFirstSheet + 2,
                   kDisarmedSheet = kFirstSheet + 3;
constexpr uint32_t kSpark = 1000; // particle kinds (EffectKinds)
constexpr float kTwoPi = 6.2831853f;

// The portal's rim: a bright ring with eight studs and a dark inner edge.
platform::Picture RingFrame()
{
    ProceduralCanvas canvas(96, 96);
    canvas.Fill(ProceduralCanvas::Ring(48, 48, 38, 7.0f), CanvasColor{0.05f, 0.10f, 0.30f, 1});
    canvas.Fill(ProceduralCanvas::Ring(48, 48, 38, 4.5f), [](float x, float y) {
        const float a = std::atan2(y - 48.0f, x - 48.0f);
        const float shade = 0.75f + 0.25f * std::cos(3.0f * a);
        return CanvasColor{0.35f * shade, 0.70f * shade, 1.0f * shade, 1};
    });
    for (int i = 0; i < 8; i++)
    {
        const float a = static_cast<float>(i) * kTwoPi / 8.0f;
        canvas.Fill(ProceduralCanvas::Circle(48 + 38 * std::cos(a), 48 + 38 * std::sin(a), 3.5f),
                    CanvasColor{0.9f, 0.97f, 1.0f, 1});
    }
    return canvas.ToPicture();
}

// The swirl inside the ring: three curved arms, drawn additively and spun.
platform::Picture SwirlFrame()
{
    ProceduralCanvas canvas(80, 80);
    canvas.Glow([](float x, float y) {
        const float dx = x - 40.0f, dy = y - 40.0f;
        const float r = std::hypot(dx, dy) / 36.0f;
        if (r >= 1.0f)
            return 0.0f;
        const float arms = 0.5f + 0.5f * std::cos(3.0f * std::atan2(dy, dx) + 7.0f * r);
        return (1.0f - r) * (0.35f + 0.65f * arms * arms);
    }, CanvasColor{0.45f, 0.85f, 1.0f, 1});
    return canvas.ToPicture();
}

platform::Picture GlowFrame()
{
    ProceduralCanvas canvas(128, 128);
    canvas.Glow([](float x, float y) {
        const float d = std::hypot(x - 64.0f, y - 64.0f) / 62.0f;
        return d >= 1.0f ? 0.0f : (1.0f - d) * (1.0f - d);
    }, CanvasColor{1, 1, 1, 1});
    return canvas.ToPicture();
}

// Closed: a dim red ring with a bar across it.
platform::Picture DisarmedFrame()
{
    ProceduralCanvas canvas(96, 96);
    const CanvasColor red{0.85f, 0.15f, 0.10f, 0.85f};
    canvas.Fill(ProceduralCanvas::Ring(48, 48, 30, 3.0f), red);
    canvas.Fill(ProceduralCanvas::Box(48, 48, 24, 3.5f, 2), red);
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildTeleporters(std::vector<Record>& records)
{
    using namespace TeleporterLayout;
    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    if (!MakeSheet(kRingSheet, "Portal ring", {RingFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kSwirlSheet, "Portal swirl", {SwirlFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kPortalGlowSheet, "Portal glow", {GlowFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kDisarmedSheet, "Portal closed", {DisarmedFrame()}, false, 0, 0, 0, 0, 0, records))
        return false;

    TeleporterPropertiesResource r;
    MakeDefaultTeleporterRecord(&r);
    r.bodyImageFlag = 1, r.bodyImageID = kRingSheet;
    r.secondImageFlag = 1, r.secondImageID = kSwirlSheet;
    r.secondAdditive = 1;
    r.secondBeneath = 1;
    r.secondScale = 100;
    r.glowImageFlag = 1, r.glowImageID = kPortalGlowSheet;
    r.glowRed = 0.35f, r.glowGreen = 0.65f, r.glowBlue = 1.0f;
    r.disarmedImageFlag = 1, r.disarmedImageID = kDisarmedSheet;
    r.bodySpins = 1, r.minimumBodySpin = 15, r.maximumBodySpin = 25;
    r.secondSpins = 1, r.minimumSecondSpin = 120, r.maximumSecondSpin = 160, r.secondSpinEitherWay = 1;
    r.wanders = 1;
    r.minimumSpeed = 8, r.maximumSpeed = 16;
    r.minimumTurnRate = 10, r.maximumTurnRate = 20;
    r.minimumHeadingChange = 20, r.maximumHeadingChange = 60;
    r.minimumStraightTime = 3, r.maximumStraightTime = 6;
    // The pair sends the ship from one to the other, and it flies on as it came.
    r.destinationMode = kTeleportNextOfNumber;
    r.keepHeading = 1;
    r.rearmDelayFlag = 1, r.rearmDelay = 3;
    r.collisionRadius = 40, r.captureRadius = 28;
    // A stray shot does not close the portal.
    r.damageable = 0;
    r.minimumHitPoints = r.maximumHitPoints = 100;
    r.emergenceParticleFlag = 1, r.emergenceParticleID = kSpark, r.emergenceParticleCount = 24;
    std::vector<uint8_t> bytes(sizeof(r));
    RecordLayout::Write(r, kFields, swap, bytes.data());
    records.push_back({kType, kFirstID, "Portal teleporter", std::move(bytes)});
    return true;
}
