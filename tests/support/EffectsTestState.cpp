/*
 * Gives a test a private clock, sprite manager and random generator, and puts the program's
 * globals back when the object dies. The constructor saves each global before it changes it,
 * installs the test's own objects and seeds both generators alike. A test then lends the clock and
 * generator to its effect table, adds plain white sprite sheets, and moves time forward through
 * Advance, Run or RunUntil. These count whole fixed steps, so equal durations give equal numbers
 * of frames.
 */
#include "EffectsTestState.h"
#include "SharedWorld.h"

#include "DisplayControl.h"
#include "General.h"
#include "MFile.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "SpriteRecordBuilder.h"
#include "Trigonometry.h"
#include "World.h"

namespace {

// The frames lie side by side in one row: 4 frames of size 32 make a 128 x 32 image with a 4 x 1
// grid and frames 0 to 3. `frames` must be at least 1, because `frames - 1` is unsigned and would
// wrap at 0.
std::vector<uint8_t> SheetRecord(uint32_t frames, double frameRate, uint32_t loop, uint32_t size)
{
    return SpriteRecordBuilder(ResourceLayout::HostByteOrder())
        .Format(SpriteRecord::kRGBA)
        .Size(size * frames, size)
        .Grid(frames, 1)
        .Loop(loop)
        .Frames(0, frames - 1)
        .FrameRate(frameRate)
        .Fill({255, 255, 255, 255})
        .Build();
}

} // namespace

EffectsTestState::EffectsTestState(uint32_t gameWidth, uint32_t gameHeight)
    : saved(VideoTimer::videoTimer, SpriteManager::spriteManager)
{
    // These are saved before the code below overwrites them. The two generator fields belong
    // together, since both make up the state that Seed changes.
    saved.Save(world.random.currentSeed, world.random.numberCranks, MFile::currentEndianness);
    Trigonometry trigonometry;
    trigonometry.Initialize();
    timer.ResetTiming(videoTimerFixedStep);
    timer.clock = 100.0;
    // The program's clock too, for the faders the screens drive on it.
    VideoTimer::videoTimer = &timer;
    sprites = std::make_unique<SpriteManager>();
    sprites->Initialize();
    SpriteManager::spriteManager = sprites.get();
    saved.Set(displayControl.chosenGameWidth, gameWidth);
    saved.Set(displayControl.chosenGameHeight, gameHeight);
    saved.Set(general.distortionsOff, 0);
    view.SetVisibleArea(gameWidth, gameHeight);
    // Sheet records are built in host byte order, so the reader's current order has to match
    // before one is loaded.
    MFile::currentEndianness = MFile::hostEndianness;
    random.Seed(kSeed);
    // The families not yet lent a generator draw from the program's world's.
    world.random.Seed(kSeed);
}

// The manager and the timer go first, then `saved` puts the singletons back.
EffectsTestState::~EffectsTestState() = default;

void EffectsTestState::Lend(EffectPools& table)
{
    table.timer = &timer;
    table.random = &random;
}

void EffectsTestState::Advance(double seconds)
{
    // Rounds to the nearest whole step, so a quotient that lands just under a whole number does
    // not lose one. With a step of 0.25, 0.6 seconds gives 2.4 + 0.5 = 2.9, hence 2 steps.
    const int steps = static_cast<int>(seconds / timer.fixedStep + 0.5);
    for (int i = 0; i < steps; ++i)
        timer.TimeFrame();
}

void EffectsTestState::Run(double seconds, const std::function<void()>& step)
{
    // The condition never holds, so only the time limit ends the run.
    RunUntil([] { return false; }, step, seconds);
}

double EffectsTestState::RunUntil(const std::function<bool()>& done, const std::function<void()>& step,
                                  double limit)
{
    const int steps = static_cast<int>(limit / timer.fixedStep + 0.5);
    int i = 0;
    // `done` is asked before each step, so a condition that already holds runs nothing and returns
    // 0. At the limit it is not asked again, so the result alone does not tell whether the last
    // step met it.
    for (; i < steps && !done(); ++i)
    {
        timer.TimeFrame();
        step();
    }
    return i * timer.fixedStep;
}

bool EffectsTestState::AddSheet(uint32_t id, uint32_t frames, double frameRate, uint32_t loop, uint32_t size)
{
    std::vector<uint8_t> record = SheetRecord(frames, frameRate, loop, size);
    return sprites->InitializeNewSpriteFromData(record.data(), static_cast<uint32_t>(record.size()), id);
}

std::unique_ptr<SpriteImage> EffectsTestState::MakeSheet(uint32_t frames, double frameRate, uint32_t loop,
                                                         uint32_t size)
{
    std::vector<uint8_t> record = SheetRecord(frames, frameRate, loop, size);
    auto image = std::make_unique<SpriteImage>();
    if (!image->InitializeFromMemory(record.data(), static_cast<uint32_t>(record.size())))
        return nullptr;
    return image;
}

bool EffectsTestState::AddFaderSheets()
{
    // Stops at the first sheet that fails; those added before it stay in the manager.
    for (uint32_t id = 51000; id <= 51025; ++id)
        if (!AddSheet(id))
            return false;
    return true;
}
