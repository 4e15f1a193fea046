// The transition faders without a window: the grid for several game areas
// (rows kept where the cell tables and the pool hold them), one fader's path,
// colour and waiting, the eight patterns of both mass fades and IsDoneFading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>

#include "DisplayControl.h"
#include "EffectsTestState.h"
#include "FaderList.h"
#include "LogCapture.h"
#include "RandomNumber.h"
#include "SpriteImage.h"

namespace {

// A fader list of the test's own.
class FaderListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.AddFaderSheets());
    }
    void TearDown() override
    {
        list.reset();
    }
    FaderList& MakeList()
    {
        // A second call destroys the list of the first one, and a reference kept from that call
        // dangles. The lent generator is the one SeedForPattern seeds, which is how a test decides
        // what the list draws next.
        list = std::make_unique<FaderList>();
        list->random.lent = &state.random;
        return *list;
    }
    // Seeds the generator so that the next mass fade draws pattern p.
    void SeedForPattern(int p)
    {
        // Tries seeds 1, 2, 3 and so on until the first number drawn falls into the eighth of the
        // range that belongs to p: for p = 3 that is 0.375 up to 0.5. p has to lie in 0-7.
        for (uint32_t seed = 1;; ++seed)
        {
            state.random.Seed(seed);
            if (static_cast<int>(std::floor(8 * state.random.Unit())) == p)
            {
                // The trial draw has used up the first number, so the same seed is set again for
                // the fade to draw it.
                state.random.Seed(seed);
                return;
            }
        }
    }
    int LiveFaders(const FaderList& faders) const
    {
        int live = 0;
        for (uint16_t i = 0; i < faders.numberAllocated; ++i)
            live += faders.objects[i].objectActive ? 1 : 0;
        return live;
    }
    // Runs the pool until every tile is done or `limit` seconds passed; the seconds it took.
    double RunUntilDone(FaderList& faders, double limit)
    {
        // Hitting the limit is not reported as a failure, so callers ask IsDoneFading again
        // afterwards.
        return state.RunUntil([&] { return faders.IsDoneFading(); }, [&] { faders.Update(); }, limit);
    }

    EffectsTestState state;
    std::unique_ptr<FaderList> list;
};

TEST_F(FaderListTest, GridFitsEveryGameArea)
{
    // A tile is a 25th of the width, and the row count follows from how many such tiles fit the
    // height: 1024 / 25 = 40.96 and 768 / 40.96 = 18.75, which becomes 19. The result is held
    // between 2 and kMaxRows.
    struct
    {
        uint32_t width, height;
        double tileWidth;
        uint32_t rows;
    } cases[] = {
        {1024, 768, 40.96, 19}, {1280, 1024, 51.2, 20}, {800, 600, 32.0, 19},
        // Tall areas would need more rows than the cell tables and the pool hold.
        {1024, 4000, 40.96, FaderList::kMaxRows}, {300, 2000, 12.0, FaderList::kMaxRows},
        // Low areas would give 0 or 1 rows and divide by them.
        {1024, 10, 40.96, 2}, {1024, 30, 40.96, 2}, {1024, 0, 40.96, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        state.timer.clock = 100.0;
        FaderList& faders = MakeList();
        faders.ComputeGrid(c.width, c.height); // before initialisation: the grid alone
        EXPECT_NEAR(faders.tileWidth, c.tileWidth, 1e-9);
        EXPECT_EQ(faders.rows, c.rows);
        EXPECT_NEAR(faders.tileHeight, c.height / static_cast<double>(c.rows), 1e-9);
        // Column kColumns and the row numbered like the row count are in use too, which makes 26 x
        // (rows + 1) cells; the index of the last one has to stay inside the tables.
        EXPECT_LT(faders.CellIndex(FaderList::kColumns, faders.rows), FaderList::kCellCount);

        displayControl.chosenGameWidth = c.width;
        displayControl.chosenGameHeight = c.height;
        ASSERT_TRUE(faders.FaderInitialize(51000, 51001, 51002));
        EXPECT_EQ(faders.rows, c.rows);
        for (int p = 0; p < FaderList::kPatternCount; ++p)
        {
            SeedForPattern(p);
            faders.StartMassFadeOut();
            // One tile for each cell, 26 x 20 = 520 in a 1024 x 768 area. A pool too small for the
            // grid would show up as a lower count.
            const int cells = static_cast<int>((FaderList::kColumns + 1) * (faders.rows + 1));
            EXPECT_EQ(LiveFaders(faders), cells) << "pattern " << p;
            for (uint16_t i = 0; i < faders.numberAllocated; ++i)
            {
                const Fader& fader = faders.objects[i];
                if (fader.objectActive)
                {
                    // A division by a row count or tile size of zero would leave infinities or NaN
                    // here. The area of height 0 is the hardest case, as its tiles have no height
                    // at all.
                    ASSERT_TRUE(std::isfinite(fader.endX) && std::isfinite(fader.endY)) << "pattern " << p;
                    ASSERT_TRUE(std::isfinite(fader.startTime)) << "pattern " << p;
                }
            }
        }
    }
}

TEST_F(FaderListTest, TileTexturesSizeTheScale)
{
    // Counts on the area being 1024 x 768. The scale is the tile size over the image size, 40.96 /
    // 32 = 1.28 across and about 40.42 / 32 = 1.263 down.
    FaderList& faders = MakeList();
    ASSERT_TRUE(faders.FaderInitialize(51000, 51001, 51002));
    EXPECT_DOUBLE_EQ(faders.tileImageWidth, 32.0);
    EXPECT_DOUBLE_EQ(faders.tileScaleX, 40.96 / 32.0);
    EXPECT_DOUBLE_EQ(faders.tileScaleY, (768.0 / 19.0) / 32.0);
    EXPECT_EQ(faders.glowImages[0], state.sprites->GetSpriteFromResourceID(51002));
    // The third ID is the first of 24 in a row: entry i comes from 51002 + i, so entry 23 is 51025
    // and the next entry stays null.
    EXPECT_EQ(faders.glowImages[23], state.sprites->GetSpriteFromResourceID(51025));
    EXPECT_EQ(faders.glowImages[24], nullptr);
}

TEST_F(FaderListTest, MissingTileSheetFailsAndLeavesEveryFadeIdle)
{
    // The second of the three IDs is taken away before the list asks for it, and the log capture
    // is in place before FaderInitialize writes its message.
    state.sprites->DeleteSprite(51001, true);
    LogCapture log;
    FaderList& faders = MakeList();
    EXPECT_FALSE(faders.FaderInitialize(51000, 51001, 51002));
    EXPECT_TRUE(log.Contains("Could not get sprite image for resource ID 51001."));
    EXPECT_EQ(faders.initialized, 0u);
    faders.StartMassFadeIn();
    faders.StartMassFadeOut();
    EXPECT_TRUE(faders.IsDoneFading());
    EXPECT_TRUE(faders.IsInactive());
    EXPECT_FALSE(faders.StartFader(0, 0, 1, 1, true, 1, 1, 0, 0, nullptr, 1, 1, 1, 0, 0, 0, 1, 1, 1));
}

TEST_F(FaderListTest, OneFaderEasesAlongItsPathAndFadesLinearly)
{
    FaderList& faders = MakeList();
    ASSERT_TRUE(faders.FaderInitialize(51000, 51001, 51002));
    Fader fader;
    ASSERT_TRUE(fader.Initialize(faders.tileImage));
    // Without a delay the fader moves at once; the duration of 1 s makes the level the time.
    fader.StartFader(100, 200, 300, 600, 1, 1, true, 1.0, 1.0, 0, 0, nullptr, 0, 0, 0, 0.2, 0.4, 0.6, 1, 1, 1);
    EXPECT_EQ(fader.state, Fader::kClearing);
    EXPECT_EQ(fader.hasOverlay, 0u);
    // Without an overlay image the overlay colour 0, 0, 0 passed in is not taken over.
    EXPECT_DOUBLE_EQ(fader.overlayRed, 1.0);
    // An update moves the level by a fixed 0.01 s over the duration and does not look at the
    // clock, which stands still here: 50 updates make 0.5. The place is then 100 + 200 x 0.5 = 200
    // and the red 0.2 + 0.8 x 0.5 = 0.6.
    for (int i = 0; i < 50; ++i)
        fader.Update();
    EXPECT_NEAR(fader.fadeLevel, 0.5, 1e-9);
    EXPECT_NEAR(fader.x, 200.0, 1e-9) << "halfway at level 0.5";
    EXPECT_NEAR(fader.y, 400.0, 1e-9);
    EXPECT_NEAR(fader.red, 0.6, 1e-9);
    EXPECT_DOUBLE_EQ(fader.sprite.x, fader.x);
    // Steps until the state changes and does not count to 100, because a hundred additions of 0.01
    // do not give exactly 1.
    while (fader.state == Fader::kClearing)
        fader.Update();
    EXPECT_EQ(fader.state, Fader::kFinished);
    EXPECT_DOUBLE_EQ(fader.fadeLevel, 1.0);
    EXPECT_DOUBLE_EQ(fader.x, 300.0) << "the level is clamped before the position";
    EXPECT_DOUBLE_EQ(fader.y, 600.0);
    EXPECT_GT(fader.red, 1.0) << "the colour of the last step comes from the unclamped level";
    EXPECT_TRUE(fader.objectActive) << "a finished fader stays active";

    // Appearing runs the other way: opacity rises, colour goes from start to end.
    fader.StartFader(0, 0, 100, 0, 1, 1, false, 1.0, 1.0, 0, 0, nullptr, 0, 0, 0, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(fader.state, Fader::kAppearing);
    EXPECT_DOUBLE_EQ(fader.fadeLevel, 1.0);
    for (int i = 0; i < 25; ++i)
        fader.Update();
    EXPECT_NEAR(fader.fadeLevel, 0.75, 1e-9);
    EXPECT_NEAR(fader.red, 0.75, 1e-9);
    // At level 0.75 a quarter of the duration is over. The cosine gives about 14.6 of the 100
    // units where a straight line would give 25; halfway both would give 50.
    EXPECT_NEAR(fader.x, 100 * (0.5 - 0.5 * std::cos(M_PI * 0.25)), 1e-9);
}

TEST_F(FaderListTest, DelayedFaderWaitsAtLeastOneUpdateEvenWithANegativeDelay)
{
    FaderList& faders = MakeList();
    ASSERT_TRUE(faders.FaderInitialize(51000, 51001, 51002));
    Fader fader;
    ASSERT_TRUE(fader.Initialize(faders.tileImage));
    // The delay is drawn between -0.3 and -0.2 s, so the start time already lies in the past. The
    // fader still begins in kWaiting, and the update that ends the wait leaves the level at 0.
    fader.StartFader(0, 0, 10, 0, 1, 1, true, 0.5, 0.5, -0.3, -0.2, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    EXPECT_EQ(fader.state, Fader::kWaiting);
    EXPECT_EQ(fader.nextState, Fader::kClearing);
    EXPECT_LT(fader.startTime, state.timer.clock);
    fader.Update();
    EXPECT_EQ(fader.state, Fader::kClearing);
    EXPECT_DOUBLE_EQ(fader.fadeLevel, 0.0) << "it moves from the next update on";

    fader.StartFader(0, 0, 10, 0, 1, 1, true, 0.5, 0.5, 0.2, 0.3, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    // 0.15 s is short of the smallest delay of 0.2 s; another 0.2 s makes 0.35 s, past the largest
    // of 0.3 s, so the outcome does not depend on the number drawn.
    state.Advance(0.15);
    fader.Update();
    EXPECT_EQ(fader.state, Fader::kWaiting);
    state.Advance(0.2);
    fader.Update();
    EXPECT_EQ(fader.state, Fader::kClearing);
}

TEST_F(FaderListTest, EveryPatternOfAFadeOutClearsTheScreenFromOpaqueTiles)
{
    FaderList& faders = MakeList();
    ASSERT_TRUE(faders.FaderInitialize(51000, 51001, 51002));
    const double C = FaderList::kColumns, R = faders.rows;
    for (int p = 0; p < FaderList::kPatternCount; ++p)
    {
        SCOPED_TRACE(::testing::Message() << "pattern " << p);
        // The glow set the fade shows is the one rolled before it.
        uint32_t types[FaderList::kCellCount];
        std::copy(std::begin(faders.glowType), std::end(faders.glowType), types);
        SeedForPattern(p);
        const double start = state.timer.clock;
        faders.StartMassFadeOut();
        EXPECT_EQ(faders.lastPattern, p);
        EXPECT_FALSE(faders.IsDoneFading());
        int index = 0;
        // The walk's position is kept in the list, so nothing in the body may begin another walk.
        // Tiles are linked in the order of their cells, row by row from column 0: index 27 is
        // column 1 of row 1.
        for (Fader* f = faders.GetFirstLinkedObject(); f != nullptr; f = faders.GetNextLinkedObject(), ++index)
        {
            const uint32_t c = index % (FaderList::kColumns + 1), r = index / (FaderList::kColumns + 1);
            // Covered at once: every tile waits (drawn opaque) or already clears from level 0.
            EXPECT_TRUE(f->state == Fader::kWaiting || f->state == Fader::kClearing);
            EXPECT_EQ(f->nextState, Fader::kClearing);
            EXPECT_DOUBLE_EQ(f->fadeLevel, 0.0);
            EXPECT_DOUBLE_EQ(f->startX, faders.CellCentreX(c));
            EXPECT_DOUBLE_EQ(f->startY, faders.CellCentreY(r));
            EXPECT_DOUBLE_EQ(f->red, 0.0);
            const uint32_t type = types[faders.CellIndex(c, r)];
            EXPECT_LE(type, 43u);
            EXPECT_EQ(f->hasOverlay, type < 24 ? 1u : 0u) << "types 24-43 have no glow piece";
            // Turns the end point back into cell units, which makes the patterns' targets plain
            // column and row numbers: an endX of 20.48 - 1024 with tiles 40.96 wide is column -25.
            const double farColumn = (f->endX - faders.halfTileWidth) / faders.tileWidth;
            const double farRow = (f->endY - faders.halfTileHeight) / faders.tileHeight;
            switch (p)
            {
            // The tiles move down by the full number of rows, while the column may stray by up to
            // two: row 5 of 19 ends at -14.
            case 0:
                EXPECT_NEAR(farRow, r - R, 1e-9);
                EXPECT_LE(std::fabs(farColumn - c), 2.0);
                break;
            case 1:
            case 2:
                EXPECT_NEAR(farColumn, p == 1 ? c - C : c + C, 1e-9);
                EXPECT_LE(std::fabs(farRow - r), 2.0);
                break;
            // The screen parts at the middle row, 19 / 2 = 9 in whole numbers: row 8 goes down to
            // -11 and row 9 goes up to 28.
            case 3:
            case 5:
                EXPECT_NEAR(farRow, r < faders.rows / 2 ? r - R : r + R, 1e-9);
                break;
            case 4:
            case 6:
                EXPECT_NEAR(farColumn, c < FaderList::kColumns / 2 ? c - C : c + C, 1e-9);
                break;
            default:
            {
                // Offsets from the grid's centre in units of the whole grid. The targets lie at
                // distance 1 from it, so a tile leaving straight to the right ends at column 12.5
                // + 25 = 37.5.
                const double ex = (farColumn - C / 2) / C, ey = (farRow - R / 2) / R;
                EXPECT_NEAR(ex * ex + ey * ey, 1.0, 1e-9) << "on the ellipse around the centre";
            }
            }
            // Delays: pattern 3 starts columns 0-7 at the first update, the last column after 0.27-0.37 s.
            if (p == 3)
            {
                if (c <= 7)
                {
                    EXPECT_LT(f->startTime, start);
                }
                if (c == 12)
                {
                    EXPECT_LT(f->startTime - start, 0.1);
                }
                if (c == 25)
                {
                    EXPECT_GE(f->startTime - start, 0.27 - 1e-9);
                    EXPECT_LT(f->startTime - start, 0.37);
                }
            }
        }
        EXPECT_EQ(index, static_cast<int>(26 * (faders.rows + 1)));
        const double took = RunUntilDone(faders, 3.0);
        EXPECT_TRUE(faders.IsDoneFading());
        EXPECT_GE(took, 0.5 - 0.1 - 1e-9) << "no tile is done before its shortest duration";
        // The longest delay of 0.375 s, the longest duration of 0.75 s and three steps of 0.01 s
        // make 1.155 s, so a run that hits the limit of 3 s fails here.
        EXPECT_LE(took, 0.25 * 1.1 + 0.1 + 0.75 + 0.03);
        for (Fader* f = faders.GetFirstLinkedObject(); f != nullptr; f = faders.GetNextLinkedObject())
        {
            EXPECT_EQ(f->state, Fader::kFinished);
            EXPECT_DOUBLE_EQ(f->x, f->endX);
        }
    }
}

TEST_F(FaderListTest, FadeInCoversTheScreenAndStaysCovered)
{
    FaderList& faders = MakeList();
    ASSERT_TRUE(faders.FaderInitialize(51000, 51001, 51002));
    for (int p = 0; p < FaderList::kPatternCount; ++p)
    {
        SCOPED_TRACE(::testing::Message() << "pattern " << p);
        SeedForPattern(p);
        faders.StartMassFadeIn();
        int index = 0;
        for (Fader* f = faders.GetFirstLinkedObject(); f != nullptr; f = faders.GetNextLinkedObject(), ++index)
        {
            const uint32_t c = index % 26, r = index / 26;
            EXPECT_EQ(f->nextState, Fader::kAppearing);
            EXPECT_DOUBLE_EQ(f->fadeLevel, 1.0) << "fully clear where it starts";
            EXPECT_DOUBLE_EQ(f->endX, faders.CellCentreX(c));
            EXPECT_DOUBLE_EQ(f->endY, faders.CellCentreY(r));
            // A fade-out of this pattern goes to row r - 19 and a fade-in comes from r + 19, so
            // both move down the screen.
            if (p == 0)
            {
                EXPECT_NEAR(f->startY, faders.CellCentreY(r + faders.rows), 1e-9) << "arrives from beyond the top";
            }
        }
        EXPECT_FALSE(faders.IsDoneFading());
        RunUntilDone(faders, 3.0);
        ASSERT_TRUE(faders.IsDoneFading());
        // Done tiles cover their own cells and stay there until the next fade.
        state.Advance(5.0);
        faders.Update();
        for (Fader* f = faders.GetFirstLinkedObject(); f != nullptr; f = faders.GetNextLinkedObject())
        {
            EXPECT_EQ(f->state, Fader::kFinished);
            EXPECT_DOUBLE_EQ(f->fadeLevel, 0.0);
            EXPECT_DOUBLE_EQ(f->x, f->endX);
            EXPECT_DOUBLE_EQ(f->y, f->endY);
            EXPECT_NEAR(f->red, 0.0, 0.05) << "black, from the last step's unclamped level";
        }
    }
}

TEST_F(FaderListTest, ASecondFadeReplacesTheRunningOne)
{
    FaderList& faders = MakeList();
    ASSERT_TRUE(faders.FaderInitialize(51000, 51001, 51002));
    faders.StartMassFadeIn();
    state.Advance(0.3);
    faders.Update();
    faders.StartMassFadeOut();
    // 520 and not 1040: the first fade's tiles are gone both from the slots and from the links.
    EXPECT_EQ(LiveFaders(faders), 26 * 20);
    EXPECT_EQ(faders.numberObjects, 26 * 20);
    for (Fader* f = faders.GetFirstLinkedObject(); f != nullptr; f = faders.GetNextLinkedObject())
        EXPECT_EQ(f->nextState, Fader::kClearing);
}

TEST_F(FaderListTest, FadeOutRollsANewGlowSetAndFadeInKeepsIt)
{
    FaderList& faders = MakeList();
    ASSERT_TRUE(faders.FaderInitialize(51000, 51001, 51002));
    auto snapshot = [&] { return std::vector<double>(std::begin(faders.glowRed), std::end(faders.glowRed)); };
    const std::vector<double> first = snapshot();
    // The fade-in leaves the set alone, so the fade-out after it still finds the same one; that
    // fade-out then rolls the next.
    faders.StartMassFadeIn();
    EXPECT_EQ(snapshot(), first);
    faders.StartMassFadeOut();
    EXPECT_NE(snapshot(), first);
    // Dim colours: value 61 of 255 at the centre ring.
    const uint32_t centre = faders.CellIndex(12, faders.rows / 2);
    EXPECT_LE(std::max({faders.glowRed[centre], faders.glowGreen[centre], faders.glowBlue[centre]}),
              61.0 / 255.0 + 1e-9);
    for (uint32_t r = 0; r <= faders.rows; ++r)
        for (uint32_t c = 0; c <= FaderList::kColumns; ++c)
            EXPECT_LE(faders.glowType[faders.CellIndex(c, r)], 43u);
}

TEST_F(FaderListTest, IsDoneFadingScansEverySlot)
{
    FaderList& faders = MakeList();
    ASSERT_TRUE(faders.FaderInitialize(51000, 51001, 51002));
    EXPECT_TRUE(faders.IsDoneFading()) << "nothing active";
    EXPECT_TRUE(faders.IsInactive());
    ASSERT_TRUE(faders.StartFader(0, 0, 1, 1, true, 0.1, 0.1, 0, 0, nullptr, 1, 1, 1, 0, 0, 0, 1, 1, 1));
    EXPECT_FALSE(faders.IsDoneFading());
    EXPECT_FALSE(faders.IsInactive());
    // A slot that is active but not linked still counts.
    faders.objects[500].objectActive = true;
    faders.objects[500].state = Fader::kAppearing;
    // Slot 500 was set by hand and not linked, so the list's updates pass it by and it stays in
    // kAppearing. The linked fader is done after 0.1 s, which leaves this slot alone to keep
    // IsDoneFading false for the whole second.
    RunUntilDone(faders, 1.0);
    EXPECT_FALSE(faders.IsDoneFading());
    faders.objects[500].state = Fader::kFinished;
    EXPECT_TRUE(faders.IsDoneFading());
}

} // namespace
