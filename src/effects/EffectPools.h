// The effects a family starts, steps or draws: the pools and overlays of the
// world that runs it (its particles, debris, distortions, messages, billboard,
// item indicator, warp nexus, faders, flying texts, floaters, doodads and
// weather), and the pool of the shots its guns fire. The world owns them;
// whoever makes a family ready lends it this table once (a pool's Initialize,
// a family's set-up), and the family reaches the effects through it. A
// missing entry is an effect that is not there: a family starts nothing of
// it. The table must outlive what it is lent to.
//
// The particle and debris pools live in a higher layer, and the projectiles'
// pool in the weapons' layer; they are only named here.
#pragma once

#include <cstdint>

#include "RandomNumber.h"
#include "SoundEffects.h"

class Billboard;
class DebrisList;
class DistortionList;
class DoodadList;
class FaderList;
class FloaterList;
class FlyingTextList;
class ItemIndicator;
class MessageList;
class ProjectileList;
class ParticleList;
class WarpNexus;
class WeatherEffects;
struct ViewTransform;
class VideoTimer;

// What every enemy family reads of the level it runs in: whether the enemies
// stand still under a time stop (EnemiesFrozen: no craft, boss, barrier,
// ground unit, turret or tentacle moves, turns on its own, fires, launches,
// animates, smokes or sounds its ambient sound; a tentacle's chain still
// follows its boss, a falling helicopter still falls), and whether another enemy aircraft, or helicopter, may take up a hunt of
// the player (no more than four of a kind hunt at once; each pool works it
// out again after its step). The world owns it with the level's state.
struct EnemyWorldFlags
{
    uint32_t enemyUnitsFrozen = 0;
    uint32_t aircraftCanHuntPlayer = 1;
    uint32_t helicoptersCanHuntPlayer = 1;

    bool operator==(const EnemyWorldFlags&) const = default;
};

struct EffectPools
{
    ParticleList* particles = nullptr;
    DebrisList* debris = nullptr;
    DistortionList* distortions = nullptr;
    MessageList* messages = nullptr;
    Billboard* billboard = nullptr;
    ItemIndicator* indicator = nullptr;
    WarpNexus* warpNexus = nullptr;
    FaderList* faders = nullptr;
    FlyingTextList* flyingTexts = nullptr;
    FloaterList* floaters = nullptr;
    DoodadList* doodads = nullptr;
    WeatherEffects* weather = nullptr;
    // The projectiles every gun fires into (an emitter takes it when it is
    // made ready; none: it fires nothing). It rides with the effects because
    // every family that fires is lent this table already and hands it on to
    // its guns (weapons to their emitters, turrets to their gun, tentacles to
    // their turret).
    ProjectileList* projectiles = nullptr;
    // The view the world is seen through, for what a family decides in its
    // step by what is on the screen (a pilot's or a boss's radio call); its
    // draws are handed the view instead. None: nothing is on the screen.
    const ViewTransform* view = nullptr;
    // The generator of the world the effects run in: what a family lent the
    // table draws (a shot's spread, a piece of debris's throw, a parachute's
    // drift) comes from it, so a world's numbers are its own.
    RandomGenerator* random = nullptr;
    // The clock of the world the effects run in: what a family lent the
    // table times by and moves by. None: the family is not made ready.
    const VideoTimer* timer = nullptr;
    // The enemies' flags of the world the effects run in. None: nothing
    // stands still and every craft may hunt.
    EnemyWorldFlags* enemies = nullptr;
    // Whom the sounds a family lent the table plays are for: the world the
    // effects run in (its sound memory, clock and generator). None: the
    // program's (EffectSounds).
    const SoundEffectsFor* sounds = nullptr;
};

// Whether the enemies of the world a family is lent `effects` stand still.
inline bool EnemiesFrozen(const EffectPools* effects)
{
    return effects != nullptr && effects->enemies != nullptr && effects->enemies->enemyUnitsFrozen != 0;
}

// Whether a craft lent `effects` may take up a hunt of the player, by its
// kind's flag (`kind`, one of the hunters' flags of EnemyWorldFlags).
inline bool MayHuntPlayer(const EffectPools* effects, uint32_t EnemyWorldFlags::*kind)
{
    return effects == nullptr || effects->enemies == nullptr || effects->enemies->*kind == 1;
}

// The generator a family lent `effects` draws from: the table's, or `own`
// when it is lent no table or the table no generator.
inline RandomGenerator& EffectDraws(const EffectPools* effects, RandomGenerator& own)
{
    return effects != nullptr && effects->random != nullptr ? *effects->random : own;
}

// The sounds a family lent `effects` plays: the table's, or the program's
// when it is lent no table or the table none; none without a sound player.
inline const SoundEffectsFor* EffectSounds(const EffectPools* effects)
{
    return SoundEffects::For(effects != nullptr ? effects->sounds : nullptr);
}
