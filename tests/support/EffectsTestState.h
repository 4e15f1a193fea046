// Puts the singletons and statics an overlay effect reads into a known state
// for one test and back afterwards: a fixed-step video timer of the test's
// own, a sprite manager of its own, the chosen game area, the settings'
// distortion switch, and a generator of its own seeded alike every time (the
// program's world's is seeded the same and put back); and a view of the game
// area the test hands its effects.
//
// The timer is the clock the test's effects are lent, as a world lends its
// own: a pool or overlay of the effects takes it in its `videoTimer` before
// it is made ready, a family lent a table of effects through the table
// (`Lend`). It is also put in as the program's clock while the test runs,
// for the faders, which the screens drive on that clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "EffectPools.h"
#include "RandomNumber.h"
#include "SavedGlobals.h"
#include "SpriteManager.h"
#include "VideoTimer.h"
#include "ViewTransform.h"

class SpriteImage;

class EffectsTestState
{
    // First of the members: the timer and the sprite manager below replace
    // their singletons, and the rest is put back after they are gone.
    SavedGlobals saved;

public:
    EffectsTestState(uint32_t gameWidth = 1024, uint32_t gameHeight = 768);
    ~EffectsTestState();
    EffectsTestState(const EffectsTestState&) = delete;
    EffectsTestState& operator=(const EffectsTestState&) = delete;

    // Lends the test's clock and generator to a table of effects, as a world
    // lends its own to its table.
    void Lend(EffectPools& table);
    // Advances the game clock by whole fixed steps covering `seconds`.
    void Advance(double seconds);
    // Advances the clock one step at a time, running `step` after each, for `seconds`.
    void Run(double seconds, const std::function<void()>& step);
    // The same until `done` answers true or `limit` seconds passed; the seconds it ran.
    double RunUntil(const std::function<bool()>& done, const std::function<void()>& step, double limit);
    // Adds a sheet in the host byte order to the test's sprite manager.
    bool AddSheet(uint32_t id, uint32_t frames = 1, double frameRate = 0.0, uint32_t loop = 0,
                  uint32_t size = 32);
    // A sheet of its own (not in the manager).
    static std::unique_ptr<SpriteImage> MakeSheet(uint32_t frames, double frameRate, uint32_t loop,
                                                  uint32_t size = 32);
    // Adds the fader sprites 51000-51025.
    bool AddFaderSheets();

    VideoTimer timer;
    // The generator the test's effects are lent, seeded alike in every test.
    static constexpr uint32_t kSeed = 12345;
    RandomGenerator random;
    std::unique_ptr<SpriteManager> sprites;
    // The view of the test's effects: the whole game area, the world's origin
    // at the screen's. The draws handed a view are handed this one.
    ViewTransform view;
};
