/*
 * Starts the credit lines as flying texts and runs a glowing cursor past them, section by section.
 * CreditsScreenStart empties the old texts, launches the lines and resets the shared
 * creditsCursor; after that CreditsScreen runs once a frame. Each frame advances the cursor with
 * Step, draws it, handles the dialog's controls and then draws the texts. Lines and cursor are
 * both placed from the rectangle of the same control, and a section is two text rows high, which
 * is what keeps the cursor level with the headings. The start must run before the first frame,
 * since Step relies on the offsets and blink count it sets.
 */
#include "CreditsScreen.h"

#include <GL/gl.h>

#include <numbers>

#include "BackgroundDisplay.h"
#include "DialogControls.h"
#include "FlyingTextList.h"
#include "GameLoop.h"
#include "Logger.h"
#include "ScreenProtocol.h"
#include "TextRenderer.h"
#include "Trigonometry.h"
#include "World.h"

CreditsCursor creditsCursor;

// The team of this game and those it thanks. No text is localized: these are
// names, and a translation of the headings would not fit their column.
const CreditLine kCreditLines[kCreditLineCount] = {
    {true, "Executive Producers", 0, 0, 0, 0.00},
    {false, "Ilse Marrow", 1, 0, 0, 0.07},
    {false, "Tomas Brandvik", 2, 0, 0, 0.14},
    {true, "Project Lead", 0, 2, 1, 0.21},
    {false, "Corin Vale", 1, 2, 1, 0.28},
    {true, "Lead Coder", 0, 4, 1, 0.35},
    {false, "Petra Lindqvist", 1, 4, 1, 0.42},
    {true, "Additional Code", 0, 6, 2, 0.49},
    {false, "Arno Keel", 1, 6, 2, 0.56},
    {false, "Sunniva Roth", 2, 6, 2, 0.63},
    {true, "Lead Artist", 0, 8, 3, 0.70},
    {false, "Dario Fenwick", 1, 8, 3, 0.77},
    {true, "Artwork", 0, 10, 4, 0.84},
    {false, "Mei Ashdown", 1, 10, 4, 0.91},
    {false, "Jonas Erl", 2, 10, 4, 0.98},
    {false, "Rhea Calloway", 3, 10, 4, 1.05},
    {false, " ", 4, 10, 4, 1.12},
    {true, "Game Design", 0, 12, 5, 1.19},
    {false, "Corin Vale", 1, 12, 5, 1.26},
    {false, "Petra Lindqvist", 2, 12, 5, 1.33},
    {false, " ", 3, 12, 5, 1.40},
    {true, "Sound Design", 0, 14, 6, 1.47},
    {false, "Oskar Tamm", 1, 14, 6, 1.54},
    {false, " ", 2, 14, 6, 1.61},
    {true, "Original Music", 0, 16, 7, 1.68},
    {false, "Lidia Sorrell", 1, 16, 7, 1.75},
    {true, "Final Movie", 0, 18, 8, 1.82},
    {false, "Dario Fenwick", 1, 18, 8, 1.89},
    {true, "QA Lead", 0, 20, 9, 1.89},
    {false, "Hanne Brask", 1, 20, 9, 1.96},
    {true, "Special Thanks", 0, 22, 10, 2.03},
    {false, "Everyone who flew the early builds and told us where it hurt,", 1, 22, 10, 2.10},
    {false, "our families, for their patience through the long nights,", 1, 23, 10, 2.17},
    {false, "the makers of the free tools and libraries this game stands on,", 1, 24, 10, 2.24},
    {false, "the testers who found the warp that led nowhere,", 1, 25, 10, 2.31},
    {false, "and you, pilot, for playing.", 1, 26, 10, 2.38},
};

namespace {

constexpr int16_t kOkay = 0;
constexpr int16_t kTableArea = 3;
constexpr int kSections = 12;
// Index 11: the cursor wraps to the first section after it, and the band reaches further down
// while on it.
constexpr int kLastSection = kSections - 1;
constexpr double kHeadingScale = 0.666667;
constexpr double kShadowDistance = 2.0;

// Filled by CreditsScreenStartText on every entry to the screen and indexed by a line's
// colourIndex, which must stay below kSections.
double headRedColor[kSections], headGreenColor[kSections], headBlueColor[kSections];
double nameRedColor[kSections], nameGreenColor[kSections], nameBlueColor[kSections];

ControlRectangle TableArea()
{
    ControlRectangle area;
    GetDialogControlRectangle(kTableArea, &area);
    return area;
}

// The blink of phases 0 and 2; true when the phase's last blink has ended.
bool Blink(CreditsCursor& c, double dt)
{
    // At 6 blinks a second one blink lasts 1/6 s, so the opening 12 blinks take two seconds and
    // the usual 2 take a third of one. The phase restarts from 0 and drops any excess, so a long
    // frame counts as one blink at most.
    c.linesBlinkPhase += dt * c.linesBlinkPhaseRate;
    if (c.linesBlinkPhase >= 1.0)
    {
        c.linesBlinkPhase = 0.0;
        c.linesRemainingBlinks -= 1;
        return c.linesRemainingBlinks < 1;
    }
    // The sine runs from -1 to 1, so the alpha swings between 0.5 and 0.1, starting each blink
    // near 0.3.
    c.linesTransparency = 0.5 - 0.2 * (Trigonometry::Sin(2.0 * std::numbers::pi * c.linesBlinkPhase) + 1.0);
    return false;
}

// Emits four corners only, so it must be called between glBegin(GL_QUADS) and glEnd.
void Quad(double left, double bottom, double right, double top)
{
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
}

void DrawCursor(const CreditsCursor& c)
{
    if (!ScreenDrawingEnabled())
        return;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Additive blending: the colour, weighted by its alpha, brightens the background instead of
    // covering it. A fade to alpha 0 therefore vanishes without an edge.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glBegin(GL_QUADS);
    const double y = c.linesYOffset;
    if (c.linesIsFading != 0)
    {
        glColor4d(0.6, 0.8, 1.0, c.linesFadeAmount);
        // The band overshoots both ends of the cursor's path by half a section, 17 units, and uses
        // the cursor's present height. It would jump down a section if it were still fading when
        // the cursor steps on.
        Quad(c.linesStartXOffset - c.linesSpacing / 2.0, y - c.linesCurrentDownSize,
             c.linesEndXOffset + c.linesSpacing / 2.0, y + c.linesCurrentUpSize);
    }
    glColor4d(0.6, 0.8, 1.0, c.linesTransparency);
    Quad(c.linesXOffset - 12.0, y - 12.0, c.linesXOffset + 12.0, y + 12.0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

} // namespace

CreditsGeometry CreditsGeometryFor(double left, double right, double top)
{
    CreditsGeometry g{};
    // For a table 620 wide this gives 100, so the columns start at 0, 184, 308, 432 and 556 from
    // the left edge. The heading column is 60 wider than the distance between name columns.
    const double c = (right - left - 120.0) / 5.0;
    g.columnX[0] = left;
    g.columnX[1] = left + c + 84.0;
    for (int k = 2; k < 5; ++k)
        g.columnX[k] = g.columnX[k - 1] + c + 24.0;
    g.top = top;
    return g;
}

// Blinking advances by `dt`, while the glide and the fade are worked out from `now` and a stored
// start time, so those two do not gather rounding errors from frame to frame.
void CreditsCursor::Step(double now, double dt)
{
    switch (linesPhase)
    {
    case 0:
        linesXOffset = linesStartXOffset;
        if (Blink(*this, dt))
        {
            linesPhase = 1;
            // The band starts together with the glide. It lasts 1.0 s, while the glide (0.4 s) and
            // the four end blinks (4/6 s) take about 1.07 s, so it is gone before the cursor moves
            // down.
            linesFadeStartTime = now;
            linesIsFading = 1;
            linesTransparency = 0.5;
            linesLastTime = now;
        }
        break;
    case 1:
        if (now < linesLastTime + linesMoveTime)
        {
            // Straight interpolation: 0.2 s into a 0.4 s glide the cursor is exactly halfway.
            linesXOffset = linesStartXOffset + (linesEndXOffset - linesStartXOffset) * (now - linesLastTime) / linesMoveTime;
        }
        else
        {
            linesPhase = 2;
            linesRemainingBlinks = linesFinalBlinks;
            linesTransparency = 0.5;
            linesXOffset = linesEndXOffset;
            linesLastTime = now;
        }
        break;
    default:
        linesXOffset = linesEndXOffset;
        if (Blink(*this, dt))
        {
            // Y grows upwards, so stepping down subtracts. One step of 34 equals two text rows of
            // 17, the distance between section headings.
            linesYOffset -= linesSpacing;
            linesLastTime = now;
            linesCurrentLine += 1;
            linesPhase = 0;
            linesRemainingBlinks = linesInitialBlinks;
            linesTransparency = 0.5;
            if (linesCurrentLine > kLastSection)
            {
                linesCurrentLine = 0;
                // Going back to the stored start height, rather than adding the steps up again,
                // puts every round at the same place.
                linesYOffset = linesYStartingOffset;
            }
            linesXOffset = linesStartXOffset;
        }
        break;
    }
    if (linesIsFading != 0)
    {
        // Alpha falls evenly from 0.3 to 0: half a second into a one second fade it is 0.15.
        if (now < linesFadeStartTime + linesFadeTime)
            linesFadeAmount = 0.3 * (1.0 - (now - linesFadeStartTime) / linesFadeTime);
        else
            linesIsFading = 0;
    }
    // Chosen after the switch, so a step to another section gets its matching band size in the
    // same frame.
    const bool last = linesCurrentLine == kLastSection;
    linesCurrentUpSize = last ? linesExtraUpSize : linesNormalUpSize;
    linesCurrentDownSize = last ? linesExtraDownSize : linesNormalDownSize;
}

void CreditsScreenStart(ModeLoop& loop, World& w)
{
    TRACE_FUNCTION();
    loop.isFading = 0;
    // Must come before CreditsScreenStartText, or the new lines would be emptied with the old
    // ones.
    EmptyFlyingTexts(w);
    CreditsScreenStartText(w);
    if (BackgroundDisplay::backgroundDisplay != nullptr)
        BackgroundDisplay::backgroundDisplay->StartBackgroundDisplay(kBackgroundShapeOrvexLines, 0);
    SetDefaultOkayButton(kOkay);

    const ControlRectangle area = TableArea();
    CreditsCursor& c = creditsCursor;
    c.linesPhase = 0;
    // Two seconds of blinking on the first section before the first glide.
    c.linesRemainingBlinks = c.linesInitialBlinks + 10;
    c.linesStartXOffset = area.left - 2.0;
    c.linesEndXOffset = area.right + 8.0;
    c.linesYOffset = c.linesYStartingOffset = area.top - 7.0;
    c.linesXOffset = c.linesStartXOffset;
    c.linesLastTime = ScreenNow();
    c.linesTransparency = 0.0;
    c.linesCurrentLine = 0;
    c.linesBlinkPhase = 0.0;
    // Reads linesSpacing, which CreditsScreenStartText has just set to 34, giving 17 each way; the
    // last section's band reaches 34 down instead.
    c.linesNormalUpSize = c.linesNormalDownSize = c.linesExtraUpSize = c.linesCurrentUpSize =
        c.linesCurrentDownSize = c.linesSpacing / 2.0;
    c.linesExtraDownSize = c.linesSpacing;
}

void CreditsScreenStartText(World& w)
{
    creditsCursor.linesSpacing = 34.0;
    const ControlRectangle area = TableArea();
    const CreditsGeometry geometry = CreditsGeometryFor(area.left, area.right, area.top);
    for (int k = 0; k < kSections; ++k)
    {
        // Runs from 0 for the first entry to 1 for the twelfth. Headings shift from green towards
        // yellow as their red rises to 1.0, and names from cyan towards green as their blue falls
        // to 0.5.
        const double share = static_cast<double>(k) / 11.0;
        headRedColor[k] = 0.5 + 0.5 * share;
        headGreenColor[k] = 1.0;
        headBlueColor[k] = 0.0;
        nameRedColor[k] = 0.0;
        nameGreenColor[k] = 1.0;
        nameBlueColor[k] = 1.0 - 0.5 * share;
    }
    FlyingTextList* texts = w.effects.flyingTexts;
    for (const CreditLine& line : kCreditLines)
    {
        // The colour follows the line's own index, not its row: rows 2 and 4 both use index 1.
        const int k = line.colourIndex;
        const double x = geometry.columnX[line.column];
        const double y = geometry.RowY(line.row, line.heading);
        if (line.heading)
            texts->StartFlyingText(kFlyingTextSpring, line.text, x, y, kOrvxGreenFont, kJustifyLeft, headRedColor[k],
                                   headGreenColor[k], headBlueColor[k], 0.0, kHeadingScale, kShadowDistance,
                                   line.delay);
        else
            texts->StartFlyingText(kFlyingTextSpring, line.text, x, y, kMiniBlueFont, kJustifyLeft, nameRedColor[k],
                                   nameGreenColor[k], nameBlueColor[k], 0.0, 1.0, kShadowDistance, line.delay);
    }
}

void CreditsScreen(ModeLoop& loop, World& w)
{
    ScreenFrameOpening();
    // Step goes before DrawCursor so the frame shows the cursor's new position.
    creditsCursor.Step(ScreenNow(), ScreenFrameTime());
    DrawCursor(creditsCursor);
    const int32_t activated = UpdateDialogControls(nullptr, nullptr);
    // The song keeps playing on the way back to the main screen.
    if (!ScreenQuitAndFadeCheck(loop, w) && activated == kOkay)
        LeaveScreen(loop, w, MainScreenMode);
    // Drawn after the cursor, so the text lies over the band and the glow.
    UpdateAndDrawFlyingTexts(w);
    ScreenFrameClosing(loop, w);
}

void CreditsScreenEnd()
{
}
