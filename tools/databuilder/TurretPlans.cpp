// The demo scenario's turrets: two 'TURR' kinds that the ground units, air
// barriers and bosses carry.
//   1000 "Light gun turret": a round olive base, a domed housing and one
//        barrel on the enemies' light gun; it tracks its target briskly.
//   1001 "Twin flak turret": a square grey base, a wide housing and two
//        barrels on the enemies' twin gun; slower to turn.
// Both recoil, smoke while hit and burst when destroyed, leaving the same
// scorched wreck. Sprites are drawn from above with the gun's forward end at
// the top of the frame, one pixel to a map unit.
#include <cmath>

#include "DataBuilder.h"
#include "MFile.h"
#include "ProceduralCanvas.h"
#include "TurretPropertiesResource.h"

namespace {

constexpr uint32_t kFirstSheet = 23200;
constexpr uint32_t kLightBaseSheet = kFirstSheet, kLightGunSheet = kFirstSheet + 1, kBarrelSheet = kFirstSheet + 2,
                   kWreckSheet = kFirstSheet + 3, kFlakBaseSheet = kFirstSheet + 4, kFlakGunSheet = kFirstSheet + 5;
constexpr uint32_t kLightGunWeapon = 1103, kTwinGunWeapon = 1100; // WeaponKinds.cpp
constexpr uint32_t kSmallBurst = 1001;                            // explosion kinds (EffectKinds)
constexpr uint32_t kSmokePuff = 1001;                             // particle kinds
constexpr uint32_t kExplosionCategory = 1001;                     // sound categories

CanvasColor Shade(CanvasColor c, float by)
{
    return {c.red * by, c.green * by, c.blue * by, c.alpha};
}

// A base plate with four bolts, lit from the upper left.
platform::Picture BaseFrame(bool round, CanvasColor colour)
{
    ProceduralCanvas canvas(40, 40);
    const auto plate = round ? ProceduralCanvas::Circle(20, 20, 18) : ProceduralCanvas::Box(20, 20, 17, 17, 4);
    canvas.Fill(plate, Shade(colour, 0.55f));
    canvas.Fill(round ? ProceduralCanvas::Circle(19, 19, 16) : ProceduralCanvas::Box(19, 19, 15, 15, 3),
                [colour](float x, float y) { return Shade(colour, 1.0f - 0.012f * (x + y - 20)); });
    for (const auto& [bx, by] : {std::pair{9.0f, 9.0f}, {31.0f, 9.0f}, {9.0f, 31.0f}, {31.0f, 31.0f}})
        canvas.Fill(ProceduralCanvas::Circle(bx, by, 1.8f), Shade(colour, 0.35f));
    return canvas.ToPicture();
}

// The gun housing: a dome (light) or a wide box (flak) with a dark slot forward.
platform::Picture HousingFrame(bool wide, CanvasColor colour)
{
    ProceduralCanvas canvas(28, 28);
    const auto body = wide ? ProceduralCanvas::Box(14, 15, 12, 9, 3) : ProceduralCanvas::Circle(14, 15, 10);
    canvas.Fill(body, Shade(colour, 0.5f));
    canvas.Fill(wide ? ProceduralCanvas::Box(13, 14, 10, 7, 2) : ProceduralCanvas::Circle(13, 14, 8),
                [colour](float x, float y) {
                    const float light = 1.15f - 0.02f * (std::hypot(x - 10, y - 10));
                    return Shade(colour, std::fmax(0.6f, light));
                });
    canvas.Fill(ProceduralCanvas::Box(14, 6, wide ? 8 : 3, 2, 1), CanvasColor{0.08f, 0.08f, 0.08f, 1});
    return canvas.ToPicture();
}

// One barrel: a dark tube with a lighter muzzle ring at the top.
platform::Picture BarrelFrame()
{
    ProceduralCanvas canvas(8, 20);
    canvas.Fill(ProceduralCanvas::Box(4, 10, 1.8f, 9, 0.8f), CanvasColor{0.16f, 0.17f, 0.18f, 1});
    canvas.Fill(ProceduralCanvas::Box(4, 2, 2.4f, 1.5f, 0.6f), CanvasColor{0.45f, 0.45f, 0.42f, 1});
    return canvas.ToPicture();
}

// What is left: a scorched, broken ring with a twisted stub.
platform::Picture WreckFrame()
{
    ProceduralCanvas canvas(40, 40);
    canvas.Glow([](float x, float y) {
        const float d = std::hypot(x - 20, y - 20) / 19.0f;
        return d >= 1.0f ? 0.0f : 0.55f * (1.0f - d);
    }, CanvasColor{0.05f, 0.04f, 0.03f, 1});
    canvas.Fill(ProceduralCanvas::Subtract(ProceduralCanvas::Ring(20, 20, 14, 3),
                                           ProceduralCanvas::Box(28, 12, 5, 5)),
                CanvasColor{0.22f, 0.2f, 0.18f, 1});
    canvas.Fill(ProceduralCanvas::Rotated(ProceduralCanvas::Box(20, 14, 2, 7, 1), 20, 20, 0.6f),
                CanvasColor{0.12f, 0.11f, 0.1f, 1});
    return canvas.ToPicture();
}

} // namespace

bool DataBuilder::BuildTurrets(std::vector<Record>& records)
{
    using namespace TurretLayout;
    const CanvasColor olive{0.42f, 0.47f, 0.28f, 1}, grey{0.5f, 0.52f, 0.55f, 1};
    if (!MakeSheet(kLightBaseSheet, "Turret base: light", {BaseFrame(true, olive)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kLightGunSheet, "Turret housing: light", {HousingFrame(false, olive)}, false, 0, 0, 0, 0, 0,
                   records) ||
        !MakeSheet(kBarrelSheet, "Turret barrel", {BarrelFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kWreckSheet, "Turret wreck", {WreckFrame()}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kFlakBaseSheet, "Turret base: flak", {BaseFrame(false, grey)}, false, 0, 0, 0, 0, 0, records) ||
        !MakeSheet(kFlakGunSheet, "Turret housing: flak", {HousingFrame(true, grey)}, false, 0, 0, 0, 0, 0,
                   records))
        return false;

    auto kind = [](uint32_t baseSheet, uint32_t gunSheet, uint32_t weapon) {
        TurretPropertiesResource r;
        MakeDefaultTurretRecord(&r);
        r.baseImageFlag = 1, r.baseImageID = baseSheet;
        r.gunImageFlag = 1, r.gunImageID = gunSheet;
        r.barrelImageFlag = 1, r.barrelImageID = kBarrelSheet;
        r.wreckImageFlag = 1, r.wreckImageID = kWreckSheet;
        r.weaponFlag = 1, r.weaponID = weapon;
        r.deathExplosionFlag = 1, r.deathExplosionID = kSmallBurst;
        r.deathSoundFlag = 1, r.deathSoundID = kExplosionCategory;
        r.smokeFlag = 1, r.smokeParticleID = kSmokePuff, r.smokeRate = 6;
        r.aimMode = kTurretAimTrack;
        r.recoilFlag = 1;
        return r;
    };
    // The barrels' centres lie at the weapon's mounts around the muzzle: the
    // light gun's one 14 ahead, the twin gun's two 12 ahead and 5 aside.
    TurretPropertiesResource light = kind(kLightBaseSheet, kLightGunSheet, kLightGunWeapon);
    light.muzzleY = -6;
    light.gunImageY = 1;
    light.turningSpeed = 60, light.turningAcceleration = 120;
    light.recoilDistance = 3, light.recoilSpeed = 60, light.returnSpeed = 15;

    TurretPropertiesResource flak = kind(kFlakBaseSheet, kFlakGunSheet, kTwinGunWeapon);
    flak.muzzleY = -5;
    flak.gunImageY = 1;
    flak.turningSpeed = 40, flak.turningAcceleration = 60;
    flak.recoilDistance = 2, flak.recoilSpeed = 50, flak.returnSpeed = 10;

    const bool swap = MFile::hostEndianness != MFile::kBigEndian;
    const struct
    {
        uint32_t id;
        const char* description;
        const TurretPropertiesResource& record;
    } kinds[] = {{kFirstID, "Light gun turret", light}, {kFirstID + 1, "Twin flak turret", flak}};
    for (const auto& k : kinds)
    {
        std::vector<uint8_t> bytes(sizeof(TurretPropertiesResource));
        RecordLayout::Write(k.record, kFields, swap, bytes.data());
        records.push_back({kType, k.id, k.description, std::move(bytes)});
    }
    return true;
}
