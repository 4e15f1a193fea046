// Where one resource a record refers to goes when a level's resource list is
// built: a sprite sheet or a sound effect is an entry of the list itself;
// a record of another manager lists, through that manager, what it needs in
// turn. The record managers' reference tables name only the type and the ID;
// this is the one place that knows which manager holds which type.
#pragma once

#include <cstdint>

struct WorldTables;

// Lists resource `id` of `type` for `level`; `label` and `owner` name the
// record that needs it (an entry of the list keeps them). A type without a
// taker, or a taker not yet made, lists nothing; nor do the record kinds of the
// world's table, which only the form below reaches.
void ListReferencedResource(uint32_t level, uint32_t type, uint32_t id, const char* label, uint32_t owner);
// The same, for a caller handed the world's table: the record kinds the table
// holds (particles, projectiles, emitters, weapons, explosions, the player's
// aircraft, ground units, air and map barriers) are listed through its
// managers; without a table, or without the manager, they list nothing.
void ListReferencedResource(const WorldTables* tables, uint32_t level, uint32_t type, uint32_t id, const char* label,
                            uint32_t owner);
