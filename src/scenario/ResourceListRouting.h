// Where one resource a record refers to goes when a level's resource list is
// built: a sprite sheet or a sound effect is an entry of the list itself;
// a record of another manager lists, through that manager, what it needs in
// turn. The record managers' reference tables name only the type and the ID;
// this is the one place that knows which manager holds which type.
#pragma once

#include <cstdint>

struct WorldTables;

// Lists resource `id` of `type` for `level`; `label` and `owner` name the
// record that needs it (an entry of the list keeps them). The managers of the
// world's records are those of `tables` (the lister's own). A type without a
// taker, or a taker not yet made, lists nothing.
void ListReferencedResource(const WorldTables* tables, uint32_t level, uint32_t type, uint32_t id, const char* label,
                            uint32_t owner);
// The same for a lister handed no table: the records the table holds are not listed.
void ListReferencedResource(uint32_t level, uint32_t type, uint32_t id, const char* label, uint32_t owner);
