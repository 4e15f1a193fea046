#include "DemoWorld.h"
#include "SharedWorld.h"

#include <GL/gl.h>

#include <filesystem>

#include "DebrisList.h"
#include "DebrisManager.h"
#include "DisplayControl.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "FaderList.h"
#include "GLBuffer.h"
#include "Game.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "GLTestContext.h"
#include "HudItems.h"
#include "MFile.h"
#include "MusicTrackPlayer.h"
#include "ParticleList.h"
#include "ParticleManager.h"
#include "PlatformFolders.h"
#include "PlatformMixer.h"
#include "PlatformGLContext.h"
#include "PlayerAircraftList.h"
#include "ProjectileList.h"
#include "ProjectileManager.h"
#include "Radar.h"
#include "RandomNumber.h"
#include "Scenario.h"
#include "ScenarioDiscovery.h"
#include "ScenarioLoading.h"
#include "ScenarioRecords.h"
#include "SoundEffects.h"
#include "SoundLoops.h"
#include "GameLoop.h"
#include "World.h"

namespace demo_world {

namespace {

bool loaded = false;
bool loadedWithTextures = false;
bool interfaceReady = false;

} // namespace

ModeLoop& ProgramLoop()
{
    static ModeLoop loop;
    return loop;
}

bool ProgramGlobals()
{
    static const bool globals = InitializeGlobals(ProgramLoop(), world);
    return globals;
}

bool Load(bool interface)
{
    if (!std::filesystem::is_directory("Orvex Saltra Data"))
        return false;
    if (!ProgramGlobals())
        return false;
    platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
    bool ok = true;
    // What the start-up sets up for drawing is set up once per process, as
    // the program does, whichever suite asks for it first: on the shared
    // drawing context, so that its sheets and fonts get their textures even
    // when the first suite to ask draws nothing itself (the pictures drawn
    // later would otherwise find none).
    if (interface && !interfaceReady)
    {
        GLTestContext::Acquire();
        ok = InitializeGraphics() && InitializeTextRenderer();
        for (bool (*step)(World&) : {&InitializeFaderList, &InitializeItemIndicator, &InitializeWarpNexus,
                                     &InitializeBillboard})
            ok = ok && step(world);
        interfaceReady = ok;
    }
    // Another suite may have unloaded the scenario since, loaded its own
    // unaltered copy, or loaded it without a drawing context, so without
    // textures: the demo is loaded afresh then.
    const bool context = platform::PlatformGLContext::HasCurrentContext();
    if (ok && loaded && scenarioLoaded != 0 && (loadedWithTextures || !context))
    {
        platform::SetApplicationFolderOverride("");
        return true;
    }
    Unload();
    loadedWithTextures = context;
    ok = ok && FindAllScenarios() && StartScenarioLoad(scenarioDefaultIndex);
    if (ok)
    {
        for (int32_t step = 0; step < kNumberScenarioLoadSteps; step++)
            ReadScenarioItem(world, step);
        ok = EndScenarioLoad();
    }
    platform::SetApplicationFolderOverride("");
    MFile::currentEndianness = MFile::hostEndianness;
    if (!ok || particleManager.ResourceCount() == 0 || projectileManager.ResourceCount() == 0)
        return false;
    // Kinds that stay live through a whole run, so that filled pools stay full.
    ParticlePropertiesResource& particle = *particleManager.GetParticle(0);
    particle.lifetimeMin = particle.lifetimeMax = 1e6f;
    ProjectilePropertiesResource& projectile = *projectileManager.GetProjectile(0);
    projectile.bulletLifetime = projectile.missileLifetime = projectile.beamLifetime = 1e6f;
    loaded = true;
    return true;
}

void Unload()
{
    if (!loaded && scenarioLoaded == 0)
        return;
    musicTrackPlayer.StopPlayingTrack();
    soundEffects.Silence(soundEffects.program);
    soundLoops.Silence(soundLoops.program);
    // The null device a suite opened to be timed by Render() moves only when
    // rendered: without that, the commands the stopped voices queued in
    // earlier tests stay queued, and once a voice's queue is full no sound
    // can start on it.
    if (platform::Mixer& mixer = platform::SystemMixer(); mixer.RendersByHand())
    {
        int16_t frame[2] = {};
        mixer.Render(frame, 1);
    }
    soundLoops.SilencePlayerChannel(soundLoops.program);
    DestroyScenarioData(world);
    // The radar keeps the level's sprites until the next level build.
    world.radar.initialized = 0;
    // A transition a played level started (the campaign's last fade) would
    // still darken the frames of the suites after.
    FaderList& faders = *world.effects.faders;
    for (Fader* fader = faders.GetFirstLinkedObject(); fader != nullptr; fader = faders.GetNextLinkedObject())
        fader->objectActive = false;
    faders.Update();
    loaded = false;
}

void SoundPlayerAtStart()
{
    soundEffects.Silence(soundEffects.program);
    soundLoops.Silence(soundLoops.program);
    soundEffects.PollChannels(soundEffects.program);
    world.hud.speechPhase = HudItems::kPhaseFree;
    world.hud.placardState = HudItems::kPlacardHidden;
    // What the players remember of the sounds outside a world (a game's
    // own is the world's, new with each game).
    soundEffects.own = SoundEffectsMemory{};
    soundLoops.own = DroneMemory{};
}

const char* StartShownLevel(uint32_t width, uint32_t height, int32_t levelIndex)
{
    if (!GLTestContext::Acquire(static_cast<int>(width), static_cast<int>(height), true) || !Load(true))
        return "no GL context or the demo scenario could not be loaded";
    UseDisplaySize(width, height);
    if (!StartLevel(5, levelIndex) || world.control.levelIndex != levelIndex)
        return "the demo scenario's level could not be built";
    for (int i = 0; i < 100; i++)
        UpdateGameObjects(world);
    return nullptr;
}

bool StartLevel(int64_t seed, int32_t levelIndex)
{
    SoundPlayerAtStart();
    world.start.worldStartClock = 1000.0;
    world.start.worldRandomSeed = seed;
    world.control.gameActive = 0;
    return BeginNewGame(world, levelIndex) && InitializeGameMode(world) && world.playerAircraftList.controlledAircraft != nullptr;
}

Projectile* BareShot()
{
    Projectile* shot = world.effects.projectiles->GetNextObject();
    if (shot == nullptr)
        return nullptr;
    const ProjectileServices* services = shot->services;
    const uint16_t index = shot->poolIndex;
    shot->ResetSlot();
    if (!shot->Initialize(services))
        return nullptr;
    shot->poolIndex = index;
    shot->active = 1;
    return shot;
}

uint32_t LiveProjectiles()
{
    uint32_t live = 0;
    ProjectileList& shots = *world.effects.projectiles;
    for (uint16_t slot = 0; slot < shots.Count(); ++slot)
        live += shots[slot].active ? 1 : 0;
    return live;
}

void FillPools(uint32_t enemies, uint32_t debris)
{
    const PlayerAircraft* aircraft = world.playerAircraftList.controlledAircraft;
    if (aircraft == nullptr)
        return;
    const double x = aircraft->x, y = aircraft->y;
    int guard = 0;
    ParticleList& particles = *world.effects.particles;
    while (particles.numberObjects < ParticleList::kCapacity - 1 && guard++ < 20000)
        particles.StartParticleCluster(0, 1, x + world.random.Range(800) - 400, y + world.random.Range(600) - 300, 0,
                                       0, 0);
    guard = 0;
    while (LiveProjectiles() < ProjectileList::kCapacity && guard++ < 1000)
        world.effects.projectiles->StartProjectile(0, x + world.random.Range(400) - 200,
                                                   y + world.random.Range(400) - 200, world.random.Angle(), 0, 1, 0,
                                                   0, nullptr, Projectile::kProjectileOwnerPlayer, false, 0);
    const uint32_t kinds = enemyAircraftManager.ResourceCount();
    if (enemies > 0 && kinds > 0)
        world.enemyAircraftList.RaiseActiveLimit(enemies + world.enemyAircraftList.numberObjects);
    for (uint32_t i = 0; i < enemies && kinds > 0; i++)
    {
        world.enemyAircraftList.StartEnemyAircraft(i % kinds, x + world.random.Range(600) - 300,
                                             y + world.random.Range(400) - 200, world.random.Angle(), 60.0,
                                             nullptr, nullptr, nullptr, nullptr, 0.0, x - 400, x + 400, y - 300, y + 300, true,
                                             nullptr);
    }
    for (uint32_t i = 0; i < debris && debrisManager.ResourceCount() > 0; i++)
        world.effects.debris->StartDebris(i % debrisManager.ResourceCount(), nullptr, x + world.random.Range(600) - 300,
                               y + world.random.Range(400) - 200, world.random.Angle(), 40.0,
                               world.random.Range(100) - 50.0, world.random.Range(100) - 50.0);
}

} // namespace demo_world

namespace demo_world {

void UseDisplaySize(uint32_t width, uint32_t height)
{
    displayAreaWidth = gameAreaWidth = width;
    displayAreaHeight = gameAreaHeight = height;
    shipX = width * 0.5;
    shipY = height * 0.5;
}

bool UseMenuDisplay(uint32_t width, uint32_t height)
{
    UseDisplaySize(width, height);
    screenWidth = width;
    screenHeight = height;
    displayControl.chosenGameWidth = width;
    displayControl.chosenGameHeight = height;
    dialogXOffset = (width - 800.0) / 2.0;
    dialogYOffset = (height - 600.0) / 2.0;
    platform::SetApplicationFolderOverride(std::filesystem::current_path().string());
    const bool ready = InitializeDialogs() && InitializeBackgroundDisplay(world);
    platform::SetApplicationFolderOverride("");
    return ready;
}

void UseWholeDrawingBuffer(uint32_t width, uint32_t height)
{
    const auto w = static_cast<GLsizei>(width), h = static_cast<GLsizei>(height);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBuffer.initialized = 1;
    glBuffer.contextDisabled = 0;
    glBuffer.gameAreaLeft = 0;
    glBuffer.gameAreaTop = 0;
    glBuffer.gameAreaRight = w;
    glBuffer.gameAreaBottom = h;
    glBuffer.gameAreaWidth = w;
    glBuffer.gameAreaHeight = h;
}

} // namespace demo_world
