/*
 * Runs the two dialogs that list, check, load, delete and write saved games. In the load dialog
 * ReadSelectedGame copies the chosen record into currentSelectedGame, DrawSelectedGame shows it
 * and sets the load buttons, and LoadGameScreenEnd reads the record afresh into startingSavedGame
 * for PrepareSavedGameStart. The games are reached through the savedGameAccess table, which starts
 * out filled with the manager's functions. Both dialogs share lastGameNameUsed and
 * lastGameNameSaved, so a name that was loaded or saved becomes the base of the next proposal.
 */
#include "SavedGameScreens.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "AlertOverlay.h"
#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "DialogListItem.h"
#include "FaderList.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "Music.h"
#include "SavedGame.h"
#include "SavedGameManager.h"
#include "Scenario.h"
#include "ScreenProtocol.h"
#include "ShellServices.h"
#include "TextRenderer.h"
#include "World.h"

char lastGameNameUsed[256] = {};
// 0 until a name has been loaded or saved; SaveGameScreenStart then offers a fixed first name
// instead of raising the last one.
int32_t lastGameNameSaved = 0;

namespace {

SavedGameManager* Manager()
{
    // May be null; the functions below that need the manager then answer 0 or false.
    return SavedGameManager::savedGameManager;
}

int32_t ManagerCount()
{
    return Manager() != nullptr ? static_cast<int32_t>(Manager()->ResourceCount()) : 0;
}
bool ManagerGet(int32_t index, SavedGame* game)
{
    // The sign is tested before the cast, because -1 would otherwise become the largest unsigned
    // index.
    return index >= 0 && Manager() != nullptr && Manager()->GetSavedGame(static_cast<uint32_t>(index), game);
}
bool ManagerGetAutoSaved(SavedGame* game)
{
    return Manager() != nullptr && Manager()->GetAutoSavedGame(game);
}
bool ManagerCheck(SavedGame* game)
{
    // Completing the record doubles as its check, so the game has to be writable. The screens pass
    // their own copies, currentSelectedGame or startingSavedGame.
    return game->CompleteInitialization();
}
bool ManagerRemove(int32_t index)
{
    // The list is the manager's table in ID order: the entry's ID names the record.
    if (index < 0 || Manager() == nullptr || static_cast<uint32_t>(index) >= Manager()->ResourceCount())
        return false;
    return Manager()->DeleteResource(Manager()->GetResourceIDFromIndex(static_cast<uint32_t>(index)), true);
}
bool ManagerWriteFile()
{
    return Manager() != nullptr && Manager()->SaveSavedGamesFile();
}
bool ManagerCache(const SavedGame& game)
{
    return Manager() != nullptr && Manager()->CacheGameInformation(&game);
}
bool ManagerSave(const char* name)
{
    return Manager() != nullptr && Manager()->SaveGameInformation(name);
}

// Dialog 30000.
constexpr int16_t kLoad = 0;
constexpr int16_t kCancel = 1;
constexpr int16_t kDelete = 2;
constexpr int16_t kList = 6;
constexpr int16_t kWarning = 11;
constexpr int16_t kDeleteNote = 27;
constexpr int16_t kLoadAnyway = 28;
// Dialog 31000.
constexpr int16_t kSave = 0;
constexpr int16_t kNameField = 4;

constexpr int kInfoLines = 10;
constexpr size_t kMessageSize = 256;

// Indexes both kMessageKeys and messages, so the order has to match the keys. kMessageCount stays
// last because it sizes the two arrays.
enum Message
{
    kCorrupt,
    kIntact,
    kUnavailable,
    kNameMismatch,
    kNotPlayable,
    kIncompatible,
    kActive,
    kDestroyed,
    kMessageCount
};
const char* const kMessageKeys[kMessageCount] = {
    "The game information is corrupt !", "The game information is intact.", "This scenario file is unavailable !",
    "The scenario name does not match !", "The scenario is not playable !", "The scenario may be incompatible !",
    "active", "destroyed"};
char messages[kMessageCount][kMessageSize] = {};

DialogListItem loadGameSavedGamesList;
// The same names in the same order; LoadGameScreenEnd takes the chosen name from here by list
// position.
DialogListItem loadGameSavedGamesListTemp;
// The list position read last. Setting it to -1 makes the next frame read a selected line again.
int32_t currentListItem = -1;
int32_t currentGameInformationObtained = 0;
SavedGame currentSelectedGame;
// Whether the selected game passed its check when it was chosen.
bool currentSelectedGameIntact = false;
double infoX[kInfoLines] = {};
double infoY[kInfoLines] = {};
// The selected game's info lines are drawn in the mini blue font.
constexpr TextRendererFontType kInfoFont = kMiniBlueFont;
// The name as it was when the save dialog opened, put back on Cancel.
char lastGameNameUsedSaved[256] = {};
// The save failed: the screen goes back to the briefing once the alert that says so is dismissed.
bool leaveAfterAlert = false;

void StartScreen(ModeLoop& loop)
{
    loop.isFading = 0;
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
}

void Show(int16_t index, bool shown)
{
    SetDialogControlActive(index, shown);
    SetDialogControlVisible(index, shown);
}

void Localize(const char* key, char* destination)
{
    // Without a localizer, or when its copy fails, the English key itself is shown. The
    // destination has to hold kMessageSize bytes, as the pointer does not carry its size.
    if (MStringLocalizer::stringLocalizer == nullptr ||
        !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, destination, static_cast<long>(kMessageSize)))
        std::snprintf(destination, kMessageSize, "%s", key);
}

} // namespace

void FillTwoTexts(const char* pattern, const char* first, const char* second, char* out, size_t size)
{
    if (size == 0)
        return;
    size_t used = 0;
    int filled = 0;
    // Keeps one byte free for the terminator and drops what does not fit: with a size of 4,
    // "abcdef" ends as "abc".
    auto put = [&](char c) {
        if (used + 1 < size)
            out[used++] = c;
    };
    for (const char* p = pattern; *p != '\0'; ++p)
    {
        // The first two %s are filled and any other % sequence is copied as it stands, so a
        // translated pattern with a stray %d cannot ask for an argument that was not passed. "%s
        // in %s!" with A and B gives "A in B!".
        if (p[0] == '%' && p[1] == 's' && filled < 2)
        {
            for (const char* t = filled == 0 ? first : second; *t != '\0'; ++t)
                put(*t);
            ++filled;
            ++p;
        }
        else
        {
            put(*p);
        }
    }
    out[used] = '\0';
}

namespace {

void DrawInfo(int line, const char* text, double red, double green, double blue)
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer == nullptr || !ScreenDrawingEnabled())
        return;
    renderer->DrawTextString(text, kInfoFont, infoX[line], infoY[line], kScreenCoordinates, kJustifyLeft, red,
                             green, blue, 0.0, 1.0);
}

// The message and control states for the selected game; the message is empty
// when the game can be loaded unchanged.
const char* UsabilityMessage()
{
    // Runs on each frame that shows a game, so the button states are set afresh before the dialog
    // handles input.
    int32_t found = 0, titleMatches = 0, fingerprintMatches = 0, playable = 0;
    LoadGameScreenGetInfo(currentSelectedGame, &found, &titleMatches, &fingerprintMatches, &playable);
    Show(kLoad, true);
    Show(kLoadAnyway, false);
    const char* message = "";
    bool blocked = true;
    // The first problem found decides. A missing scenario comes first because the other three
    // answers are then 0 as well; the fingerprint comes last because a difference there still
    // leaves the game loadable through kLoadAnyway.
    if (found == 0)
        message = messages[kUnavailable];
    else if (titleMatches == 0)
        message = messages[kNameMismatch];
    else if (playable == 0)
        message = messages[kNotPlayable];
    else if (fingerprintMatches == 0)
    {
        message = messages[kIncompatible];
        SetDialogControlVisible(kLoad, false);
        Show(kLoadAnyway, true);
    }
    else
        blocked = false;
    // The warning also shows for an incompatible scenario, where `blocked` stays true and
    // kLoadAnyway has taken the place of kLoad.
    SetDialogControlVisible(kWarning, blocked);
    // A game that fails its check stays selectable: loading it checks it again
    // and goes back to the main screen.
    SetDialogControlActive(kLoad, !blocked);
    return message;
}

void DrawSelectedGame()
{
    const SavedGame& game = currentSelectedGame;
    char line[512];
    if (game.record.anyCheat != 0)
        std::snprintf(line, sizeof line, "%s (cheats were on)", game.name.Data());
    else
        std::snprintf(line, sizeof line, "%s", game.name.Data());
    DrawInfo(0, line, 1.0, 1.0, 0.0);
    DrawInfo(1, game.record.scenarioName, 1.0, 1.0, 0.0);
    // The remainders hold each field to its width whatever the record contains: a second field of
    // 113 prints as 13.
    std::snprintf(line, sizeof line, "%04u-%02u-%02u %02u:%02u", game.record.saveDate[0] % 10000u, game.record.saveDate[1] % 100u,
                  game.record.saveDate[2] % 100u, game.record.saveDate[3] % 100u, game.record.saveDate[4] % 100u);
    DrawInfo(2, line, 1.0, 1.0, 0.0);
    const bool intact = currentSelectedGameIntact;
    // The localized message carries the name and the title as its two %s.
    FillTwoTexts(messages[intact ? kIntact : kCorrupt], game.name.Data(), game.record.scenarioName, line, sizeof line);
    if (intact)
        DrawInfo(3, line, 0.2, 1.0, 0.2);
    else
        DrawInfo(3, line, 1.0, 0.2, 0.2);
    // This call also sets the load buttons, so it has to stay even if the line were no longer
    // drawn.
    DrawInfo(4, UsabilityMessage(), 1.0, 0.2, 0.2);
    std::snprintf(line, sizeof line, "%d", static_cast<int>(game.record.score));
    DrawInfo(5, line, 1.0, 1.0, 0.2);
    // Widened before the addition, so a 32-bit index cannot overflow; index 0 prints as 2.
    std::snprintf(line, sizeof line, "%" PRId64, static_cast<int64_t>(game.record.levelIndex) + 2);
    DrawInfo(6, line, 1.0, 1.0, 0.2);
    DrawInfo(7, game.record.pilotName, 1.0, 1.0, 0.2);
    std::snprintf(line, sizeof line, "%s: %u    %s: %u", messages[kActive], game.activeAircraftCount,
                  messages[kDestroyed], game.destroyedAircraftCount);
    DrawInfo(8, line, 1.0, 1.0, 0.2);
    // Minutes are not folded into hours: 3725 seconds print as 62:05.
    const auto seconds = static_cast<int64_t>(game.record.gameTime);
    std::snprintf(line, sizeof line, "%" PRId64 ":%02" PRId64, seconds / 60, seconds - 60 * (seconds / 60));
    DrawInfo(9, line, 1.0, 1.0, 0.2);
}

void ReadSelectedGame(int32_t selection)
{
    // Set even when the read below fails, so a bad entry is tried once and not on every frame. The
    // old record and its check result are cleared too, so nothing of the previous game stays on
    // screen.
    currentListItem = selection;
    currentSelectedGame = SavedGame();
    currentSelectedGameIntact = false;
    currentGameInformationObtained = 0;
    if (savedGameAccess.get != nullptr && savedGameAccess.get(selection, &currentSelectedGame))
    {
        currentGameInformationObtained = 1;
        // Checked once on selection: the load checks again.
        currentSelectedGameIntact = savedGameAccess.check != nullptr && savedGameAccess.check(&currentSelectedGame);
    }
    // Only the failed read is handled here; after a good one UsabilityMessage sets these buttons
    // in the same frame.
    if (currentGameInformationObtained == 0)
    {
        SetDialogControlActive(kLoad, false);
        Show(kLoadAnyway, false);
    }
}

void DeleteSelectedGame()
{
    TRACE_FUNCTION();
    const int32_t count = savedGameAccess.count != nullptr ? savedGameAccess.count() : 0;
    if (currentListItem >= 0 && currentListItem < count && savedGameAccess.remove != nullptr)
        savedGameAccess.remove(currentListItem);
    if (savedGameAccess.writeFile != nullptr)
        savedGameAccess.writeFile();
    // Removing an entry shifts the positions after it, so the list is built again. That also
    // resets currentListItem, and the next frame reads the new selection.
    LoadGameScreenListSetup();
}

// Copies `text` into a name buffer, cut to its 255 characters.
void CopyName(char (&destination)[256], const char* text)
{
    // The two buffers must not overlap, which is why SaveGameScreenIncrement builds its proposal
    // in a separate array.
    std::snprintf(destination, sizeof destination, "%s", text);
}

} // namespace

SavedGameAccess SavedGameManagerAccess()
{
    // The screens test an entry for null before using it: a null count reads as an empty list, and
    // a null check refuses the load.
    SavedGameAccess access;
    access.count = &ManagerCount;
    access.get = &ManagerGet;
    access.getAutoSaved = &ManagerGetAutoSaved;
    access.check = &ManagerCheck;
    access.remove = &ManagerRemove;
    access.writeFile = &ManagerWriteFile;
    access.cache = &ManagerCache;
    access.save = &ManagerSave;
    return access;
}

SavedGameAccess savedGameAccess = SavedGameManagerAccess();

void LoadGameScreenGetInfo(const SavedGame& game, int32_t* found, int32_t* titleMatches,
                           int32_t* fingerprintMatches, int32_t* playable)
{
    *found = *titleMatches = *fingerprintMatches = *playable = 0;
    // The answers are already 0 here, so without a listing service a game counts as unavailable.
    if (shellServices.scenarioListing == nullptr)
        return;
    ScenarioListing listing;
    for (int32_t i = 0; shellServices.scenarioListing(i, &listing); ++i)
    {
        // The file name alone picks the scenario, and the first match settles all four answers.
        if (std::strcmp(listing.fileName, game.record.scenarioFileName) != 0)
            continue;
        *found = 1;
        *titleMatches = std::strcmp(listing.title, game.record.scenarioName) == 0 ? 1 : 0;
        *fingerprintMatches = listing.fingerprint == game.record.scenarioFingerprint ? 1 : 0;
        *playable = listing.playable ? 1 : 0;
        return;
    }
}

void LoadGameScreenListSetup()
{
    TRACE_FUNCTION();
    const int32_t count = savedGameAccess.count != nullptr ? savedGameAccess.count() : 0;
    loadGameSavedGamesList.Initialize(count);
    loadGameSavedGamesListTemp.Initialize(count);
    for (int32_t i = 0; i < count; ++i)
    {
        SavedGame game;
        // An unreadable game still gets a line, so that a list position stays equal to the game's
        // index in savedGameAccess. Skipping it would make the later lines load or delete the
        // wrong game.
        const bool read = savedGameAccess.get != nullptr && savedGameAccess.get(i, &game);
        const char* name = read ? game.name.Data() : "Unknown Game";
        loadGameSavedGamesList.AddItemText(name);
        loadGameSavedGamesListTemp.AddItemText(name);
    }
    SetDialogControlActive(kLoad, count > 0);
    SetDialogControlActive(kDelete, count > 0);
    currentListItem = -1;
    currentGameInformationObtained = 0;
    if (loadGameSavedGamesList.itemCount > 0)
        loadGameSavedGamesList.selectedItem = loadGameSavedGamesList.itemCount - 1;
    SetDialogListItem(kList, &loadGameSavedGamesList);
}

void LoadGameScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    // Asked for on entry, since LoadGameScreenGetInfo goes through the shell's scenario listing as
    // soon as a game is shown.
    if (shellServices.findAllScenarios != nullptr)
        shellServices.findAllScenarios();
    StartScreen(loop);
    for (int k = 0; k < kInfoLines; ++k)
    {
        ControlRectangle rectangle;
        GetDialogControlRectangle(static_cast<int16_t>(k < 5 ? 12 + k : 22 + (k - 5)), &rectangle);
        infoX[k] = rectangle.left;
        infoY[k] = (rectangle.bottom + rectangle.top) / 2.0;
    }
    LoadGameScreenListSetup();
    SetDefaultOkayButton(kLoad);
    SetDefaultCancelButton(kCancel);
    SetDialogControlVisible(kWarning, false);
    SetDialogControlVisible(kDeleteNote, false);
    Show(kLoadAnyway, false);
    for (int m = 0; m < kMessageCount; ++m)
        Localize(kMessageKeys[m], messages[m]);
}

void LoadGameScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    const int32_t selection = GetDialogListSelection(kList);
    // Reading and checking happen only when the selection moves; the scenario look-up for the
    // message is repeated on each frame.
    if (selection != currentListItem)
        ReadSelectedGame(selection);
    if (currentGameInformationObtained == 1)
        DrawSelectedGame();
    int16_t hover = -1;
    const int32_t activated = UpdateDialogControls(&hover, nullptr);
    const bool fading = ScreenQuitAndFadeCheck(loop, w);
    SetDialogControlVisible(kDeleteNote, hover == kDelete);
    if (!fading)
    {
        switch (activated)
        {
        case kLoad:
        case kLoadAnyway:
            // On success the next stage and the fade are already arranged, so LeaveScreen is
            // called for a failure alone.
            if (!LoadGameScreenEnd(loop, w))
                LeaveScreen(loop, w, MainScreenMode);
            break;
        case kCancel: LeaveScreen(loop, w, MainScreenMode); break;
        case kDelete: DeleteSelectedGame(); break;
        default: break;
        }
    }
    ScreenFrameClosing(loop, w);
}

// The caller has to fill startingSavedGame first. A null name leaves the remembered name alone.
// False means the loop was not touched; after true, LoadGameScreenEnd still starts the fade
// itself.
bool PrepareSavedGameStart(ModeLoop& loop, World& w, const char* name)
{
    TRACE_FUNCTION();
    if (name != nullptr)
    {
        CopyName(lastGameNameUsed, name);
        lastGameNameSaved = 1;
    }
    // Comes before any change to the loop or the loaded scenario, so a refused game leaves both as
    // they were.
    if (savedGameAccess.check == nullptr || !savedGameAccess.check(&startingSavedGame))
    {
        LOG_MESSAGE("The saved game failed its check and is not loaded.");
        TRACE_FAILURE();
        return false;
    }
    // A different file name or a different title makes the loaded scenario the wrong one. When
    // both match it is kept, which spares loading it again.
    const Scenario* loaded = Scenario::scenario;
    if (scenarioLoaded != 0 && loaded != nullptr &&
        (std::strcmp(loaded->fileName.Data(), startingSavedGame.record.scenarioFileName) != 0 ||
         std::strcmp(loaded->shortDescription.Data(), startingSavedGame.record.scenarioName) != 0) &&
        shellServices.destroyScenarioData != nullptr)
        shellServices.destroyScenarioData(w);
    loop.startFromCachedGame = 1;
    loop.startFromSavedGame = 1;
    if (savedGameAccess.cache != nullptr)
        savedGameAccess.cache(startingSavedGame);
    // scenarioLoaded is read again after the possible unloading above: a scenario still loaded
    // goes on to the next stage, otherwise the load screen comes first.
    if (scenarioLoaded != 0)
        SetUpNextGameStage(loop, w, 0);
    else
        loop.comingMode = LoadScreenMode;
    if (Music::music != nullptr)
        Music::music->FadeOutSong();
    return true;
}

bool LoadGameScreenEnd(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    const int32_t selection = GetDialogListSelection(kList);
    if (savedGameAccess.get == nullptr || !savedGameAccess.get(selection, &startingSavedGame))
    {
        TRACE_FAILURE();
        return false;
    }
    // A position outside the list gives null, and the remembered name then stays.
    const char* name = selection >= 0 && selection < loadGameSavedGamesListTemp.itemCount
                           ? loadGameSavedGamesListTemp.GetItemText(selection)
                           : nullptr;
    if (!PrepareSavedGameStart(loop, w, name))
    {
        TRACE_FAILURE();
        return false;
    }
    w.effects.faders->StartMassFadeIn();
    loop.isFading = 1;
    return true;
}

// Turns lastGameNameUsed into the next proposal in place: "Alpha" becomes "Alpha 1", and "Alpha 1"
// becomes "Alpha 2".
void SaveGameScreenIncrement()
{
    size_t length = strnlen(lastGameNameUsed, sizeof lastGameNameUsed - 1);
    lastGameNameUsed[length] = '\0';
    if (length == 0)
    {
        CopyName(lastGameNameUsed, "Saved Game 1");
        return;
    }
    // Trailing spaces would hide a number at the end. One character is kept in any case, so the
    // name does not become empty here.
    while (length > 1 && lastGameNameUsed[length - 1] == ' ')
        lastGameNameUsed[--length] = '\0';
    // Ends at the first digit of the closing run: for "Run 099" the length is 7 and `digits` is 4.
    size_t digits = length;
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(lastGameNameUsed[digits - 1])) != 0)
        --digits;
    char proposal[512];
    if (digits < length)
    {
        // The number is raised digit by digit, so that a run of any length carries.
        std::snprintf(proposal, sizeof proposal, "%s", lastGameNameUsed);
        // From the right, a 9 becomes 0 and carries on, and any other digit goes up by one and
        // ends the loop. "Run 099" becomes "Run 100" with its width kept.
        size_t at = length;
        bool carry = true;
        while (carry && at > digits)
        {
            char& digit = proposal[--at];
            carry = digit == '9';
            digit = carry ? '0' : static_cast<char>(digit + 1);
        }
        // A carry left over means the run was all nines. "Alpha 99" is now "Alpha 00"; its two
        // digits and the terminator, 8 - 6 + 1 = 3 bytes, move right by one and a 1 fills the gap,
        // giving "Alpha 100".
        if (carry)
        {
            std::memmove(proposal + digits + 1, proposal + digits, length - digits + 1);
            proposal[digits] = '1';
        }
    }
    else
    {
        std::snprintf(proposal, sizeof proposal, "%s 1", lastGameNameUsed);
    }
    // A proposal past the 255 characters of the name is cut at its start, so
    // that the raised number at its end survives.
    const size_t proposalLength = std::strlen(proposal);
    // A 255-character name ending in "a9" grows to 256 characters and loses its first one.
    const size_t limit = sizeof lastGameNameUsed - 1;
    CopyName(lastGameNameUsed, proposalLength > limit ? proposal + (proposalLength - limit) : proposal);
}

void SaveGameScreenStart(ModeLoop& loop, World&)
{
    TRACE_FUNCTION();
    StartScreen(loop);
    leaveAfterAlert = false;
    SetDefaultOkayButton(kSave);
    SetDefaultCancelButton(kCancel);
    // Has to come before SaveGameScreenIncrement, which overwrites the name. Without this copy,
    // each visit ended by Cancel would raise the number once more.
    CopyName(lastGameNameUsedSaved, lastGameNameUsed);
    if (lastGameNameSaved == 0)
    {
        SetEditItemText(kNameField, "Saved game 1");
    }
    else
    {
        SaveGameScreenIncrement();
        SetEditItemText(kNameField, lastGameNameUsed);
    }
    SetEditItemSelection(kNameField);
}

namespace {

bool HasVisibleText(const char* text)
{
    // The cast is needed because isspace takes no negative values except EOF, and a plain char
    // above 127 may be negative.
    for (; *text != '\0'; ++text)
        if (std::isspace(static_cast<unsigned char>(*text)) == 0)
            return true;
    return false;
}

bool SaveUnderTypedName()
{
    // The typed name is remembered whether or not the save worked, so the next visit proposes a
    // name built on it.
    const char* typed = GetEditItemText(kNameField);
    const bool saved = savedGameAccess.save != nullptr && savedGameAccess.save(typed);
    CopyName(lastGameNameUsed, typed);
    lastGameNameSaved = 1;
    return saved;
}

} // namespace

void SaveGameScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    // Set before the controls are updated, so that Save is already inactive for an empty or blank
    // name when this frame's input is handled.
    SetDialogControlActive(kSave, HasVisibleText(GetEditItemText(kNameField)));
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    if (!ScreenQuitAndFadeCheck(loop, w))
    {
        // Tested before the buttons, so that the frame after a failed save leaves the screen and
        // does not save again.
        if (leaveAfterAlert)
        {
            leaveAfterAlert = false;
            LeaveScreen(loop, w, BriefingScreenMode);
        }
        else if (activated == kSave)
        {
            if (SaveUnderTypedName())
            {
                LeaveScreen(loop, w, BriefingScreenMode);
            }
            else
            {
                char message[256];
                Localize("The game could not be saved.", message);
                leaveAfterAlert = true;
                DisplayAlert(loop, message);
            }
        }
        else if (activated == kCancel)
        {
            CopyName(lastGameNameUsed, lastGameNameUsedSaved);
            LeaveScreen(loop, w, BriefingScreenMode);
        }
    }
    ScreenFrameClosing(loop, w);
}

void SaveGameScreenEnd()
{
    // Drops the answer. SaveGameScreen calls SaveUnderTypedName directly because it needs that
    // answer to choose between the briefing and the alert.
    SaveUnderTypedName();
}
