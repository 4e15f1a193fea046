// Loading and unloading the scenario in play.
//
// A scenario load is split into steps so that the load screen can run one
// per frame: StartScenarioLoad opens the chosen scenario file (an entry of
// availableScenarios) into `scenarioResourceFile`; ReadScenarioItem(step)
// runs one step each, in a fixed order: seven steps that read no record
// family (the description, the properties, the graphics, the sounds and the
// music tracks), then one step per record family (RecordFamilies.h), handing
// the open container and the load screen's progress callback to the data
// managers; EndScenarioLoad closes the container, marks the scenario loaded
// and creates its score tables. DestroyScenarioData deletes what loading
// filled, so that another scenario can be loaded; it may run when nothing is
// loaded.
#pragma once

#include <cstdint>

#include "MResourceFile.h"

// Open from StartScenarioLoad to EndScenarioLoad.
extern MResourceFile scenarioResourceFile;

// The steps of a load of the game's own record families; with families added
// (AddRecordFamily) a load has ScenarioLoadStepCount() steps.
constexpr int32_t kNumberScenarioLoadSteps = 32;

struct World;

bool StartScenarioLoad(int32_t index);
// Steps outside 0 to ScenarioLoadStepCount() - 1 do nothing and return
// false; every other step returns its step operation's result (the steps of
// the managers return true whatever their manager reported). The maps' step
// (29 of the game's own) builds the map layers of `w`.
bool ReadScenarioItem(World& w, int32_t step);
bool EndScenarioLoad();

// Always true. `w`, the world the data was played in, is made fresh.
bool DestroyScenarioData(World& w);
// The whole load of scenario `index` as the load screen makes it, one step
// after the other: StartScenarioLoad, every step, EndScenarioLoad; logs
// the scenario's title and level count. False when the file cannot be
// opened or closed.
bool LoadScenarioThroughLoadSteps(World& w, int32_t index);

// The step operations: each reads `scenarioResourceFile` and returns true.
bool ReadScenarioDescription();
bool ReadScenarioProperties();
bool ReadScenarioSpriteGraphics();
bool ReadScenarioTextureGraphics();
bool ReadScenarioTileGraphics();
bool ReadScenarioGameSounds();
bool ReadScenarioMusicTracks();
bool ReadScenarioParticles();
bool ReadScenarioProjectiles();
bool ReadScenarioDebris();
bool ReadScenarioExplosions();
bool ReadScenarioEmitters();
bool ReadScenarioWeapons();
bool ReadScenarioPlayerAircraft();
bool ReadScenarioEnemyAircraft();
bool ReadScenarioEnemyHelicopters();
bool ReadScenarioGoodies();
bool ReadScenarioClouds();
bool ReadScenarioTeleporters();
bool ReadScenarioTurrets();
bool ReadScenarioTentacles();
bool ReadScenarioGroundUnits();
bool ReadScenarioAirBarriers();
bool ReadScenarioMapBarriers();
bool ReadScenarioCarriers();
bool ReadScenarioEnemyRogues();
// Bosses, then the ground bosses' references resolved again.
bool ReadScenarioBosses();
bool ReadScenarioGroundBosses();
// Snake bosses, then the ground bosses' references resolved again.
bool ReadScenarioSnakeBosses();
// The maps and their layers, then the twelve layers of `w` from the first map.
bool ReadScenarioBackgroundMaps(World& w);
// The twelve map layers of `w` set up from the scenario's map `mapIndex` (the
// load sets the program's world's up from its first map; another world of
// the program is set up the same way).
void SetUpWorldLayers(World& w, uint32_t mapIndex);
bool ReadScenarioGameLevels();
bool ReadScenarioAircraftProgression();

// The briefing's step-wise loading of a level's listed resources: opens the
// loaded scenario's file (with the sprite reduction of the texture detail),
// reads one listed 'SPRT' or 'SEFF' resource, closes the file (the reduction
// back at rest), and resolves the data managers' references anew.
bool OpenScenarioForLevelResources();
bool ReadLevelResource(uint32_t type, uint32_t resourceID);
void CloseScenarioForLevelResources();
void UpdateReferencesAfterLevelResources();
