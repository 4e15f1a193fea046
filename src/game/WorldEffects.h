// The effects' pools and overlays a world owns. They are made once with the
// world, each its own object, and kept apart from the world's values: their
// draws keep batching scratch (quads, counters) that is no part of what a
// game changes. The world lends the families `World::effects`, the table of
// pointers to them (EffectPools.h).
#pragma once

#include "Billboard.h"
#include "DebrisList.h"
#include "DistortionList.h"
#include "DoodadList.h"
#include "EffectPools.h"
#include "FaderList.h"
#include "FloaterList.h"
#include "FlyingTextList.h"
#include "ParticleList.h"
#include "ItemIndicator.h"
#include "MessageList.h"
#include "ProjectileList.h"
#include "WarpNexus.h"
#include "WeatherEffects.h"

struct WorldEffectPools
{
    Billboard billboard;
    ItemIndicator indicator;
    WarpNexus warpNexus;
    FlyingTextList flyingTexts;
    FloaterList floaters;
    DoodadList doodads;
    FaderList faders;
    WeatherEffects weather;
    // The particles every family starts.
    ParticleList particles;
    // The pieces the explosions throw.
    DebrisList debris;
    // The in-game messages.
    MessageList messages;
    // The screen distortions.
    DistortionList distortions;

    // What the projectiles' pool is made ready with (the start-up fills it):
    // the conversions, and the field and effects of this world its shots go
    // into. Declared before the pool, so it outlives it.
    ProjectileServices projectileServices;

    // The projectiles' pool: every shot of the world, whoever fires it. It
    // lives here rather than among the world's values for the same reason as
    // the pools above (its draw keeps a batch of glows, its step a table of
    // the children of split shots); the families that fire reach it through
    // the table (`EffectPools::projectiles`), the game folder through
    // `World::effects`.
    ProjectileList projectiles;

    // The generators the pools that draw are lent: the world's to every pool
    // a game step starts things in, and the screens' to the faders, which
    // only the screens' changes start, so that a fade in a menu or into a
    // game never moves the game's numbers.
    void LendGenerators(RandomGenerator* world, RandomGenerator* screens)
    {
        faders.random.lent = screens;
        RandomGenerator* const random = world;
        doodads.random.lent = random;
        floaters.random.lent = random;
        flyingTexts.random.lent = random;
        messages.random.lent = random;
        weather.random.lent = random;
        particles.random.lent = random;
    }

    // The clock every pool and overlay a game step or a screen's use of the
    // world moves times by: the world's. The faders, driven by the screens,
    // keep the program's.
    void LendClock(const VideoTimer* world)
    {
        billboard.videoTimer = world;
        indicator.videoTimer = world;
        warpNexus.videoTimer = world;
        flyingTexts.videoTimer = world;
        floaters.videoTimer = world;
        doodads.videoTimer = world;
        weather.videoTimer = world;
        messages.videoTimer = world;
        distortions.videoTimer = world;
        // The particles are lent no table: their pool takes the clock itself.
        particles.videoTimer = world;
    }

    // The table of these pools, as the families are lent it.
    EffectPools Table()
    {
        EffectPools table;
        table.billboard = &billboard;
        table.indicator = &indicator;
        table.warpNexus = &warpNexus;
        table.flyingTexts = &flyingTexts;
        table.floaters = &floaters;
        table.doodads = &doodads;
        table.faders = &faders;
        table.weather = &weather;
        table.particles = &particles;
        table.debris = &debris;
        table.messages = &messages;
        table.distortions = &distortions;
        table.projectiles = &projectiles;
        return table;
    }
};
