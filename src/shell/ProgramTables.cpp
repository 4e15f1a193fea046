// The program's read-only table: the scenario's record managers
// (ScenarioRecords) and the conversions of the settings, which the shell
// fills and every world the program makes is handed.
#include "ScenarioRecords.h"
#include "WorldTables.h"

WorldTables worldTables;
