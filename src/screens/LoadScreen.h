// The load screen (LoadScreenMode, dialog 11000): loads the chosen scenario
// step by step, one loading step per frame, while it shows the title picture,
// the scenario's descriptions and a spinning wing nut. Every record a step
// reads redraws the screen through LoadScreenCallback (at most once per
// display refresh), so the wing nut keeps turning during long steps and a
// quit request is seen at once.
//
// Phases: waiting for the opening transition (no step run yet), loading (one
// step per frame, every step of the load), finishing (0.1 s after the last
// step the scenario container is closed and the screen leaves for level
// selection or the next game stage). Retrace synchronisation is off while loading.
//
// When the scenario cannot be opened the screen runs no step: it raises the
// alert with the reason and, once the alert is dismissed, goes back to the
// main screen.
#pragma once

#include <cstddef>
#include <cstdint>

struct World;
struct ModeLoop;

// Items reported through LoadScreenCallback since the counter was last cleared.
extern uint32_t loadScreenItemCounter;
// Frames of the load screen drawn in this run.
extern uint32_t loadScreenFramesDrawn;
// Loading steps are being run; the next step (0 to ScenarioLoadStepCount()).
extern int32_t performLoad;
extern int32_t currentScenarioItem;

void LoadScreenStart(ModeLoop& loop, World& w);
void LoadScreen(ModeLoop& loop, World& w);
// Draws one complete frame: wing nut, texts, the dialog, the quit and fade
// checks and the buffer swap.
void LoadScreenDraw(ModeLoop& loop, World& w);
// The mode loop and the world whose transition tiles the frames drawn between
// a load's records show (the readers' progress callback has no room for
// them): lent once by the start-up; none, those frames are not drawn.
void LendLoadScreenWorld(ModeLoop* loop, World* w);
// LoadScreenDraw on the lent loop and world when a display refresh has passed since
// the last frame (the screen would look the same before it); nothing without
// a lent loop and world.
void LoadScreenRedraw();
// The progress callback of every scenario reader: adds 1 to the item counter
// and redraws the load screen as LoadScreenRedraw does. Its arguments are not
// used.
void LoadScreenCallback(uint32_t number, uint32_t resourceID, bool read);
// Ends the scenario load and switches retrace synchronisation back on.
bool LoadScreenEnd();
// The summary line of finished loading step `step` (what it read, with the
// count of records it reported); false, with an empty text, for a step not
// finished in this load.
bool LoadScreenInfoLine(int32_t step, char* text, size_t size);
// Draws the summary lines of the finished steps down the progress area
// (control 6), one every 14 units from its top. The screen does not show them.
void LoadScreenDrawInfo();

// The alert text when the chosen scenario cannot be opened.
constexpr const char* kScenarioOpenFailedText = "The scenario could not be opened. The game goes back to the main menu.";
