// Menu screens drawn whole through the mode loop at 1024 x 768: the level
// selection's names stand readable under their buttons, and the load game
// screen without saved games says so in a line of ordinary size, and the
// scores screen's alert about a score file that cannot be written is drawn
// over it. The pictures go to the build tree as "level-select.png",
// "load-game-empty.png" and "score-file-alert.png".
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
#include "SavedGameManager.h"
#include "SavedGlobals.h"
#include "ScoreTableManager.h"
#include "ScreenPicture.h"
#include "SharedWorld.h"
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

class MenuPicture : public ::testing::Test
{
protected:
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
        ResetGameModes();
        glBuffer.initialized = 0;
        demo_world::Unload();
    }
    std::vector<uint8_t> Show(GameMode mode, const char* picture)
    {
        currentMode = MainScreenMode;
        requestedMode = mode;
        std::vector<uint8_t> frame = screen_picture::RunFrames(120, &menuClock);
        EXPECT_TRUE(GLCanvas::WritePNG(picture, frame, screen_picture::kWidth, screen_picture::kHeight));
        EXPECT_EQ(currentMode, mode);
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
        // The name's white letters lie in the band under the frame, tall enough to read.
        const int x0 = int(button.left), x1 = int(button.right);
        const int top = int(button.bottom) - 1, bottom = int(button.bottom) - 20;
        int rows = 0;
        for (int y = bottom; y < top; ++y)
            rows += Bright(frame, x0, y, x1, y + 1, false) > 0 ? 1 : 0;
        EXPECT_GE(rows, 9) << "rows of the name's letters";
        ++named;
    }
    EXPECT_EQ(named, 3) << "the demo's three levels";
}

TEST_F(MenuPicture, AnEmptySavedGamesListSaysSoInAReadableLine)
{
    ASSERT_NE(SavedGameManager::savedGameManager, nullptr);
    if (SavedGameManager::savedGameManager->ResourceCount() != 0)
        GTEST_SKIP() << "this process holds saved games";
    const std::vector<uint8_t> frame = Show(LoadGameScreenMode, "load-game-empty.png");
    ControlRectangle list;
    GetDialogControlRectangle(6, &list);
    const int middle = int((list.bottom + list.top) / 2);
    int rows = 0;
    for (int y = middle - 20; y < middle + 20; ++y)
        rows += Bright(frame, int(list.left), y, int(list.right), y + 1, true) > 0 ? 1 : 0;
    EXPECT_GE(rows, 12) << "rows of bright yellow letters in the list's middle";
    EXPECT_GT(Bright(frame, int(list.left), middle - 20, int(list.right), middle + 20, true), 400);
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
    currentMode = MainScreenMode;
    requestedMode = ScoresScreenMode;
    const std::vector<uint8_t> frame = screen_picture::RunFrames(120, &menuClock);
    EXPECT_TRUE(GLCanvas::WritePNG("score-file-alert.png", frame, screen_picture::kWidth, screen_picture::kHeight));
    ASSERT_EQ(currentMode, AlertMode);
    // The path, wider than the box, is broken into lines inside it.
    std::string said(controls[kOverlayControlBase + 1].text);
    said.erase(std::remove(said.begin(), said.end(), '\n'), said.end());
    EXPECT_NE(said.find(preferences.File(tables->fileName)), std::string::npos) << said;
    // White letters in the alert's box, over the top half of the screen's middle.
    EXPECT_GT(Bright(frame, 300, 520, 724, 640, false), 300);
}

} // namespace
