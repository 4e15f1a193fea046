/*
 * Shows one online score board at a time and, when the loop asks for it, first submits the score
 * of the game just played. The start creates the library context and begins an operation, or puts
 * it off behind an alert. The poll function collects the outcome: a submission leads on to a
 * retrieval around the player, and a retrieval fills the row texts that the frame function draws
 * with a staggered fade. `scoreOperation` tells the poll which of the two has ended. Leaving by
 * the done button destroys the context.
 */
#include "ScoresScreen.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "AlertOverlay.h"
#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "FlyingTextList.h"
#include "GameControl.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "Logger.h"
#include "Music.h"
#include "ScoreTableManager.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "TextRenderer.h"
#include "World.h"

// Owned by this screen: made in the start, destroyed in the end function. It is null when the
// player has no usable online identity, so each use of the library tests it first.
TYContextHandle scoresContext = nullptr;
// The operation under way. It is set before the library is called and taken back when the call
// cannot start.
int32_t scoreOperation = kNoScoreOperation;
// The board being looked at. It begins as the settings' type and difficulty and then follows the
// arrow controls, without changing the settings.
int32_t currentGameType = 0, currentGameDifficulty = 0;
// The rank of the first row shown, counted from 1. The page controls move it, and a finished
// retrieval replaces it with the rank really received.
int32_t currentDisplayIndex = 1;
// A retrieval is given pointers to this table and to the two counts below, and the results are
// read after the poll reports the end. They must therefore outlive the function that starts it.
_tyscorerecord tallyholdScoreTable[kScoreRows] = {};
int32_t tallyholdScoreCount = 0;
// Compared with the last rank shown to decide whether there is a next page, and used to limit
// paging.
int32_t tallyholdScoresInTable = 0;
// One array for each column, written when a retrieval completes and read in each frame.
char infoText1[kScoreRows][kScoreTextLength + 1] = {}, infoText2[kScoreRows][kScoreTextLength + 1] = {},
     infoText3[kScoreRows][kScoreTextLength + 1] = {}, infoText4[kScoreRows][kScoreTextLength + 1] = {},
     infoText5[kScoreRows][kScoreTextLength + 1] = {};
// May lie in the future: later rows start their fade a little after the first.
double fadeStartTime[kScoreRows] = {};
bool fadedIn[kScoreRows] = {};
// The middle of each row, in coordinates that grow upwards, so row 0 has the largest value.
double infoScoreTextY[kScoreRows] = {};
int32_t infoTextX = 0, infoTextY = 0, infoTextLeading = 0;

namespace {

constexpr int16_t kDone = 0;
constexpr int16_t kSubmitButton = 4;
constexpr int16_t kPreviousType = 5;
constexpr int16_t kNextType = 7;
constexpr int16_t kPreviousDifficulty = 8;
constexpr int16_t kNextDifficulty = 10;
constexpr int16_t kTitle = 14;
constexpr int16_t kScoreArea = 15;
constexpr int16_t kPreviousPage = 16;
constexpr int16_t kNextPage = 17;
constexpr int32_t kGameTypes = 4;
constexpr int32_t kDifficulties = 5;
// Both times are in the unit of ScreenNow. Row 10 would start 0.25 after the first row and be
// fully shown at 1.0.
constexpr double kRowFadeTime = 0.75;
constexpr double kRowFadeStagger = 0.025;

// Column offsets from the left edge: layout a (game types 0 and 1, four
// columns) and layout b (types 2 and 3, with points per second).
constexpr double kColumnsA[5] = {20.0, 220.0, 475.0, 550.0, 700.0};
constexpr double kColumnsB[5] = {20.0, 170.0, 375.0, 550.0, 700.0};

uint32_t SettingsGameType()
{
    return shellServices.gameType != nullptr ? shellServices.gameType() : 0;
}

uint32_t SettingsDifficulty()
{
    return shellServices.difficulty != nullptr ? shellServices.difficulty() : 0;
}

const char* TypeName(int32_t type)
{
    // A missing service or name gives an empty text, because the result goes into a "%s", which
    // must not get a null pointer.
    const char* name = shellServices.gameTypeName != nullptr ? shellServices.gameTypeName(static_cast<uint32_t>(type))
                                                             : nullptr;
    return name != nullptr ? name : "";
}

const char* DifficultyName(int32_t difficulty)
{
    const char* name = shellServices.difficultyBoardName != nullptr
                           ? shellServices.difficultyBoardName(static_cast<uint32_t>(difficulty))
                           : nullptr;
    return name != nullptr ? name : "";
}

void SetTitle(const char* text)
{
    char shown[kScoreTextLength + 1];
    LocalizeScreenText(text, shown, sizeof shown);
    SetEditItemText(kTitle, shown);
}

// A title naming the board shown: `format` is one of this file's own
// patterns with two %s, never a text from outside.
void SetBoardTitle(const char* format)
{
    char title[kScoreTextLength + 1];
    std::snprintf(title, sizeof title, format, TypeName(currentGameType), DifficultyName(currentGameDifficulty));
    SetEditItemText(kTitle, title);
}

void SetBoardControlsActive(bool active)
{
    // Runs through all control numbers from 5 to 10, so 6 and 9, which have no constant here, are
    // switched as well.
    for (int16_t c = kPreviousType; c <= kNextDifficulty; ++c)
        SetDialogControlActive(c, active);
}

void ShowProgress(ModeLoop& loop, const char* message)
{
    char text[kOverlayMessageLength + 1];
    LocalizeScreenText(message, text, sizeof text);
    DisplayProgress(loop, text);
}

// The longest failure reason of the score library kept for the log (bytes).
constexpr int kFailureReasonLength = 96;

// The submission failed: the alert says so; why is in the log.
void ShowRecordingError(ModeLoop& loop)
{
    char text[kOverlayMessageLength + 1];
    LocalizeScreenText("Score recording error.", text, sizeof text);
    DisplayAlert(loop, text);
}

// The localized text of `key` with its %s filled, in order, by `values`; a
// %s without a value stays empty. The values are never read as a format.
std::string FillLocalizedText(const char* key, std::initializer_list<std::string> values)
{
    char format[kOverlayMessageLength + 1];
    LocalizeScreenText(key, format, sizeof format);
    std::string text;
    const std::string* value = values.begin();
    for (const char* c = format; *c != '\0'; ++c)
    {
        // Only the exact pair "%s" takes a value; any other percent sign is copied. A pair left
        // over once the values are used up disappears from the text.
        if (c[0] == '%' && c[1] == 's')
        {
            if (value != values.end())
                text += *value++;
            ++c;
        }
        else
            text += *c;
    }
    return text;
}

// What the start put off until the player has read the alert about the high
// score file: the alert itself, then the online operation.
std::string unsavedScoreAlert;
int32_t operationPutOff = kNoScoreOperation;

// A result entered in the local table is written at shutdown: when its file
// cannot be written there, the player is told now, while the game still runs.
std::string UnsavedScoreTrouble()
{
    const ScoreTableManager* tables = ScoreTableManager::scoreTableManager;
    std::string location;
    // The order matters: the file is tested only when there is a result to lose. `location` is
    // filled by that test and used in both messages below.
    if (tables == nullptr || !tables->HasUnsavedResult() || tables->HighScoreFileWritable(&location))
        return std::string();
    LOG_FORMAT("The high score file \"%s\" cannot be written; the new result stays in memory only.",
               location.c_str());
    return FillLocalizedText("Your score is in the high score table, but the score file %s cannot be written: it "
                             "will be lost when the game ends.",
                             {location});
}

void StartWhatWasPutOff(ModeLoop& loop, World& w)
{
    // The alert and the operation take separate calls. This one shows the alert and returns; a
    // later one finds the text empty and starts what was put off.
    if (!unsavedScoreAlert.empty())
    {
        // Copied before the clearing, which would otherwise empty the text about to be shown.
        const std::string text = unsavedScoreAlert;
        unsavedScoreAlert.clear();
        DisplayAlert(loop, text.c_str());
        return;
    }
    // Taken and cleared before the start, so that the operation begins once and not again in each
    // frame.
    const int32_t operation = operationPutOff;
    operationPutOff = kNoScoreOperation;
    if (operation == kSubmitScoreOperation)
        ScoresScreenSubmitScore(loop, w);
    else if (operation == kRetrieveRangeOperation)
        ScoresScreenGetInfo(loop, w, currentGameType, currentGameDifficulty, 1);
}

std::string ServerHost()
{
    char host[256] = "";
    if (scoresContext != nullptr)
        TYGetServerHost(scoresContext, host, sizeof host);
    return host;
}

int32_t ShownRows()
{
    // The count comes from the library, so it is held between 0 and kScoreRows before it serves as
    // a bound for the row arrays.
    return tallyholdScoreCount < 0 ? 0 : (tallyholdScoreCount > kScoreRows ? kScoreRows : tallyholdScoreCount);
}

int32_t Wrap(int32_t value, int32_t count)
{
    // The remainder of a negative number is negative in C++, hence the added count: -1 of 4 gives
    // -1, then 3, and 3 stays 3. Going past the end, 4 of 4 gives 0.
    return ((value % count) + count) % count;
}

void DrawRows()
{
    TextRenderer* text = TextRenderer::textRenderer;
    const int32_t rows = ShownRows();
    const int32_t hovered = ScoresRowUnderMouse(static_cast<double>(mouseY));
    const bool withRate = currentGameType == 2 || currentGameType == 3;
    const double now = ScreenNow();
    for (int32_t k = rows - 1; k >= 0; --k)
    {
        // Asked before the drawing test on purpose: the call also marks rows whose fade is over,
        // so fades run out even while nothing is drawn.
        const double fade = ScoresRowFade(k, now);
        if (text == nullptr || !ScreenDrawingEnabled())
            continue;
        const ScoreRowLook look = ScoresRowLook(k, hovered, rows, infoTextLeading);
        const double y = infoScoreTextY[k] + look.offset;
        const double* columns = withRate ? kColumnsB : kColumnsA;
        const char* texts[5] = {infoText1[k], infoText2[k], infoText3[k], infoText4[k], infoText5[k]};
        for (int c = 0; c < 5; ++c)
        {
            // Layout a has no rate, so the fourth text is left out while the fifth keeps its own
            // offset.
            if (!withRate && c == 3)
                continue;
            text->DrawTextString(texts[c], static_cast<TextRendererFontType>(look.font), infoTextX + columns[c], y,
                                 kScreenCoordinates, kJustifyCenter, look.red, look.green, look.blue, fade,
                                 look.scale);
        }
    }
}

} // namespace

int32_t ScoresBoardNumber(int32_t gameType, int32_t difficulty)
{
    // Callers take the negative result as "no board" and do not call the library with it.
    if (gameType < 0 || gameType >= kGameTypes || difficulty < 0 || difficulty >= kDifficulties)
        return -1;
    // Boards start at 3, with five difficulties in a row for each type: type 2 with difficulty 3
    // is 3 + 10 + 3 = 16, and the highest is 22.
    return 3 + 5 * gameType + difficulty;
}

ScoreRowLook ScoresRowLook(int32_t k, int32_t hovered, int32_t rows, double leading)
{
    if (k == hovered)
        return {kOrvxGreenFont, 0.5, 1.0, 1.0, 0.66667, 0.0};
    ScoreRowLook look{kMiniBlueFont, 0.5, 0.5, 0.5, 1.0, 0.0};
    // Rows make room around the hovered one, the nearest moving most and the first and last not at
    // all. With 9 rows, a leading of 20 and row 4 hovered, row 3 moves up 11.25, row 2 up 7.5, row
    // 6 down 7.5 and row 8 stays. Neither division meets a zero: a row before the hovered one
    // means `hovered` is above 0, and a row after it means `last` is greater.
    const int32_t last = rows - 1;
    if (hovered >= 0 && k < hovered)
        look.offset = 0.75 * leading * k / hovered;
    else if (hovered >= 0 && k > hovered)
        look.offset = -0.75 * leading * (last - k) / (last - hovered);
    return look;
}

int32_t ScoresRowUnderMouse(double windowMouseY)
{
    // The mouse is measured from the top and the rows from the bottom, so the value is turned
    // over: in an area 768 high, 200 becomes 568.
    const double y = static_cast<double>(gameAreaHeight) - windowMouseY;
    const double half = infoTextLeading / 2.0;
    int32_t found = -1;
    // Both edges count as inside, so a point on the border of two rows matches both and the lower
    // row, found last, wins. The result is -1 when no row is hit.
    for (int32_t k = 0; k < ShownRows(); ++k)
        if (infoScoreTextY[k] - half <= y && y <= infoScoreTextY[k] + half)
            found = k;
    return found;
}

double ScoresRowFade(int32_t k, double now)
{
    // 0 means fully shown and 1 hidden. Once a row is marked as done, its start time no longer
    // matters.
    if (fadedIn[k])
        return 0.0;
    // With a start at 10.0, the time 10.3 gives 1 - 0.3 / 0.75 = 0.6. Past 10.75 the value turns
    // negative, which ends the fade and sets the mark.
    double f = 1.0 - (now - fadeStartTime[k]) / kRowFadeTime;
    if (f < 0.0)
    {
        f = 0.0;
        fadedIn[k] = true;
    }
    // Before its start the row stays hidden.
    return f > 1.0 ? 1.0 : f;
}

void ScoresScreenStart(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);

    ControlRectangle area;
    GetDialogControlRectangle(kScoreArea, &area);
    infoTextX = static_cast<int32_t>(area.left);
    // The score area is shared evenly among the rows, and the fraction is dropped by the
    // conversion. Row k then sits k leadings below the first.
    infoTextLeading = static_cast<int32_t>((area.top - area.bottom) / kScoreRows);
    infoTextY = static_cast<int32_t>(area.top - 18.0);
    for (int k = 0; k < kScoreRows; ++k)
        infoScoreTextY[k] = infoTextY - k * infoTextLeading;

    SetDefaultOkayButton(kDone);
    currentGameDifficulty = static_cast<int32_t>(SettingsDifficulty());
    currentGameType = static_cast<int32_t>(SettingsGameType());
    EmptyFlyingTexts(w);
    scoreOperation = kNoScoreOperation;
    SetDialogControlActive(kSubmitButton, false);
    SetDialogControlVisible(kSubmitButton, false);

    // A context left by a visit that ended without its done button goes first.
    ScoresScreenEnd();
    // Found out before the early returns below, so a player without online scores is still told
    // about the file. No operation is put off in that case, and the alert stands alone.
    unsavedScoreAlert = UnsavedScoreTrouble();
    operationPutOff = kNoScoreOperation;
    PilotListing pilot;
    const bool hasPilot = shellServices.currentPilot != nullptr && shellServices.pilotListing != nullptr &&
                          shellServices.pilotListing(shellServices.currentPilot(), &pilot);
    // The size must be below the capacity, not equal to it, which leaves a byte after the
    // identity; the identity is handed to the library without its length.
    const bool hasStore = hasPilot && pilot.identitySize != nullptr && *pilot.identitySize != 0 &&
                          pilot.identity != nullptr && *pilot.identitySize < pilot.identityCapacity;
    SetDialogControlActive(kPreviousPage, false);
    SetDialogControlActive(kNextPage, false);
    if (!hasStore)
    {
        SetTitle("Internet scores disabled for this player");
        SetBoardControlsActive(false);
        // The context stays null here, and with the board controls off the screen offers little
        // more than the way back.
        return;
    }
    scoresContext = TYInitializeContext(pilot.identity);
    if (scoresContext == nullptr)
        LOG_MESSAGE("The pilot's online identity could not be decoded; no board can be retrieved.");
    SetBoardControlsActive(true);
    SetTitle("High Scores");
    if (scoresContext == nullptr)
        return;
    // With an alert waiting, the operation is only noted, and StartWhatWasPutOff begins it from
    // the frame function. A submission takes the place of the first retrieval, since its success
    // starts one anyway.
    if (!unsavedScoreAlert.empty())
        operationPutOff = loop.submitGameScore != 0 ? kSubmitScoreOperation : kRetrieveRangeOperation;
    else if (loop.submitGameScore != 0)
        ScoresScreenSubmitScore(loop, w);
    else
        ScoresScreenGetInfo(loop, w, currentGameType, currentGameDifficulty, 1);
}

void ScoresScreenSubmitScore(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    // Cleared first, so the rate stays 0 for game types that have none.
    _tyscorerecord record{};
    const GameControl* control = &w.control;
    const uint32_t type = SettingsGameType();
    record.integer = control->score;
    // Levels are stored counted from 0; the display adds the one.
    record.integer2 = control->levelIndex;
    // A level left at its first step has taken no time: no rate rather than a division by zero.
    if ((type == 2 || type == 3) && control->levelClock > 0.0)
        record.float1 = static_cast<double>(control->score) / control->levelClock;
    // The board follows the settings the game was played with, not the one being looked at.
    const int32_t board = ScoresBoardNumber(static_cast<int32_t>(type), static_cast<int32_t>(SettingsDifficulty()));
    scoreOperation = kSubmitScoreOperation;
    // A missing context or an unknown board counts as a failed start, so one branch handles all of
    // these cases.
    const int32_t started =
        scoresContext != nullptr && board >= 0 ? TYASubmitScore(scoresContext, board, &record) : TY_OTHER_FAILURE;
    if (started != 0)
    {
        // Nothing was sent: the score settings keep no board for this kind
        // of game, name no server, or refuse the score or the pilot.
        LOG_FORMAT("The score submission to board %d on server \"%s\" could not be started (%d).",
                   static_cast<int>(board), ServerHost().c_str(), static_cast<int>(started));
        scoreOperation = kNoScoreOperation;
        ShowRecordingError(loop);
        return;
    }
    ShowProgress(loop, "Recording score...");
}

void ScoresScreenGetInfo(ModeLoop& loop, World& w, int32_t gameType, int32_t difficulty, int32_t start)
{
    TRACE_FUNCTION();
    // A start of 0 or less asks for the part of the board around the player; a positive one is the
    // first rank wanted.
    scoreOperation = start <= 0 ? kRetrieveAroundUserOperation : kRetrieveRangeOperation;
    const int32_t board = ScoresBoardNumber(gameType, difficulty);
    if (scoresContext != nullptr && board >= 0)
    {
        // Emptied so that no record of the board shown before is left in the table.
        std::memset(tallyholdScoreTable, 0, sizeof tallyholdScoreTable);
        const int32_t game = TYGetGameID(scoresContext);
        const int32_t started =
            start <= 0 ? TYARetrieveUserScore(scoresContext, game, board, -1, kScoreRows, tallyholdScoreTable,
                                              &tallyholdScoreCount, &tallyholdScoresInTable)
                       : TYARetrieveScoreRange(scoresContext, game, board, start, kScoreRows, tallyholdScoreTable,
                                               &tallyholdScoreCount, &tallyholdScoresInTable);
        // Zero means that the operation is running. The rows are filled later, when the poll sees
        // it end.
        if (started == 0)
        {
            ShowProgress(loop, "Retrieving scores...");
        }
        else
        {
            LOG_FORMAT("The retrieval of board %d could not be started (%d).", static_cast<int>(board),
                       static_cast<int>(started));
            scoreOperation = kNoScoreOperation;
            SetBoardTitle("An error occurred while retrieving %s %s scores.");
        }
    }
    // Runs whether or not a retrieval was started, so texts still flying from before leave in
    // either case.
    FlyingTextList* texts = w.effects.flyingTexts;
    for (FlyingText* text = texts->GetFirstLinkedObject(); text != nullptr; text = texts->GetNextLinkedObject())
        if (text->objectActive)
        {
            text->leaving = 1;
            // The flying texts are the world's: they leave by its clock.
            text->leaveStartTime = w.timer.clock;
        }
}

void ScoresScreenPollProgress(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    // Without a context there is no operation to wait for, so the progress display is just closed.
    if (scoresContext == nullptr)
    {
        EndProgress(loop);
        return;
    }
    const int32_t outcome = TYACheckOperation(scoresContext);
    // Still running: the progress display stays, and the next poll asks again.
    if (outcome == TY_RUNNING)
        return;
    EndProgress(loop);
    // Copied and cleared before the outcome is handled, because the handling may start a new
    // operation that sets `scoreOperation` itself. Clearing it afterwards would wipe that out.
    const int32_t operation = scoreOperation;
    scoreOperation = kNoScoreOperation;
    if (operation == kSubmitScoreOperation)
    {
        if (outcome == TY_DONE)
        {
            // The negative start shows the player's own surroundings on the board that the score
            // was just sent to.
            ScoresScreenGetInfo(loop, w, static_cast<int32_t>(SettingsGameType()), static_cast<int32_t>(SettingsDifficulty()),
                                -1);
        }
        else
        {
            char reason[kFailureReasonLength + 1] = "";
            TYGetFailureReason(scoresContext, reason, sizeof reason);
            LOG_FORMAT("The score submission to server \"%s\" ended with %d (%s).", ServerHost().c_str(),
                       static_cast<int>(outcome), reason);
            ShowRecordingError(loop);
        }
        return;
    }
    switch (outcome)
    {
    case TY_DONE: ScoresScreenRetrieveCompleted(); break;
    case TY_BOARD_EMPTY: SetBoardTitle("The %s %s board has no scores yet."); break;
    // The pilot has no score on this board: show it from its first rank.
    case TY_NO_USER_SCORE: ScoresScreenGetInfo(loop, w, currentGameType, currentGameDifficulty, 1); break;
    default:
    {
        char reason[kFailureReasonLength + 1] = "";
        TYGetFailureReason(scoresContext, reason, sizeof reason);
        LOG_FORMAT("The score retrieval from server \"%s\" ended with %d (%s).", ServerHost().c_str(),
                   static_cast<int>(outcome), reason);
        SetBoardTitle("An error occurred while retrieving %s %s scores.");
        break;
    }
    }
}

void ScoresScreenRetrieveCompleted()
{
    TRACE_FUNCTION();
    SetBoardTitle("%s  %s");
    const int32_t rows = ShownRows();
    const double now = ScreenNow();
    for (int32_t k = 0; k < rows; ++k)
    {
        const _tyscorerecord& r = tallyholdScoreTable[k];
        std::snprintf(infoText1[k], sizeof infoText1[k], "%d", static_cast<int>(r.rank));
        // The name comes from the server: copied as text, at most its field's bytes.
        std::snprintf(infoText2[k], sizeof infoText2[k], "%.*s", static_cast<int>(sizeof r.username),
                      r.username);
        std::snprintf(infoText3[k], sizeof infoText3[k], "%lld points", static_cast<long long>(r.integer));
        // The dash stands for a type 2 record without a rate, such as one sent when the level
        // clock was still at 0. Type 3 prints the number even then, and the other types get an
        // empty text.
        if (currentGameType == 2)
        {
            if (r.float1 <= 0.0)
                std::snprintf(infoText4[k], sizeof infoText4[k], "-");
            else
                std::snprintf(infoText4[k], sizeof infoText4[k], "%0.2f pts/sec", r.float1);
        }
        else if (currentGameType == 3)
        {
            std::snprintf(infoText4[k], sizeof infoText4[k], "%.2f pts/sec", r.float1);
        }
        else
        {
            infoText4[k][0] = '\0';
        }
        std::snprintf(infoText5[k], sizeof infoText5[k], "Level %lld", static_cast<long long>(r.integer2) + 1);
        // Restarts the fade for the new content; row 4 begins 0.1 after row 0.
        fadedIn[k] = false;
        fadeStartTime[k] = now + kRowFadeStagger * k;
    }
    // With no rows there is no first or last record to read, and `rows - 1` would index before the
    // table.
    if (rows == 0)
        return;
    // The rank received counts, not the one asked for: after a retrieval around the player, this
    // is where the screen learns its position.
    currentDisplayIndex = tallyholdScoreTable[0].rank;
    SetDialogControlActive(kPreviousPage, currentDisplayIndex != 1);
    // With 30 scores in the table, a page ending at rank 20 keeps the next page control active and
    // one ending at 30 turns it off.
    SetDialogControlActive(kNextPage, tallyholdScoreTable[rows - 1].rank < tallyholdScoresInTable);
}

void ScoresScreen(ModeLoop& loop, World& w)
{
    StartWhatWasPutOff(loop, w);
    ScreenFrameOpening();
    DrawRows();
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        switch (activated)
        {
        case kDone:
            // The music restarts only when another category is playing, so interface music already
            // under way is not interrupted.
            if (Music::music != nullptr && Music::music->currentCategory != musicSongInterface)
                Music::music->FadeOutAndRestart(musicSongInterface);
            ScoresScreenEnd();
            LeaveScreen(loop, w, MainScreenMode);
            break;
        case kPreviousType:
        case kNextType:
            // The types go round in a circle: back from 0 leads to 3, and on from 3 leads to 0.
            currentGameType = Wrap(currentGameType + (activated == kNextType ? 1 : -1), kGameTypes);
            ScoresScreenGetInfo(loop, w, currentGameType, currentGameDifficulty, 1);
            break;
        case kPreviousDifficulty:
        case kNextDifficulty:
            currentGameDifficulty = Wrap(currentGameDifficulty + (activated == kNextDifficulty ? 1 : -1), kDifficulties);
            ScoresScreenGetInfo(loop, w, currentGameType, currentGameDifficulty, 1);
            break;
        case kNextPage:
            currentDisplayIndex += kScoreRows;
            // Keeps the last page full. If a page had 10 rows, going on from 25 in a table of 34
            // would give 35, pulled back to 34 - 9 = 25. In a table of 6 the same step gives -3,
            // which the next test raises to 1.
            if (currentDisplayIndex >= tallyholdScoresInTable)
                currentDisplayIndex = tallyholdScoresInTable - (kScoreRows - 1);
            if (currentDisplayIndex < 1)
                currentDisplayIndex = 1;
            ScoresScreenGetInfo(loop, w, currentGameType, currentGameDifficulty, currentDisplayIndex);
            break;
        case kPreviousPage:
            currentDisplayIndex -= kScoreRows;
            // More than tidiness: a start of 0 or less would make ScoresScreenGetInfo look around
            // the player instead of fetching the first page.
            if (currentDisplayIndex < 1)
                currentDisplayIndex = 1;
            ScoresScreenGetInfo(loop, w, currentGameType, currentGameDifficulty, currentDisplayIndex);
            break;
        default: break;
        }
    }
    UpdateAndDrawFlyingTexts(w);
    ScreenFrameClosing(loop, w);
}

void ScoresScreenEnd()
{
    // The test and the reset to null allow repeated calls: the start runs this before it makes a
    // new context, whether or not one is left.
    if (scoresContext != nullptr)
        TYDestroyContext(scoresContext);
    scoresContext = nullptr;
}
