// Loading and unloading the scenario in play.
//
// Not built yet: only what shutdown calls is here; it logs that scenario
// loading is not there yet.
#pragma once

bool DestroyScenarioData();
