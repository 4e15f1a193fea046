// A world's table whose record managers are empty and never filled, for tests
// whose managers or pools resolve references through the table but use none
// of those records (what the references of their own records name is then not
// found). A test that needs records of a kind puts its own manager into a
// table of its own.
#pragma once

#include "WorldTables.h"

const WorldTables* EmptyRecordTables();
