// The credits screen (CreditsScreenMode, dialog 27000), opened from the main
// screen. Its 36 lines fly into a table of twelve sections placed by control
// 3's rectangle: a role heading on the left, up to four names to its right,
// the last section five lines of thanks. A small glowing cursor then walks the
// sections: it blinks at a section's start, glides along it while a pale band
// over the line fades, blinks at its end and steps down to the next section,
// from the last back to the first. OK (control 0, also Return) returns to the
// main screen with the song still playing.
#pragma once

#include <cstdint>

struct World;
struct ModeLoop;

void CreditsScreenStart(ModeLoop& loop, World& w);
// Works out the section colours and starts the 36 lines as flying texts.
void CreditsScreenStartText(World& w);
void CreditsScreen(ModeLoop& loop, World& w);
// Nothing to undo: the lines leave with the next screen's pool emptying.
void CreditsScreenEnd();

// One line of the credits table.
struct CreditLine
{
    bool heading;
    const char* text;
    int32_t column; // 0 the heading column, 1 to 4 the name columns
    int32_t row;
    int32_t colourIndex;
    double delay; // seconds before it starts to fly in
};
constexpr int kCreditLineCount = 36;
extern const CreditLine kCreditLines[kCreditLineCount];

// The table's geometry from control 3's rectangle: the five column x
// positions and the y of a row (a heading 2 units higher).
struct CreditsGeometry
{
    double columnX[5];
    double top;
    double RowY(int32_t row, bool heading) const { return top - 8.5 - 17.0 * row + (heading ? 2.0 : 0.0); }
};
CreditsGeometry CreditsGeometryFor(double left, double right, double top);

// The walking cursor and the band behind it (times from the video timer).
struct CreditsCursor
{
    double linesSpacing = 34.0;
    int32_t linesInitialBlinks = 2;
    int32_t linesFinalBlinks = 4;
    double linesBlinkPhaseRate = 6.0;
    double linesMoveTime = 0.4;
    double linesFadeTime = 1.0;
    int32_t linesPhase = 0; // 0 blinking at the start, 1 gliding, 2 blinking at the end
    int32_t linesRemainingBlinks = 0;
    double linesBlinkPhase = 0.0;
    double linesTransparency = 0.0;
    double linesXOffset = 0.0, linesYOffset = 0.0;
    double linesStartXOffset = 0.0, linesEndXOffset = 0.0;
    double linesYStartingOffset = 0.0;
    int32_t linesCurrentLine = 0;
    double linesLastTime = 0.0;
    int32_t linesIsFading = 0;
    double linesFadeStartTime = 0.0, linesFadeAmount = 0.0;
    double linesNormalUpSize = 17.0, linesNormalDownSize = 17.0;
    double linesExtraUpSize = 17.0, linesExtraDownSize = 34.0;
    double linesCurrentUpSize = 17.0, linesCurrentDownSize = 17.0;

    // One frame of the cursor and the band at time `now`, `dt` after the last.
    void Step(double now, double dt);
};
extern CreditsCursor creditsCursor;
