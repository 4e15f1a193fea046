// The level selection screen (LevelSelectScreenMode, dialog 28000): one
// button per level of the loaded scenario (controls 3 to 52, the first 50
// levels) with the level's name under it. Choosing one starts a new game at
// that level; there is no way back, only a level or a quit request ends it.
#pragma once

#include <cstdint>

#include "TextRendererFontType.h"

struct World;
struct ModeLoop;

constexpr int32_t kLevelSelectSlots = 50;
constexpr int16_t kFirstLevelButton = 3;

extern int32_t levelExists[kLevelSelectSlots];
extern char levelNames[kLevelSelectSlots][256];
// Where each level's name is drawn (centred) under its button, and in which font.
extern double levelNamesX[kLevelSelectSlots];
extern double levelNamesY[kLevelSelectSlots];
constexpr TextRendererFontType kLevelNameFont = kMicroFont;

void LevelSelectScreenStart(ModeLoop& loop, World& w);
void LevelSelectScreen(ModeLoop& loop, World& w);
void LevelSelectScreenEnd();
// What choosing the level of index `level` does: a new game begins at it and
// is cached as the game its level restarts from, and the screen leaves.
void LevelSelectScreenStartLevel(ModeLoop& loop, World& w, int32_t level);
