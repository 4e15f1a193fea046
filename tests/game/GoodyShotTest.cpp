// Goodies under fire in the demo world: a shot of the player takes one hit
// off a goody whose record lets it be shot, ends, and the warning is given
// for the first such shot of a level only; other shots fly through.
#include <gtest/gtest.h>

#include "CollisionDetection.h"
#include "DamageRules.h"
#include "GoodyEffects.h"
#include "GoodyFixture.h"
#include "GoodyList.h"
#include "ProjectileList.h"
#include "SharedWorld.h"
#include "World.h"
#include "WorldTables.h"

namespace {

using GoodyShot = GoodyWorld;

// A bullet at rest at (x, y), of `owner`, through the pool's own slots.
Projectile* Bullet(Projectile::ProjectileOwner owner, double x, double y)
{
    Projectile* shot = demo_world::BareShot();
    if (shot == nullptr)
        return nullptr;
    shot->state = Projectile::kProjectileFlying;
    shot->projectileType = ProjectilePropertiesResource::kBullet;
    shot->owner = owner;
    shot->positionX = x;
    shot->positionY = y;
    shot->damage = 5;
    shot->charge = 1;
    shot->spent = shot->passingThrough = 0;
    return shot;
}

TEST_F(GoodyShot, OnlyThePlayersOwnShotsHitAGoodyThatCanBeShot)
{
    struct Case
    {
        const char* name;
        Projectile::ProjectileOwner owner;
        uint32_t canBeShot;
        int32_t invincibleCheat;
        bool hit;
    };
    const Case cases[] = {
        {"the player's shot", Projectile::kProjectileOwnerPlayer, 1, 0, true},
        {"a shot of the player's side", static_cast<Projectile::ProjectileOwner>(1), 1, 0, false},
        {"a goody that cannot be shot", Projectile::kProjectileOwnerPlayer, 0, 0, false},
        {"goodies made invincible", Projectile::kProjectileOwnerPlayer, 1, 1, false},
    };
    int32_t cheat = 0;
    saved.Set(world.tables->cheats.invincibleGoodies, &cheat);
    saved.Set(world.carried.skipShootGoodyWarning, 0);
    saved.Save(world.statistics);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint32_t index = 0;
        GoodyPropertiesResource& record = NewGoody(&index);
        record.canBeShotFlag = c.canBeShot;
        record.hitCount = 0; // the first hit destroys it
        record.minimumSpeed = record.maximumSpeed = 0;
        record.attractionFlag = 0;
        cheat = c.invincibleCheat;
        world.carried.skipShootGoodyWarning = 0;
        Goody* goody = nullptr;
        ASSERT_TRUE(world.goodies.StartGoody(index, ship->x + 400, ship->y + 400, 32, false, &goody));
        Steps(1); // the goody enters the collision field
        const uint32_t shotDown = world.statistics.events[kCombatGoodyShotDown];
        Projectile* shot = Bullet(c.owner, goody->x, goody->y);
        ASSERT_NE(shot, nullptr);
        CollisionDetectionShipProjectiles(world);
        EXPECT_EQ(goody->state == Goody::kFadingOut, c.hit);
        EXPECT_EQ(shot->active == 0, c.hit) << "a shot that hits ends; one that flies through goes on";
        EXPECT_EQ(world.statistics.events[kCombatGoodyShotDown], shotDown + (c.hit ? 1 : 0));
        EXPECT_EQ(world.carried.skipShootGoodyWarning, c.hit ? 1 : 0) << "after a hit the warning is not given again";
        shot->active = 0;
        goody->state = Goody::kInactive;
        Steps(1);
    }
}

} // namespace
