// The program's one world. The program owns it: main hands it to the
// start-up, the event handlers and the mode loop, which hand it on to the
// screens. The name is declared in World.h only for the callers not yet
// handed a world; nothing else in the shell, the screens or the graphics
// names it.
#include "ScenarioRecords.h"
#include "World.h"
#include "WorldTables.h"

// The table is made before the world, in this one file, so the world is
// handed a table that already stands.
WorldTables worldTables;
World world(&worldTables);
