/*
 * Resolves the references a projectile record makes to images, sounds, particles and other
 * projectiles, and turns a record into the values one shot flies with. References hands the walk
 * each ID together with the index slot that belongs to it, and MakeProperties later reads some of
 * those slots, so references have to be resolved before shots are made. Images take another path:
 * GetImage looks them up by ID whenever a shot is made, and the pointer goes into the shot's
 * ProjectileProperties, not into the record.
 */
#include "ProjectileManager.h"

#include "Logger.h"
#include "MResource.h"
#include "ParticleManager.h"
#include "PropertiesReading.h"
#include "RandomNumber.h"
#include "ResourceListManager.h"
#include "SoundCategoryManager.h"
#include "SpriteManager.h"
#include "WorldTables.h"

namespace {

using Record = ProjectilePropertiesResource;
constexpr const char* kNoun = "projectile";

// +1 or -1, one draw: +1 when the draw is at least one half.
double RandomSign(RandomGenerator& random)
{
    return random.Unit() >= 0.5 ? 1.0 : -1.0;
}

// Copies a block of a record's values into a shot's draw, each by its rule.
void Take(const ProjectileDraw::Block& block, const Record& r, ProjectileProperties& p)
{
    // The scale is applied here, on the way into the shot, so the record keeps its stored units. A
    // stored 50 with a scale of 0.1 would reach the shot as 5.
    for (const ProjectileDraw::Number& number : block.numbers)
        p.*number.to = r.*number.from * number.scale;
    for (const ProjectileDraw::Word& word : block.words)
        p.*word.to = r.*word.from;
    // A flag counts as set at exactly 1; a stored 2 comes out false, as it does in the comparisons
    // with 1 elsewhere here.
    for (const ProjectileDraw::Flag& flag : block.flags)
        p.*flag.to = r.*flag.from == 1;
}

} // namespace

const FamilyDescription<ProjectilePropertiesResource> ProjectileManager::kFamily{
    .name = "Projectile", .noun = kNoun, .capacityNoun = "projectiles", .reportsMissingResource = true,
    .type = kType, .firstID = ProjectileLayout::kFirstID, .lastID = ProjectileLayout::kLastID,
    .fields = ProjectileLayout::kFields, .ownFields = ProjectileLayout::kOwnFields, .olderRecordsMayBeLonger = true,
    .validate = ValidateProjectileRecord, .makeDefault = MakeDefaultProjectileRecord, .same = SameProjectileValues};

void ProjectileManager::References(ReferenceWalk& walk, ProjectilePropertiesResource& r, NoFamilyImages&) const
{
    using namespace family_references;
    // A level's list takes the images and sounds first (the image whatever
    // its flag), then the particles; the water sploosh particles and the
    // split projectile are never listed.
    walk.ListImage(r.imageID, true);
    walk.ListImage(r.craterImageID, r.useCraterImage == 1);
    walk.ListImage(r.waterSplashImageID, r.useWaterSplashImage == 1);
    walk.ListImage(r.glowImageID, r.useGlowImage == 1);
    walk.List(soundCategoryManager, r.waterSoundID, r.useWaterSound == 1);
    walk.List(soundCategoryManager, r.deathSoundID, r.useDeathSound == 1);
    // The sheets are only looked for: a shot looks its own up when it starts.
    walk.Sheet(r.imageID, false);
    TrailParticles(walk, particleManager, r, r.usePrimaryParticles == 1, r.useSecondaryParticles == 1,
                   r.useFlightParticles == 1);
    walk.Sheet(r.glowImageID, false, "Could not get image for projectile glow ID %d.");
    // Unlike the listing above, the index lookups ignore the use flags, so a valid index does not
    // mean that the effect is switched on. MakeProperties therefore tests flag and index together
    // for the water sound and the sploosh particles.
    walk(soundCategoryManager, r.deathSoundID, r.deathSoundIndex, false,
         "Could not get index for death sound category ID %d.");
    walk.Sheet(r.craterImageID, false, "Could not get image for bomb crater image ID %d.");
    walk.Sheet(r.waterSplashImageID, false, "Could not get image for water splash image ID %d.");
    walk(soundCategoryManager, r.waterSoundID, r.waterSoundIndex, false,
         "Could not get index for water sound category ID %d.");
    walk(particleManager, r.waterSplooshParticleID, r.waterSplooshParticleIndex, false,
         "Could not get index for water sploosh particle ID %d.");
    // The split kind is looked up among this manager's own records. It has no use flag: an index
    // other than kNone is what makes a shot split.
    walk(this, r.splitProjectileID, r.splitProjectileIndex, false, "Could not get index for split projectile ID %d.");
}

SpriteImage* ProjectileManager::GetImage(uint32_t imageID) const
{
    // Callers get null for a missing sprite manager and for an empty ID alike, so they need just
    // one null test.
    if (spriteManager == nullptr || imageID == Record::kNone)
        return nullptr;
    return spriteManager->GetSpriteFromResourceID(imageID);
}

bool ProjectileManager::KindIs(uint32_t index, uint32_t kind) const
{
    const Record* record = RecordAt(index);
    // An index without a record is of no kind, so a false answer for one kind does not imply
    // another.
    return record != nullptr && record->projectileType == kind;
}

bool ProjectileManager::MakeProperties(RandomGenerator& random, uint32_t index, ProjectileProperties* out) const
{
    const Record* record = RecordAt(index);
    if (record == nullptr || out == nullptr)
        return false;
    const Record& r = *record;
    ProjectileProperties& p = *out;
    // Starting from defaults keeps values of an earlier shot, or of another kind, out of fields
    // that the blocks below don't fill. A failed call returns before this and leaves `out`
    // untouched.
    p = ProjectileProperties{};
    Take(ProjectileDraw::KindBlock(r.projectileType), r, p);
    switch (r.projectileType)
    {
    case Record::kMissile:
        // Squared once here so that the range test can compare squared distances without a root: a
        // range of 300 becomes 90,000.
        p.acquisitionRangeSquared = p.acquisitionRange * p.acquisitionRange;
        break;
    case Record::kBeam:
        break;
    case Record::kBomb:
        p.craterImage = r.useCraterImage == 1 ? GetImage(r.craterImageID) : nullptr;
        // The flag follows the sheet actually found, so a bomb whose crater image is not loaded
        // flies with the crater switched off instead of with a null image.
        p.useCraterImage = p.craterImage != nullptr;
        p.waterSplashImage = r.useWaterSplashImage == 1 ? GetImage(r.waterSplashImageID) : nullptr;
        p.useWaterSplashImage = p.waterSplashImage != nullptr;
        p.useWaterSound = r.useWaterSound == 1 && r.waterSoundIndex != Record::kNone;
        p.useWaterSplooshParticles = r.useWaterSplooshParticles == 1 && r.waterSplooshParticleIndex != Record::kNone;
        break;
    // Any type that is not missile, beam or bomb is made as a bullet, although KindIs matches the
    // stored number exactly.
    default:
        // Each sign takes a draw only when its flag is 1. Swapping the two tests, or drawing
        // regardless, would shift every later result of the shared generator.
        if (r.bulletRandomSideDirection == 1)
            p.bulletSideAcceleration *= RandomSign(random);
        if (r.randomSpinDirection == 1)
            p.spinRate *= RandomSign(random);
        break;
    }
    // This runs after the kind's block, so a field named in both would end with the shared value.
    // The glow line below reads useGlowImage and needs both blocks copied first.
    Take(ProjectileDraw::kShared, r, p);
    p.glowImage = p.useGlowImage ? GetImage(r.glowImageID) : nullptr;
    p.splits = r.splitProjectileIndex != Record::kNone;
    return true;
}

bool ProjectileManager::StatusProjectilesHaveImages(uint32_t* count)
{
    // Just the body image is tested; glow, crater and splash sheets don't count.
    return CountPassing(count, [this](const Record& r, uint32_t) { return GetImage(r.imageID) != nullptr; });
}
