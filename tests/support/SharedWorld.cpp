#include "SharedWorld.h"

#include "ScenarioRecords.h"

World world(&worldTables);
