// Finding the scenario files of the data folder.
//
// Not built yet: only what start-up calls is here; it logs that scenario
// discovery is not there yet and finds nothing.
#pragma once

bool FindAllScenarios();
