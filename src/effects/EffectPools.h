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

#include "RandomNumber.h"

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
};

// The generator a family lent `effects` draws from: the table's, or `own`
// when it is lent no table or the table no generator.
inline RandomGenerator& EffectDraws(const EffectPools* effects, RandomGenerator& own)
{
    return effects != nullptr && effects->random != nullptr ? *effects->random : own;
}
