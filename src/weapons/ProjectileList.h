// The one pool of projectiles: 250 Projectile objects allocated at start-up
// and reused for the whole run.
//
// A free slot is the lowest one not live; `count` is one more than the
// highest slot in use, and every walk of the pool (update, draw, targeting,
// collisions) visits slots 0 to count - 1. The per-step Update first gathers
// the children that ending projectiles split into (into a fixed table of
// 1,024), then moves every live projectile, then starts the children, so a
// step never allocates.
//
// The world owns its pool and lends it in its effects table
// (`EffectPools::projectiles`) to whatever fires; a test makes its own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "Projectile.h"
#include "QuadRuns.h"

class ProjectileManager;
class SpriteImage;
class TypeLayer;
struct WorldTables;

class ProjectileList
{
public:
    static constexpr uint16_t kCapacity = 250;
    static constexpr uint32_t kMaxSplitChildren = 1024;
    static constexpr uint32_t kLockRingImageID = 53001;
    static constexpr uint32_t kBombSightImageID = 53008;
    static constexpr uint32_t kStreakImageID = 53010;
    static constexpr uint32_t kLockWarningImageID = 53011;

    ProjectileList();
    ~ProjectileList();
    ProjectileList(const ProjectileList&) = delete;
    ProjectileList& operator=(const ProjectileList&) = delete;

    // Makes the pool; `given` (kept, may change later) hands down the settings,
    // the collision field and the world's effects, whose clock every shot
    // times by (none: the pool is not made ready).
    bool Initialize(const ProjectileServices* given = nullptr);
    bool Allocate(uint16_t slots);
    bool InitializeSlots();
    // The lowest slot not live, or null; raises `count` past it.
    Projectile* GetNextObject();

    // The launcher's velocity is not used: a shot leaves at its own speed.
    bool StartProjectile(uint32_t index, double x, double y, double bearing, double height, double damage,
                         double launcherVelocityX, double launcherVelocityY, Projectile** outProjectile,
                         Projectile::ProjectileOwner owner, bool showChargeGlow, double charge, long generation = -1);
    // StartProjectile from the record of that resource ID (a fresh shot);
    // false, logged, when no such record is loaded. Nothing in the game calls it.
    bool StartProjectileWithResourceID(uint32_t resourceID, double x, double y, double bearing, double height,
                                       double damage, double launcherVelocityX, double launcherVelocityY,
                                       Projectile** outProjectile, Projectile::ProjectileOwner owner,
                                       bool showChargeGlow, double charge);
    bool StartAimedProjectile(uint32_t index, double x, double y, double targetX, double targetY, double height,
                              double damage, double launcherVelocityX, double launcherVelocityY,
                              Projectile** outProjectile, Projectile::ProjectileOwner owner, bool showChargeGlow,
                              double charge);
    bool StartPredictiveProjectile(uint32_t index, double x, double y, double targetX, double targetY,
                                   double targetVelocityX, double targetVelocityY, double height, double damage,
                                   double launcherVelocityX, double launcherVelocityY, Projectile** outProjectile,
                                   Projectile::ProjectileOwner owner, bool showChargeGlow, double charge);
    void Update();
    void SetTypeLayer(TypeLayer* layer);
    // Looks up the lock ring, bomb sight, lock warning and streak sheets of
    // the interface (a mode start does, once the sheets are loaded) and gives
    // every slot the streak; a sheet not loaded is left out.
    void SetListImages();
    // Ends every projectile at once (a mode start or the briefing).
    void TerminateAll();
    // Every projectile ended, and no sheet or terrain of the scenario kept:
    // the list as before the first game, in the same slots.
    void ResetPlay();
    // The draw pass: glows of every live slot, then bodies. The glows add
    // up, so their order does not show: they go in one batch, one draw per
    // glow sheet, each cut to the part that can add. DrawOneByOne draws
    // each glow whole by itself (the same picture).
    void Draw(const ViewTransform& view);
    void DrawOneByOne(const ViewTransform& view);

    uint16_t Count() const { return count; }
    Projectile& operator[](uint16_t slot) { return objects[slot]; }

    int32_t initialized = 0;
    ProjectileManager* projectileManager = nullptr;
    // Lent before Initialize: the projectile kinds the shots are started
    // from (none, or none of its entry: the pool cannot be made ready).
    const WorldTables* tables = nullptr;
    TypeLayer* typeLayer = nullptr;
    SpriteImage* lockRingImage = nullptr;
    SpriteImage* bombSightImage = nullptr;
    SpriteImage* lockWarningImage = nullptr;
    SpriteImage* streakImage = nullptr;

    // The generator the pool's starts and splits draw from: the world's,
    // through its services' effects, or the pool's own when it is lent none.
    RandomGenerator& Draws() { return EffectDraws(services != nullptr ? services->effects : nullptr, ownDraws); }

private:
    enum class StartForm
    {
        kBearing,
        kAimed,
        kPredictive,
    };
    struct StartRequest
    {
        StartForm form = StartForm::kBearing;
        double x = 0, y = 0, bearing = 0, targetX = 0, targetY = 0, targetVelocityX = 0, targetVelocityY = 0;
        double height = 0, damage = 0, charge = 1;
        Projectile::ProjectileOwner owner = Projectile::kProjectileOwnerPlayer;
        bool showChargeGlow = false;
        long generation = -1;
    };
    struct SplitChild
    {
        uint32_t index;
        StartRequest request;
    };

    bool Start(uint32_t index, const StartRequest& request, Projectile** outProjectile);
    uint32_t GatherSplitChildren();

    ProjectileServices defaultServices;
    const ProjectileServices* services = &defaultServices;
    RandomGenerator ownDraws;
    std::unique_ptr<Projectile[]> objects;
    uint16_t capacity = 0;
    uint16_t searchLimit = 0;
    uint16_t count = 0;
    bool allocated = false;
    std::array<SplitChild, kMaxSplitChildren> children{};
    CommutingQuadBatch glowBatch{kCapacity};
    void DrawBodies(const ViewTransform& view);
};
