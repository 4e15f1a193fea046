/*
 * Builds a separate world on its own copy of the shared world's tables.
 */
#include "WiredWorld.h"

#include "DemoWorld.h"
#include "GameGlobals.h"
#include "GameInitialize.h"
#include "ScenarioLoading.h"
#include "SharedWorld.h"

WiredWorld::WiredWorld()
{
    // The wiring reaches the start-up's record managers and settings.
    demo_world::ProgramGlobals();
    tables = std::make_unique<WorldTables>(*world.tables);
    w = std::make_unique<World>(*tables);
    // The copied tables still carry the shared world's statistics pointer until this line.
    tables->statistics.game = &w->statistics;
    WireWorld(*w);
    if (scenarioLoaded != 0)
        SetUpWorldLayers(*w, 0);
    w->switches.billboardTutorialModeActive = 0;
}

WiredWorld::~WiredWorld() = default;
