// The name entry screen (NameEntryScreenMode; its start makes dialog 25000
// current): the player names a finished game's score before it goes into the
// loaded scenario's local high score table. It shows the score, the level
// and the playing time, the place the score will take as a large faint number
// behind the dialog, a name field filled with the last name accepted in this
// run or the current pilot's name, and the picture filter controls. Accept (0,
// only while the name is not blank) adds the score and goes on to the scores
// screen; cancel (1) returns to the main screen without adding it.
#pragma once

#include <cstdint>

struct World;
struct ModeLoop;

class Thumbnail;

void NameEntryScreenStart(ModeLoop& loop, World& w);
void NameEntryScreen(ModeLoop& loop, World& w);
// Adds the score to the table under the name typed and remembers the name.
void NameEntryScreenEnd(World& w);
// Starts the picture flash at once.
void NameEntryScreenTakePicture();

// The screen's state (the name remembered lives for the whole run).
extern bool namePreviouslyEntered;
extern char lastNameUsed[256];
extern uint32_t pilotRank;
extern bool pilotPictureAllowed;
extern bool pilotThumbnailAvailable;
extern bool takePictureNow, pictureTakenAlready;
extern double pictureBrightness, pictureFlashTime;
extern bool brightnessIsFading, pictureFlashFaded;
extern Thumbnail pilotThumbnail;
