// The scores screen (ScoresScreenMode, dialog 24000): the online score boards
// of the score server, twenty ranks at a time, one board per game type (0 to
// 3) and difficulty (0 to 4), numbered 3 + 5 x type + difficulty. Arrows step
// through the game types (5, 7) and difficulties (8, 10) and page through a
// board (16, 17); done (0) returns to the main screen. Reached from the main
// menu and after a game: when `submitGameScore` is set the game's score is
// first submitted to its board, then the page around the player is shown.
//
// Every online operation runs in the score library while the progress
// overlay is up; the mode loop polls it through ScoresScreenPollProgress. A
// failed or unreachable server ends the overlay with an alert or a title that
// says so. The overlay has no button: a server that does not answer holds it
// until the transfer's time limit. The context is built from the current
// pilot's online identity (ShellServices); a pilot without one sees
// "Internet scores disabled for this player".
#pragma once

#include <cstdint>

#include "Tallyhold.h"

struct World;
struct ModeLoop;

void ScoresScreenStart(ModeLoop& loop, World& w);
void ScoresScreen(ModeLoop& loop, World& w);
// Destroys this visit's context.
void ScoresScreenEnd();
// Starts a retrieve: from rank `start` when it is 1 or more, else the page
// around the pilot.
void ScoresScreenGetInfo(ModeLoop& loop, World& w, int32_t gameType, int32_t difficulty, int32_t start);
// Starts the submission of the game just played.
void ScoresScreenSubmitScore(ModeLoop& loop, World& w);
// Called by the mode loop while the progress overlay raised here is up.
void ScoresScreenPollProgress(ModeLoop& loop, World& w);
// Fills the rows from the records received.
void ScoresScreenRetrieveCompleted();

// The board number of a game type and difficulty; -1 outside their ranges.
int32_t ScoresBoardNumber(int32_t gameType, int32_t difficulty);

constexpr int kScoreRows = 20;
constexpr int kScoreTextLength = 255;

// The screen's state. The rows and the record count outlive a visit: the
// page last shown is drawn again at the next visit until its first retrieve ends.
enum ScoreOperation : int32_t
{
    kNoScoreOperation = 0,
    kSubmitScoreOperation = 1,
    kRetrieveRangeOperation = 2,
    kRetrieveAroundUserOperation = 3,
};
extern TYContextHandle scoresContext;
extern int32_t scoreOperation;
extern int32_t currentGameType, currentGameDifficulty;
extern int32_t currentDisplayIndex;
extern _tyscorerecord tallyholdScoreTable[kScoreRows];
extern int32_t tallyholdScoreCount;
extern int32_t tallyholdScoresInTable;
extern char infoText1[kScoreRows][kScoreTextLength + 1], infoText2[kScoreRows][kScoreTextLength + 1],
    infoText3[kScoreRows][kScoreTextLength + 1], infoText4[kScoreRows][kScoreTextLength + 1],
    infoText5[kScoreRows][kScoreTextLength + 1];
extern double fadeStartTime[kScoreRows];
extern bool fadedIn[kScoreRows];
extern double infoScoreTextY[kScoreRows];
extern int32_t infoTextX, infoTextY, infoTextLeading;

// What drawing a row asks of the text renderer: its font, colour, scale and
// the vertical offset that makes room for the row under the mouse.
struct ScoreRowLook
{
    int32_t font;
    double red, green, blue, scale, offset;
};
// Row `k` of `rows` when `hovered` (-1: none) is under the mouse.
ScoreRowLook ScoresRowLook(int32_t k, int32_t hovered, int32_t rows, double leading);
// The row under a mouse at window height `mouseY` (y downwards); -1 for none.
int32_t ScoresRowUnderMouse(double mouseY);
// The transparency of row `k` at `now` (0 fully shown); marks it faded in at 0.
double ScoresRowFade(int32_t k, double now);
