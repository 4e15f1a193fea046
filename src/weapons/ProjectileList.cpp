/*
 * Keeps a fixed pool of projectiles and starts, steps and draws them. The public start calls fill
 * a StartRequest and end in Start, which checks the record and its image, takes the first free
 * slot and launches the shot in it. Update collects the children of shots that have split, steps
 * the active slots and only then starts those children. The loops over live shots share count, one
 * past the highest slot in use, which GetNextObject raises and Update lowers. Initialize must
 * succeed before anything can be started.
 */
#include "ProjectileList.h"

#include <GL/gl.h>

#include <new>

#include "Logger.h"
#include "ProjectileManager.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "WorldTables.h"

ProjectileList::ProjectileList() = default;

ProjectileList::~ProjectileList() = default;

// Builds the pool in a fixed order: services and records first, then the slots, then each slot's
// own setup. It stops at the first failure with initialized still 0, so Start goes on refusing.
bool ProjectileList::Initialize(const ProjectileServices* given)
{
    TRACE_FUNCTION();
    initialized = 0;
    // A null argument falls back to the list's own services, which must pass the same clock check
    // below as lent ones.
    services = given != nullptr ? given : &defaultServices;
    projectileManager = WorldTables::Records(tables, &WorldRecords::projectiles);
    if (projectileManager == nullptr)
    {
        LOG_MESSAGE("The ProjectileManager singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    // Every shot times by the clock of the world whose effects it is lent.
    if (services->effects == nullptr || services->effects->timer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the pool of the projectiles.");
        TRACE_FAILURE();
        return false;
    }
    if (!Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d projectiles.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    if (!InitializeSlots())
    {
        LOG_MESSAGE("Could not initialize the projectile list object.");
        TRACE_FAILURE();
        return false;
    }
    // Runs after InitializeSlots, so that the pool's reset comes before the services, index and
    // type layer are handed to a slot.
    for (uint16_t i = 0; i < capacity; i++)
    {
        if (!objects[i].Initialize(services))
        {
            LOG_FORMAT("There was an error allocating projectile %d.", static_cast<int>(i));
            TRACE_FAILURE();
            return false;
        }
        objects[i].poolIndex = i;
        objects[i].SetTypeLayer(typeLayer);
    }
    initialized = 1;
    LOG_MESSAGE("Projectile list allocation and initialization was successful.");
    return true;
}

// Replaces the whole array, so pointers to earlier projectiles are invalid afterwards. The old
// slots are released before the new ones are requested; if that request fails, the pool is left
// empty with all its limits at 0.
bool ProjectileList::Allocate(uint16_t slots)
{
    if (objects != nullptr)
        LOG_FORMAT("Deleting %d previously allocated objects.", static_cast<int>(capacity));
    objects.reset();
    capacity = searchLimit = count = 0;
    LOG_FORMAT("Allocating space for %d new objects.", static_cast<int>(slots));
    LOG_FORMAT("Total space required = %d bytes.", static_cast<int>(slots * sizeof(Projectile)));
    // The nothrow form gives null when memory runs out, which the check below turns into a plain
    // failure in place of an exception.
    objects.reset(new (std::nothrow) Projectile[slots]);
    if (objects == nullptr)
    {
        LOG_FORMAT("Allocation for %d objects failed!", static_cast<int>(slots));
        return false;
    }
    capacity = searchLimit = slots;
    LOG_FORMAT("Allocation for %d objects successful.", static_cast<int>(slots));
    return true;
}

// Resets every slot and sets allocated, without which Update does nothing. An empty pool is
// refused.
bool ProjectileList::InitializeSlots()
{
    LOG_FORMAT("Initializing %d objects.", static_cast<int>(capacity));
    if (objects == nullptr || capacity == 0)
    {
        LOG_MESSAGE("No objects are allocated, so initialization is impossible!");
        return false;
    }
    for (uint16_t i = 0; i < capacity; i++)
        objects[i].ResetSlot();
    allocated = true;
    count = 0;
    LOG_MESSAGE("Objects initialized successfully.");
    return true;
}

// Finds the lowest inactive slot, or null when all are taken. With slots 0 to 2 active it gives
// slot 3 and raises count from 3 to 4; if slot 1 has ended, it gives slot 1 and count stays. The
// slot is not marked active here, so it must be started before the next call, or that call returns
// it again.
Projectile* ProjectileList::GetNextObject()
{
    for (uint16_t i = 0; i < searchLimit; i++)
    {
        if (objects[i].active)
            continue;
        // Update and the drawing loops stop at count, so a slot beyond it would be neither stepped
        // nor drawn.
        if (i >= count)
        {
            const bool next = i == count;
            count = static_cast<uint16_t>(i + 1);
            if (next)
                LOG_FORMAT("Number objects increased to %d", static_cast<int>(count));
            else
                LOG_FORMAT("Number objects now set to %d", static_cast<int>(count));
        }
        return &objects[i];
    }
    return nullptr;
}

// Every start ends up here. Go by the return value: outProjectile is written only on success, or
// set to null when the pool is full, and keeps its old content on other failures.
bool ProjectileList::Start(uint32_t index, const StartRequest& r, Projectile** outProjectile)
{
    if (!initialized)
        return false;
    if (projectileManager->GetResource(index) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    const ProjectilePropertiesResource* record = projectileManager->GetProjectile(index);
    if (record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    SpriteImage* image = projectileManager->GetImage(record->imageID);
    if (image == nullptr)
    {
        LOG_MESSAGE("The sprite image pointer was NULL.");
        return false;
    }
    if (image->initialized != 1)
    {
        LOG_MESSAGE("The sprite image was not valid.");
        return false;
    }
    Projectile* projectile = GetNextObject();
    if (projectile == nullptr)
    {
        if (outProjectile != nullptr)
            *outProjectile = nullptr;
        LOG_MESSAGE("A new projectile could not be started.");
        return false;
    }
    ProjectileProperties properties;
    // The generator is handed over only once a slot is found, so a start refused for a full pool
    // takes no draws here.
    projectileManager->MakeProperties(Draws(), index, &properties);
    // Both enemy owners (2 and 3) pass this test, so their shots begin with the player as target
    // type, whatever the record says.
    if (r.owner >= Projectile::kProjectileOwnerAirEnemy)
        properties.initialTargetType = Projectile::kMissileTargetPlayer;
    bool started = false;
    switch (r.form)
    {
    case StartForm::kAimed:
        started = projectile->StartAimedProjectile(image, &properties, r.x, r.y, r.targetX, r.targetY, r.height,
                                                   r.damage, r.owner, r.showChargeGlow, r.charge, r.generation);
        break;
    case StartForm::kPredictive:
        started = projectile->StartPredictiveProjectile(image, &properties, r.x, r.y, r.targetX, r.targetY,
                                                        r.targetVelocityX, r.targetVelocityY, r.height, r.damage,
                                                        r.owner, r.showChargeGlow, r.charge, r.generation);
        break;
    default:
        started = projectile->StartProjectile(image, &properties, r.x, r.y, r.bearing, r.height, r.damage, r.owner,
                                              r.showChargeGlow, r.charge, r.generation);
        break;
    }
    if (!started)
    {
        LOG_MESSAGE("The projectile could not be started.");
        return false;
    }
    if (outProjectile != nullptr)
        *outProjectile = projectile;
    // The slot gets the images the list holds at this moment; a later SetListImages passes only
    // the streak on to shots already flying.
    projectile->lockRingImage = lockRingImage;
    projectile->bombSightImage = bombSightImage;
    projectile->lockWarningImage = lockWarningImage;
    projectile->streakImage = streakImage;
    projectile->streakAvailable = streakImage != nullptr ? 1 : 0;
    LOG_MESSAGE("The projectile was started successfully.");
    return true;
}

bool ProjectileList::StartProjectile(uint32_t index, double x, double y, double bearing, double height,
                                     double damage, double, double, Projectile** outProjectile,
                                     Projectile::ProjectileOwner owner, bool showChargeGlow, double charge,
                                     long generation)
{
    StartRequest r;
    r.x = x;
    r.y = y;
    r.bearing = bearing;
    r.height = height;
    r.damage = damage;
    r.owner = owner;
    r.showChargeGlow = showChargeGlow;
    r.charge = charge;
    r.generation = generation;
    return Start(index, r, outProjectile);
}

bool ProjectileList::StartProjectileWithResourceID(uint32_t resourceID, double x, double y, double bearing,
                                                   double height, double damage, double launcherVelocityX,
                                                   double launcherVelocityY, Projectile** outProjectile,
                                                   Projectile::ProjectileOwner owner, bool showChargeGlow,
                                                   double charge)
{
    TRACE_FUNCTION();
    uint32_t index = 0;
    // The manager is null until Initialize has found it, so an early call fails here and does not
    // reach the lookup.
    if (projectileManager == nullptr || !projectileManager->GetResourceIndex(resourceID, &index))
    {
        LOG_FORMAT("Could not get projectile resource index from resource %d.", static_cast<int>(resourceID));
        TRACE_FAILURE();
        return false;
    }
    return StartProjectile(index, x, y, bearing, height, damage, launcherVelocityX, launcherVelocityY, outProjectile,
                           owner, showChargeGlow, charge, -1);
}

bool ProjectileList::StartAimedProjectile(uint32_t index, double x, double y, double targetX, double targetY,
                                          double height, double damage, double, double, Projectile** outProjectile,
                                          Projectile::ProjectileOwner owner, bool showChargeGlow, double charge)
{
    StartRequest r;
    r.form = StartForm::kAimed;
    r.x = x;
    r.y = y;
    r.targetX = targetX;
    r.targetY = targetY;
    r.height = height;
    r.damage = damage;
    r.owner = owner;
    r.showChargeGlow = showChargeGlow;
    r.charge = charge;
    return Start(index, r, outProjectile);
}

bool ProjectileList::StartPredictiveProjectile(uint32_t index, double x, double y, double targetX, double targetY,
                                               double targetVelocityX, double targetVelocityY, double height,
                                               double damage, double, double, Projectile** outProjectile,
                                               Projectile::ProjectileOwner owner, bool showChargeGlow, double charge)
{
    StartRequest r;
    r.form = StartForm::kPredictive;
    r.x = x;
    r.y = y;
    r.targetX = targetX;
    r.targetY = targetY;
    r.targetVelocityX = targetVelocityX;
    r.targetVelocityY = targetVelocityY;
    r.height = height;
    r.damage = damage;
    r.owner = owner;
    r.showChargeGlow = showChargeGlow;
    r.charge = charge;
    return Start(index, r, outProjectile);
}

// Turns each pending split into start requests in children and returns their number. Nothing is
// started here, because a start may take over a slot whose parent has not been read yet. Once the
// array is full, further parents are not visited and stay pending.
uint32_t ProjectileList::GatherSplitChildren()
{
    uint32_t gathered = 0;
    for (uint16_t slot = 0; slot < count && gathered < kMaxSplitChildren; slot++)
    {
        Projectile& parent = objects[slot];
        if (!parent.splitPending || !parent.splits)
            continue;
        // Cleared before anything else, so that a parent is gathered once, even when it has no
        // children to give.
        parent.splitPending = 0;
        parent.splits = 0;
        const uint32_t n = parent.splitCount;
        // The spread is divided by this number below.
        if (n == 0)
            continue;
        // Bullets and missiles keep their direction in heading, beams and bombs in bearing.
        const bool headed = parent.projectileType == ProjectilePropertiesResource::kBullet ||
                            parent.projectileType == ProjectilePropertiesResource::kMissile;
        const double base = headed ? parent.heading : parent.bearing;
        // Each child gets the middle of an equal share of the spread. For 3 children over 0.6 the
        // step is 0.2 and the first lies at 0.1 - 0.3 = -0.2, so they leave at -0.2, 0 and 0.2
        // around the base plus its offset.
        const double step = parent.splitSpread / n;
        const double first = base + parent.splitBearingOffset + step / 2.0 - parent.splitSpread / 2.0;
        for (uint32_t k = 0; k < n; k++)
        {
            // Drawn before the check for room, so a parent uses one draw per child even when the
            // array fills up partway, and later draws do not shift.
            const double jitter = step * Draws().Unit() * parent.splitBearingRandomness;
            if (gathered >= kMaxSplitChildren)
                continue;
            SplitChild& child = children[gathered++];
            child.index = parent.splitProjectileIndex;
            // The array is reused each step, so fields not set below must not keep an older
            // child's values.
            child.request = StartRequest{};
            child.request.x = parent.positionX;
            child.request.y = parent.positionY;
            child.request.bearing = first + k * step + jitter;
            child.request.height = parent.height;
            // The charge is folded into the damage and the child starts at charge 1.0: damage 10
            // at charge 1.5 gives a child 15.
            child.request.damage = parent.damage * parent.charge;
            child.request.owner = static_cast<Projectile::ProjectileOwner>(parent.owner);
            child.request.charge = 1.0;
            child.request.generation = parent.generation;
        }
    }
    return gathered;
}

// One world step of the pool. The order matters: gather while the parents' slots are untouched,
// step the shots, lower count, then start the children, which are therefore first stepped in the
// next call.
void ProjectileList::Update()
{
    if (!allocated)
        return;
    const uint32_t gathered = GatherSplitChildren();
    uint16_t highest = 0;
    for (uint16_t slot = 0; slot < count; slot++)
    {
        if (!objects[slot].active)
            continue;
        objects[slot].Update();
        // Counts a slot that was active when its turn came, even if the shot ended in that step.
        // It so stays below count for the next gathering, which finds its split.
        highest = static_cast<uint16_t>(slot + 1);
    }
    // Must come before the starts below, since these may raise count again.
    count = highest;
    // A child that finds no free slot is dropped, as the result is not looked at.
    for (uint32_t i = 0; i < gathered; i++)
        Start(children[i].index, children[i].request, nullptr);
}

// Kept in the list as well as in the slots, so that a later Initialize can hand it to new ones.
void ProjectileList::SetTypeLayer(TypeLayer* layer)
{
    typeLayer = layer;
    for (uint16_t i = 0; i < capacity; i++)
        objects[i].SetTypeLayer(layer);
}

void ProjectileList::SetListImages()
{
    SpriteManager* sprites = SpriteManager::spriteManager;
    // Without a sprite manager every image becomes null, and the streak is marked unavailable.
    auto find = [&](uint32_t id) { return sprites != nullptr ? sprites->GetSpriteFromResourceID(id) : nullptr; };
    lockRingImage = find(kLockRingImageID);
    bombSightImage = find(kBombSightImageID);
    lockWarningImage = find(kLockWarningImageID);
    streakImage = find(kStreakImageID);
    for (uint16_t i = 0; i < capacity; i++)
    {
        objects[i].streakImage = streakImage;
        objects[i].streakAvailable = streakImage != nullptr ? 1 : 0;
    }
}

void ProjectileList::TerminateAll()
{
    // Ended, not hit: no landing effects, no sounds, no children.
    for (uint16_t i = 0; i < capacity; i++)
    {
        objects[i].active = 0;
        objects[i].state = Projectile::kProjectileIdle;
        objects[i].splitPending = 0;
    }
    // With no slot active and no split pending, this step starts nothing and brings count down to
    // 0.
    Update();
}

// Ends all shots and drops the borrowed type layer and images from the list and from every slot,
// so no old pointer is left to draw or test with. The slots stay allocated; SetTypeLayer and
// SetListImages must run again before new shots have these.
void ProjectileList::ResetPlay()
{
    TerminateAll();
    count = 0;
    SetTypeLayer(nullptr);
    lockRingImage = bombSightImage = lockWarningImage = streakImage = nullptr;
    for (uint16_t i = 0; i < capacity; i++)
    {
        Projectile& projectile = objects[i];
        projectile.lockRingImage = projectile.bombSightImage = projectile.lockWarningImage = nullptr;
        projectile.streakImage = nullptr;
        projectile.streakAvailable = 0;
    }
}

// Draws all glows before any body, so that no glow is laid over a body. The glows share one blend
// state and adding gives the same sum in any order, so they can go out as one batch.
void ProjectileList::Draw(const ViewTransform& view)
{
    glEnable(GL_BLEND);
    // The batch is kept between frames, so the last frame's quads have to go first.
    glowBatch.Clear();
    for (uint16_t slot = 0; slot < count; slot++)
        objects[slot].AddGlow(view, glowBatch);
    if (glowBatch.QuadCount() > 0)
    {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glowBatch.Draw();
    }
    DrawBodies(view);
}

// Gives the same order of glows, then bodies, but has each shot set its state and draw its glow
// itself, without the batch and its trimming.
void ProjectileList::DrawOneByOne(const ViewTransform& view)
{
    glEnable(GL_BLEND);
    for (uint16_t slot = 0; slot < count; slot++)
        objects[slot].DrawGlow(view);
    DrawBodies(view);
}

void ProjectileList::DrawBodies(const ViewTransform& view)
{
    glEnable(GL_BLEND);
    // The glow pass may have left additive blending on, which would brighten the bodies and not
    // cover what lies behind them. Ended slots below count draw nothing, as Draw checks active
    // itself.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (uint16_t slot = 0; slot < count; slot++)
        objects[slot].Draw(view);
}
