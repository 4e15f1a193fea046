/*
 * Defines the demo scenario's debris and explosion kinds and draws the one sheet that belongs to
 * them. Debris() and Explosions() each build their table from a default record plus the fields
 * that kind changes, and DebrisShard() paints the sheet's frames.
 * DataBuilder::AddDebrisAndExplosions() ties these together: it makes the sheet first, then turns
 * each kind into a big-endian record and appends it. Explosions refer to debris, and debris to
 * sheets and particles, by id alone, so renumbering one means changing the places that name it.
 */
#include "EffectKinds.h"

#include <cmath>

#include "DataBuilder.h"
#include "DebrisManager.h"
#include "ExplosionManager.h"
#include "ProceduralCanvas.h"

namespace EffectKinds {

namespace {

// Ids count separately for each record type: 1001 is at once the smoke puff, the explosion sound,
// the burning ember and the small burst.
constexpr uint32_t kSpark = 1000, kSmokePuff = 1001, kFlashBurst = 1002;
constexpr uint32_t kExplosionSound = 1001;
constexpr uint32_t kSparkSheet = DataBuilder::kParticleSparkSheet;

using Debr = DebrisPropertiesResource;
using Expl = ExplosionPropertiesResource;

const SheetPlan kDebrisSheetPlan = {kDebrisShardSheet, "Debris: hull shard", 8, 4, 2, 32, 32, 0, 12.0, 0, 0,
                                    &DebrisShard, nullptr};

// Entry `n` of an explosion's particle (or debris) arrays.
void Entry(uint32_t (&ids)[Expl::kEntries], uint32_t (&counts)[Expl::kEntries], uint32_t n, uint32_t id,
           uint32_t count)
{
    // Id and count are parallel arrays, so both must be set at the same index. `n` must stay below
    // kEntries; entries not set here keep the values of the default record.
    ids[n] = id;
    counts[n] = count;
}

} // namespace

const SheetPlan& DebrisSheet()
{
    return kDebrisSheetPlan;
}

// The unnamed font parameter is unused but keeps the signature that the plan's art pointer calls.
void DebrisShard(const SheetPlan& plan, FontRasterizer&, SpriteArt::Frames& frames)
{
    frames.clear();
    const float c = float(plan.width) / 2;
    // A jagged plate; each frame turns it and squeezes it across, as a flat
    // piece tumbling end over end looks from above.
    const std::vector<float> outline = {-11, -4, -3, -9, 6, -7, 12, -1, 7, 6, -2, 9, -9, 4};
    for (uint32_t frame = 0; frame < plan.frames; ++frame)
    {
        // Dividing by the frame count, not by one less, keeps the steps even: with 8 frames they
        // are 45 degrees, and the last frame stands at 315.
        const float turn = 6.2831853f * float(frame) / float(plan.frames);
        // Ranges from 0.35 to 1, so the plate never thins to nothing edge-on: frames 0 and 4 give
        // 1, frames 2 and 6 give 0.35.
        const float squeeze = 0.35f + 0.65f * std::fabs(std::cos(turn));
        std::vector<float> points;
        for (size_t i = 0; i < outline.size(); i += 2)
        {
            points.push_back(c + outline[i]);
            points.push_back(c + outline[i + 1] * squeeze);
        }
        ProceduralCanvas canvas(plan.width, plan.height);
        // The squeeze is already in the points, so its axis turns with the plate. The rotation
        // runs at half the tumble's angle: frame 4 is at full height again but turned 90 degrees.
        const ProceduralCanvas::Distance plate = ProceduralCanvas::Rotated(ProceduralCanvas::Polygon(points), c, c, turn * 0.5f);
        canvas.Fill(plate, CanvasColor{0.55f, 0.55f, 0.58f, 1});
        // Adding 1.5 to the distance shrinks the shape by that much on every side, which leaves
        // the darker first fill showing as a rim.
        canvas.Fill([&](float x, float y) { return plate(x, y) + 1.5f; }, CanvasColor{0.92f, 0.92f, 0.95f, 1});
        canvas.Fill(ProceduralCanvas::Segment(c - 5, c - 1, c + 4, c + 1, 0.8f), CanvasColor{0.4f, 0.4f, 0.42f, 1});
        frames.push_back(canvas.ToPicture());
    }
}

const std::vector<DebrisKind>& Debris()
{
    auto kind = [](uint32_t id, const char* description, auto change) {
        DebrisKind made{id, description, {}};
        // Defaults must go in before `change` runs, or they would overwrite the kind's own values.
        DebrisManager::FillDefaultRecord(&made.record);
        change(made.record);
        return made;
    };
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::vector<DebrisKind> kinds = {
        kind(1000, "Hull shard", [](Debr& r) {
            r.imageID = kDebrisShardSheet;
            r.speedMin = 80, r.speedMax = 220, r.elevationMin = 25, r.elevationMax = 70;
            r.lifetime = 4, r.fadeTime = 1.5f, r.landingSpeedPercent = 20, r.gravity = 300;
            r.spins = 1, r.spinRateMin = 180, r.spinRateMax = 540, r.spinAcceleration = -90;
            r.spreadJitter = 20, r.offsetMax = 6;
            r.primaryParticleUsed = 1, r.primaryParticleID = kSpark, r.primaryParticleCount = 6;
            r.flightParticleUsed = 1, r.flightParticleID = kSmokePuff, r.flightParticleRate = 8;
        }),
        kind(1001, "Burning ember", [](Debr& r) {
            // Draws the particle spark sheet, so this kind needs no art of its own here.
            r.imageID = kSparkSheet, r.additive = 1, r.useSourceColor = 0;
            r.speedMin = 150, r.speedMax = 300, r.elevationMin = 30, r.elevationMax = 80;
            r.lifetime = 2, r.fadeTime = 0.5f, r.landingSpeedPercent = 10, r.gravity = 250;
            r.useDrag = 1, r.drag = 0.5f, r.spreadJitter = 30;
            r.secondaryParticleUsed = 1, r.secondaryParticleID = kSmokePuff, r.secondaryParticleCount = 2;
            r.flightParticleUsed = 1, r.flightParticleID = kSpark, r.flightParticleRate = 20;
            r.glowUsed = 1, r.glowImageID = kSparkSheet, r.glowRed = 1, r.glowGreen = 0.55f, r.glowBlue = 0.15f;
        }),
    };
    return kinds;
}

// The enemy aircraft records name these ids too: 1000 as their death explosion and 1001 as their
// impact explosion.
const std::vector<ExplosionKind>& Explosions()
{
    auto kind = [](uint32_t id, const char* description, auto change) {
        ExplosionKind made{id, description, {}};
        ExplosionManager::FillDefaultRecord(&made.record);
        change(made.record);
        return made;
    };
    static const std::vector<ExplosionKind> kinds = {
        kind(1000, "Aircraft explosion", [](Expl& r) {
            Entry(r.particleID, r.particleCount, 0, kFlashBurst, 1);
            Entry(r.particleID, r.particleCount, 1, kSpark, 24);
            Entry(r.particleID, r.particleCount, 2, kSmokePuff, 12);
            // 1000 and 1001 here are the hull shard and burning ember of Debris().
            Entry(r.debrisID, r.debrisCount, 0, 1000, 8);
            Entry(r.debrisID, r.debrisCount, 1, 1001, 6);
            r.soundID = kExplosionSound;
        }),
        kind(1001, "Small burst", [](Expl& r) {
            Entry(r.particleID, r.particleCount, 0, kSpark, 10);
            Entry(r.particleID, r.particleCount, 1, kSmokePuff, 4);
            Entry(r.debrisID, r.debrisCount, 0, 1001, 3);
            r.soundID = kExplosionSound;
        }),
    };
    return kinds;
}

} // namespace EffectKinds

bool DataBuilder::AddDebrisAndExplosions(std::vector<Record>& records)
{
    const SheetPlan& plan = EffectKinds::DebrisSheet();
    std::vector<platform::Picture> frames;
    // Calls DebrisShard through the plan, which clears `frames` before filling it.
    plan.art(plan, fonts, frames);
    if (!MakeSheet(plan.id, plan.what, frames, false, plan.loopFormat, plan.frameRate, plan.tiling, plan.across,
                   plan.down, records))
        return false;
    for (const EffectKinds::DebrisKind& kind : EffectKinds::Debris())
    {
        // Sized in full beforehand, because WriteRecord receives only a bare pointer and cannot
        // grow the buffer.
        std::vector<uint8_t> bytes(sizeof(DebrisPropertiesResource));
        DebrisManager::WriteRecord(kind.record, ResourceLayout::kBigEndian, bytes.data());
        records.push_back({DebrisPropertiesResource::kType, kind.id, kind.description, std::move(bytes)});
    }
    for (const EffectKinds::ExplosionKind& kind : EffectKinds::Explosions())
    {
        std::vector<uint8_t> bytes(sizeof(ExplosionPropertiesResource));
        ExplosionManager::WriteRecord(kind.record, ResourceLayout::kBigEndian, bytes.data());
        records.push_back({ExplosionPropertiesResource::kType, kind.id, kind.description, std::move(bytes)});
    }
    return true;
}
