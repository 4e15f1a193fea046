// Menu screens drawn whole through the mode loop at 1024 x 768: the level
// selection's names stand readable under their buttons, the load game
// screen without saved games says so in a line of ordinary size, with saved
// games it lists them inside its list box and shows the selected one's
// figures beside their labels in the mini font, and the scores screen's alert about a score
// file that cannot be written is drawn over it. The pictures go to the build
// tree as "level-select.png", "load-game-empty.png", "load-game-listed.png"
// and "score-file-alert.png".
#include <gtest/gtest.h>

#include "AlertOverlay.h"
#include "DialogControls.h"
#include "FaderList.h"
#include "GameControl.h"
#include "GameLevelManager.h"
#include "GameLoop.h"
#include "LevelSelectScreen.h"
#include "PlatformClock.h"
#include "PreferencesFolder.h"
#include "PersistenceFixtures.h"
#include "SavedGame.h"
#include "SavedGameManager.h"
#include "SavedGameScreens.h"
#include "SavedGlobals.h"
#include "ScoreTableManager.h"
#include "ScreenPicture.h"
#include "SharedWorld.h"
#include "ShellServices.h"
#include "World.h"

namespace {

double menuClock = 9000.0;
double MenuClock()
{
    return menuClock;
}

// Pixels of a rectangle (drawing coordinates) that are near white or near yellow.
int Bright(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1, bool yellow)
{
    using screen_picture::kHeight;
    using screen_picture::kWidth;
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, kWidth);
            const bool redGreen = p[0] > 170 && p[1] > 170;
            count += redGreen && (yellow ? p[2] < 140 : p[2] > 170) ? 1 : 0;
        }
    return count;
}

// Rows of a rectangle (drawing coordinates) that hold a pixel of the
// figures' letters (their yellow in the blue mini font leaves green well
// above blue; the background's lines are blue): the height of the letters.
int LetterRows(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1)
{
    using screen_picture::kHeight;
    using screen_picture::kWidth;
    int rows = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
    {
        bool inked = false;
        for (int x = std::max(x0, 0); x < std::min(x1, kWidth) && !inked; ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, kWidth);
            inked = p[1] > 90 && p[1] > p[2] + 40;
        }
        rows += inked ? 1 : 0;
    }
    return rows;
}

// The named games of the builder's sample file, as the load game screen reads them.
std::vector<PersistenceFixtures::SavedGameFixture> listedGames;
int32_t ListedCount()
{
    return static_cast<int32_t>(listedGames.size());
}
bool ListedGame(int32_t index, SavedGame* game)
{
    if (index < 0 || index >= ListedCount())
        return false;
    game->name = MString(listedGames[index].description);
    game->record = listedGames[index].record;
    game->activeAircraftCount = 2;
    game->destroyedAircraftCount = 1;
    return true;
}
bool ListedGameIntact(SavedGame*)
{
    return true;
}
bool DemoScenarioListing(int32_t index, ScenarioListing* listing)
{
    if (index != 0)
        return false;
    listing->fileName = PersistenceFixtures::kScenarioFileName;
    listing->title = PersistenceFixtures::kScenarioTitle;
    listing->playable = true;
    listing->fingerprint = listedGames.front().record.scenarioFingerprint;
    return true;
}

// The bands of rows, from `top` down to `bottom`, that hold a pixel of the
// list's text colour between x0 and x1 (green well above red: the list's
// background and its highlight are blue): each band's topmost and
// bottommost row.
std::vector<std::pair<int, int>> ListTextBands(const std::vector<uint8_t>& pixels, int x0, int x1, int top,
                                               int bottom)
{
    using screen_picture::kWidth;
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = top; y >= bottom; --y)
    {
        bool inked = false;
        for (int x = x0; x < x1 && !inked; ++x)
        {
            const uint8_t* p = GLCanvas::Pixel(pixels, x, y, kWidth);
            inked = p[1] > 100 && p[1] > p[0] + 40;
        }
        if (inked && !inBand)
            bands.emplace_back(y, y);
        if (inked)
            bands.back().second = y;
        inBand = inked;
    }
    return bands;
}

class MenuPicture : public ::testing::Test
{
protected:
    // The mode loop the screens under test run in.
    ModeLoop loop;
    void SetUp() override
    {
        if (const std::string problem = screen_picture::ContextProblem(); !problem.empty())
            GTEST_SKIP() << problem;
        screen_picture::PrepareDisplay(saved);
        if (HasFatalFailure())
            return;
        platform::SetClockOverride(&MenuClock);
        screen_picture::UseDrawingBuffer();
        prepared = true;
    }
    void TearDown() override
    {
        if (!prepared)
            return;
        if (FaderList* faders = world.effects.faders; faders != nullptr)
        {
            for (Fader* f = faders->GetFirstLinkedObject(); f != nullptr; f = faders->GetNextLinkedObject())
                f->objectActive = false;
            faders->Update();
        }
        platform::SetClockOverride(nullptr);
        ResetGameModes(loop);
        glBuffer.initialized = 0;
        demo_world::Unload();
    }
    std::vector<uint8_t> Show(GameMode mode, const char* picture)
    {
        loop.currentMode = MainScreenMode;
        loop.requestedMode = mode;
        std::vector<uint8_t> frame = screen_picture::RunFrames(loop, 120, &menuClock);
        EXPECT_TRUE(GLCanvas::WritePNG(picture, frame, screen_picture::kWidth, screen_picture::kHeight));
        EXPECT_EQ(loop.currentMode, mode);
        return frame;
    }

    SavedGlobals saved;
    bool prepared = false;
};

TEST_F(MenuPicture, LevelNamesStandWholeUnderTheirButtons)
{
    const std::vector<uint8_t> frame = Show(LevelSelectScreenMode, "level-select.png");
    int named = 0;
    for (int32_t i = 0; i < kLevelSelectSlots && levelExists[i] == 1; ++i)
    {
        SCOPED_TRACE(levelNames[i]);
        ASSERT_NE(levelNames[i][0], '\0');
        ControlRectangle button;
        GetDialogControlRectangle(static_cast<int16_t>(kFirstLevelButton + i), &button);
        // The name's white letters lie in the band under the frame, in the
        // small font the level list names its levels in.
        const int x0 = int(button.left), x1 = int(button.right);
        const int top = int(button.bottom) - 1, bottom = int(button.bottom) - 20;
        int rows = 0;
        for (int y = bottom; y < top; ++y)
            rows += Bright(frame, x0, y, x1, y + 1, false) > 0 ? 1 : 0;
        EXPECT_GE(rows, 3) << "rows of the name's letters";
        ++named;
    }
    EXPECT_EQ(named, 3) << "the demo's three levels";
}

// With no saved games nothing is written in the list: it stays an empty box.
TEST_F(MenuPicture, AnEmptySavedGamesListShowsNoText)
{
    ASSERT_NE(SavedGameManager::savedGameManager, nullptr);
    if (SavedGameManager::savedGameManager->ResourceCount() != 0)
        GTEST_SKIP() << "this process holds saved games";
    const std::vector<uint8_t> frame = Show(LoadGameScreenMode, "load-game-empty.png");
    ControlRectangle list;
    GetDialogControlRectangle(6, &list);
    const int middle = int((list.bottom + list.top) / 2);
    EXPECT_EQ(Bright(frame, int(list.left), middle - 20, int(list.right), middle + 20, true), 0)
        << "no bright yellow letters in the list's middle";
}

// The load game screen with two saved games: each entry's name stands inside
// its row of the list box (a line of the list's font each, from the box's
// top edge), and the selected game's figures stand right of their labels in
// the mini font, whose letters fill most of its 12 rows.
TEST_F(MenuPicture, SavedGamesStandInsideTheListBesideLabelledFigures)
{
    SavedGlobals kept(savedGameAccess, shellServices);
    listedGames.clear();
    for (const PersistenceFixtures::SavedGameFixture& game : PersistenceFixtures::SavedGames())
        if (game.id != SavedGameLayout::kAutoSaveID)
            listedGames.push_back(game);
    ASSERT_EQ(listedGames.size(), 2u);
    savedGameAccess = SavedGameAccess{};
    savedGameAccess.count = &ListedCount;
    savedGameAccess.get = &ListedGame;
    savedGameAccess.check = &ListedGameIntact;
    shellServices.findAllScenarios = nullptr;
    shellServices.scenarioListing = &DemoScenarioListing;
    const std::vector<uint8_t> frame = Show(LoadGameScreenMode, "load-game-listed.png");
    listedGames.clear();

    ControlRectangle list;
    GetDialogControlRectangle(6, &list);
    // Rows of pixels inside the list's item area (the focus frame lies outside it).
    const int top = int(list.top) - 1, bottom = int(list.bottom);
    const int rowHeight = int(controls[6].fontHeight);
    const std::vector<std::pair<int, int>> bands =
        ListTextBands(frame, int(list.left) + 2, int(list.right) - 16, top, bottom);
    ASSERT_EQ(bands.size(), 2u) << "one band of letters per saved game";
    for (int row = 0; row < 2; ++row)
    {
        SCOPED_TRACE(row);
        EXPECT_LE(bands[row].first, top - row * rowHeight) << "the entry's letters lie inside its row";
        EXPECT_GT(bands[row].second, top - (row + 1) * rowHeight) << "the entry's letters lie inside its row";
    }
    EXPECT_NEAR(bands[0].first - bands[1].first, rowHeight, 1) << "the entries stand a row apart";

    // Each figure stands right of its label, both drawn.
    for (int16_t k = 0; k < 5; ++k)
    {
        SCOPED_TRACE(k);
        ControlRectangle label, figure;
        GetDialogControlRectangle(static_cast<int16_t>(17 + k), &label);
        GetDialogControlRectangle(static_cast<int16_t>(22 + k), &figure);
        EXPECT_NE(controls[17 + k].text[0], '\0');
        EXPECT_GT(figure.left, label.right - 1.0);
        EXPECT_GT(screen_picture::LitPixels(frame, int(label.left), int(label.bottom), int(label.right),
                                            int(label.top)),
                  20)
            << "the label " << controls[17 + k].text;
        EXPECT_GT(screen_picture::LitPixels(frame, int(figure.left), int(figure.bottom), int(figure.right),
                                            int(figure.top)),
                  5)
            << "the figure beside " << controls[17 + k].text;
        // The figure's letters (digits and capitals alike) fill most of the
        // mini font's 12 rows.
        const int figureRows =
            LetterRows(frame, int(figure.left), int(figure.bottom) - 4, int(figure.right), int(figure.top) + 4);
        EXPECT_GE(figureRows, 7) << "rows of the figure's letters";
        EXPECT_LE(figureRows, textRendererHeights[kMiniBlueFont]) << "rows of the figure's letters";
    }
}

// After a game whose result cannot reach its score file (its name is taken by
// a folder) the scores screen raises its alert at once: the alert shows over
// the screen with its text in white letters.
TEST_F(MenuPicture, TheScoresScreensAlertAboutTheScoreFileShows)
{
    ScoreTableManager* tables = ScoreTableManager::scoreTableManager;
    ASSERT_NE(tables, nullptr);
    PreferencesFolder preferences;
    std::filesystem::create_directories(preferences.File(tables->fileName) + "/in the way");
    saved.Save(tables->unsavedResult);
    tables->unsavedResult = true;
    loop.currentMode = MainScreenMode;
    loop.requestedMode = ScoresScreenMode;
    const std::vector<uint8_t> frame = screen_picture::RunFrames(loop, 120, &menuClock);
    EXPECT_TRUE(GLCanvas::WritePNG("score-file-alert.png", frame, screen_picture::kWidth, screen_picture::kHeight));
    ASSERT_EQ(loop.currentMode, AlertMode);
    // The path, wider than the box, is broken into lines inside it.
    std::string said(controls[kOverlayControlBase + 1].text);
    said.erase(std::remove(said.begin(), said.end(), '\n'), said.end());
    EXPECT_NE(said.find(preferences.File(tables->fileName)), std::string::npos) << said;
    // White letters in the alert's box, over the top half of the screen's middle.
    EXPECT_GT(Bright(frame, 300, 520, 724, 640, false), 300);
}

} // namespace
