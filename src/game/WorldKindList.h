// The kinds of world object the game has, by name, in the order the world
// step moves them. Each name is a row `world_kinds::<Name>` written in
// src/game/kinds/<Name>.cpp together with everything its kind does; adding a
// kind is writing that file and adding its name here. A kind that is not the
// game's own (a tool's, a test's) is added at run time by AddWorldKind
// (WorldKinds.h) instead.
#pragma once

#define ORVEX_WORLD_KINDS(KIND)                                                                                        \
    KIND(PlayerAircraft)                                                                                               \
    KIND(EnemyAircraft)                                                                                                \
    KIND(Helicopters)                                                                                                  \
    KIND(Goodies)                                                                                                      \
    KIND(Clouds)                                                                                                       \
    KIND(Doodads)                                                                                                      \
    KIND(Teleporters)                                                                                                  \
    KIND(Particles)                                                                                                    \
    KIND(Projectiles)                                                                                                  \
    KIND(Debris)                                                                                                       \
    KIND(ExtraLayer)                                                                                                   \
    KIND(ParticleLayer)                                                                                                \
    KIND(GroundUnits)                                                                                                  \
    KIND(AirBarriers)                                                                                                  \
    KIND(MapBarriers)                                                                                                  \
    KIND(Rogues)                                                                                                       \
    KIND(AirBosses)                                                                                                    \
    KIND(GroundBosses)                                                                                                 \
    KIND(SnakeBosses)                                                                                                  \
    KIND(Carrier)                                                                                                      \
    KIND(AmbientSounds)

struct WorldKind;

namespace world_kinds {
#define ORVEX_DECLARE_WORLD_KIND(Name) extern const WorldKind Name;
ORVEX_WORLD_KINDS(ORVEX_DECLARE_WORLD_KIND)
#undef ORVEX_DECLARE_WORLD_KIND
} // namespace world_kinds
