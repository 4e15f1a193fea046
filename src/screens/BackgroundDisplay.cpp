/*
 * Runs a slowly pulsing flat backdrop and a fixed pool of glowing lines that fade, drift and are
 * reused. Initialize gathers the shared services and sprites, and StartBackgroundDisplay then
 * fixes the area and themes and fills the pool with the title. In a frame, Update must come first
 * because it computes the colour and moves the lines; ClearToBackdrop may then paint the backdrop
 * as a clear, and Draw adds whatever remains. Three sources fill free pool slots: title, sweep and
 * single random lines, and all of them hand their line to FinishLine. The event fields decide
 * which source may use a slot at a given moment.
 */
#include "BackgroundDisplay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "GLBuffer.h"
#include "GLUtilities.h"
#include "GlowQuadTrim.h"
#include "Logger.h"
#include "ParticleList.h"
#include "ProgramRandom.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "VideoTimer.h"
#include "ViewTransform.h"

// Set to null before any constructor runs, so the constructor of the global below can store its
// own address here without it being overwritten later.
BackgroundDisplay* BackgroundDisplay::backgroundDisplay = nullptr;
BackgroundDisplay backgroundDisplay;

// Indexed by colorTheme, base first and then amplitude. Red and green have zero amplitude in each
// row, so only blue pulses.
const BackgroundDisplayBaseColor backgroundDisplayBaseColors[kBackgroundColorThemeCount] = {
    {{0.05, 0.05, 0.1, 0.0}, {0.0, 0.0, 0.1, 0.0}}, {{0.1, 0.2, 0.8, 0.0}, {0.0, 0.0, 0.1, 0.0}},
    {{0.1, 0.2, 0.8, 0.0}, {0.0, 0.0, 0.1, 0.0}},   {{0.1, 0.2, 0.8, 0.0}, {0.0, 0.0, 0.1, 0.0}},
    {{0.1, 0.2, 0.8, 0.0}, {0.0, 0.0, 0.1, 0.0}},   {{0.1, 0.2, 0.8, 0.0}, {0.0, 0.0, 0.1, 0.0}},
    {{0.1, 0.2, 0.8, 0.0}, {0.0, 0.0, 0.1, 0.0}},   {{0.1, 0.2, 0.8, 0.0}, {0.0, 0.0, 0.1, 0.0}},
};

namespace {

constexpr double kPi = 3.14159265358979323846;

// A value in [low, high).
double Between(double low, double high)
{
    return Uniform(programRandom, low, high);
}

// One chance in n.
bool OneIn(int n)
{
    // Truncation makes the test: with n = 4, draws below 0.25 become 0 and succeed.
    return static_cast<int>(programRandom.Unit() * n) == 0;
}

// Bit 0x10000 of a fresh step of the generator.
bool FreshBitSet()
{
    return (programRandom.Crank() & 0x10000u) != 0;
}

// The game's name in block letters: each letter 4 units wide and high, 2
// units apart, the first word from y 1 to 5 and the second from y -1 to -5,
// both rows centred on x 0. Segments of a letter run in its own 4 x 4 cell.
struct LetterSegment
{
    int8_t x1, y1, x2, y2;
};
struct Letter
{
    char name;
    int count;
    // Five is the largest count in the table, used by R and S; shorter letters leave the rest
    // zeroed, and count keeps readers away from them.
    LetterSegment segments[5];
};
constexpr Letter kLetters[] = {
    {'O', 4, {{0, 0, 4, 0}, {4, 0, 4, 4}, {4, 4, 0, 4}, {0, 4, 0, 0}}},
    {'R', 5, {{0, 0, 0, 4}, {0, 4, 4, 4}, {4, 4, 4, 2}, {4, 2, 0, 2}, {1, 2, 4, 0}}},
    {'V', 2, {{0, 4, 2, 0}, {2, 0, 4, 4}}},
    {'E', 4, {{0, 0, 0, 4}, {0, 4, 4, 4}, {0, 2, 3, 2}, {0, 0, 4, 0}}},
    {'X', 2, {{0, 0, 4, 4}, {0, 4, 4, 0}}},
    {'S', 5, {{4, 4, 0, 4}, {0, 4, 0, 2}, {0, 2, 4, 2}, {4, 2, 4, 0}, {4, 0, 0, 0}}},
    {'A', 3, {{0, 0, 2, 4}, {2, 4, 4, 0}, {1, 2, 3, 2}}},
    {'L', 2, {{0, 4, 0, 0}, {0, 0, 4, 0}}},
    {'T', 2, {{0, 4, 4, 4}, {2, 4, 2, 0}}},
};
// A character without an entry in kLetters draws nothing but still takes up its place in the row.
constexpr const char* kTitleWords[2] = {"ORVEX", "SALTRA"};
// Must hold the segments of both words: 17 for the first and 20 for the second, 37 in all.
// Anything past the limit is dropped.
constexpr int kMaxTitleSegments = 64;

// Returns null for a character that has no shape; the caller treats that as a letter without
// segments.
const Letter* FindLetter(char name)
{
    for (const Letter& letter : kLetters)
        if (letter.name == name)
            return &letter;
    return nullptr;
}

// Turns the words and letter shapes into one flat list of segments, so that the title can be
// placed with a single scale and offset.
struct TitleTable
{
    BackgroundTitleSegment segments[kMaxTitleSegments];
    int count = 0;

    TitleTable()
    {
        for (int row = 0; row < 2; ++row)
        {
            const char* word = kTitleWords[row];
            int letters = 0;
            while (word[letters] != '\0')
                ++letters;
            // n letters of 4 units with n - 1 gaps of 2, halved to centre the row: five letters
            // span 28 and start at -14, six span 34 and start at -17.
            const double left = -(letters * 4.0 + (letters - 1) * 2.0) / 2.0;
            const double bottom = row == 0 ? 1.0 : -5.0;
            for (int k = 0; k < letters; ++k)
            {
                const Letter* letter = FindLetter(word[k]);
                // One step is the letter's width of 4 plus the gap of 2.
                const double x0 = left + k * 6.0;
                for (int s = 0; letter != nullptr && s < letter->count && count < kMaxTitleSegments; ++s)
                {
                    const LetterSegment& seg = letter->segments[s];
                    segments[count++] = {x0 + seg.x1, bottom + seg.y1, x0 + seg.x2, bottom + seg.y2};
                }
            }
        }
    }
};

const TitleTable& Title()
{
    // Built on the first call and kept until the program ends, so pointers into it stay valid.
    static const TitleTable table;
    return table;
}

} // namespace

BackgroundDisplay::BackgroundDisplay()
{
    backgroundDisplay = this;
}

BackgroundDisplay::~BackgroundDisplay()
{
    // Another instance may have registered itself since; its pointer must survive this one's
    // destruction.
    if (backgroundDisplay == this)
        backgroundDisplay = nullptr;
}

const BackgroundTitleSegment* BackgroundDisplay::TitleSegments(int* count)
{
    // A caller that needs only the segments may pass null for count.
    if (count != nullptr)
        *count = Title().count;
    return Title().segments;
}

// Clears initialized first and sets it last, so a failure at any step leaves the object inert:
// starting, updating, clearing and drawing each test the flag. It also clears active, so a start
// call is needed afterwards.
bool BackgroundDisplay::Initialize(uint32_t whiteSquareID, uint32_t lineImageID, uint32_t secondLineImageID)
{
    TRACE_FUNCTION();
    colorTheme = 1;
    shapeTheme = kBackgroundShapeOrvexLines;
    initialized = 0;
    active = 0;
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    spriteManager = SpriteManager::spriteManager;
    if (spriteManager == nullptr)
    {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    // Missing effects and missing particles both end up as null, so one test covers the two cases.
    particleList = effects != nullptr ? effects->particles : nullptr;
    if (particleList == nullptr)
    {
        LOG_MESSAGE("The particle pool was not given.");
        TRACE_FAILURE();
        return false;
    }
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr)
    {
        LOG_MESSAGE("The TextRenderer singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    whiteSquareImage = spriteManager->GetSpriteFromResourceID(whiteSquareID);
    if (whiteSquareImage == nullptr)
    {
        LOG_FORMAT("Could not access white square sprite with ID %d.", static_cast<int>(whiteSquareID));
        TRACE_FAILURE();
        return false;
    }
    lineImage = spriteManager->GetSpriteFromResourceID(lineImageID);
    secondLineImage = spriteManager->GetSpriteFromResourceID(secondLineImageID);
    if (lineImage == nullptr || secondLineImage == nullptr)
    {
        LOG_MESSAGE("Could not set up orvx line images.");
        TRACE_FAILURE();
        return false;
    }
    for (BackgroundDisplayLine& line : lines)
        line = BackgroundDisplayLine();
    // Zero means not yet measured; the next SetUpOrvexText records how many lines the title takes.
    titleLineCount = 0;
    initialized = 1;
    return true;
}

double BackgroundDisplay::Now() const
{
    // Without a timer the clock stands at 0, so nothing that waits for a later time comes due.
    return videoTimer != nullptr ? videoTimer->clock : 0.0;
}

// Can be called again while running: the phase and the event schedule restart, but lines still in
// flight keep their slots and finish their course. It changes the modelview matrix, so it needs a
// current OpenGL context.
void BackgroundDisplay::StartBackgroundDisplay(BackgroundDisplayShapeTheme shape, BackgroundDisplayColorTheme color)
{
    TRACE_FUNCTION();
    if (initialized == 0)
        return;
    shapeTheme = shape;
    // Update uses this as an array index without a check, so a value outside 0 to 7 falls back to
    // theme 0 here.
    colorTheme = color >= 0 && color < kBackgroundColorThemeCount ? color : 0;
    phase = 0.0;
    // The area is copied, not followed: later changes to the view have no effect until the next
    // start. This must precede SetUpOrvexLines, which scales the title by the area's width and
    // height.
    if (view != nullptr)
    {
        areaLeft = view->visibleAreaLeft;
        areaBottom = view->visibleAreaBottom;
        areaRight = view->visibleAreaRight;
        areaTop = view->visibleAreaTop;
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    active = 1;
    if (shapeTheme == kBackgroundShapeOrvexLines)
        SetUpOrvexLines();
}

void BackgroundDisplay::StartBackgroundDisplay()
{
    // The factor 8 equals kBackgroundColorThemeCount, giving themes 0 to 7.
    StartBackgroundDisplay(kBackgroundShapeOrvexLines, static_cast<int32_t>(programRandom.Unit() * 8));
}

// Picks the kind of the next event in advance, because UpdateOrvexLines needs its line count to
// know when enough slots are free. The count is copied here, so titleLineCount must already be
// set.
void BackgroundDisplay::ScheduleNextEvent(double fromNow, double range)
{
    nextEventTime = Now() + Between(fromNow, fromNow + range);
    eventIsTitle = FreshBitSet() ? 0 : 1;
    eventLineCount = eventIsTitle != 0 ? titleLineCount : sweepLineCount;
}

// The title goes first because it records titleLineCount, which ScheduleNextEvent may copy. The
// first event then comes due after 10 to 15 s.
void BackgroundDisplay::SetUpOrvexLines()
{
    nextEventTime = 0.0;
    eventPending = 0;
    eventIsTitle = 0;
    freeLineCount = 0;
    eventLineCount = 0;
    sweepLineCount = kSweepLineCount;
    SetUpOrvexText();
    ScheduleNextEvent(10.0, 5.0);
}

// Callers must set the image, times, end points and colours first, since all the values here
// derive from them. The scale factors lengthen the drawn image beyond its segment, 1.0 being an
// exact fit.
void BackgroundDisplay::FinishLine(BackgroundDisplayLine& line, double startScaleFactor, double endScaleFactor) const
{
    // The sheet's height is the divisor for the scales; 1.0 stands in for a missing image or a
    // zero height. A segment of 256 on a sheet 128 high gives scale 2.
    const double sheetHeight = line.image != nullptr && line.image->height != 0 ? line.image->height : 1.0;
    // The angle is measured from the upward vertical, growing clockwise: a segment pointing up
    // gives 0 and one pointing right gives pi / 2.
    auto angleOf = [](double x1, double y1, double x2, double y2) { return kPi / 2.0 - std::atan2(y2 - y1, x2 - x1); };
    auto lengthOf = [](double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); };
    line.inverseDuration = line.duration > 0.0 ? 1.0 / line.duration : 0.0;
    line.endTime = line.startTime + line.duration;
    line.startCenterX = (line.startX1 + line.startX2) / 2.0;
    line.startCenterY = (line.startY1 + line.startY2) / 2.0;
    line.endCenterX = (line.endX1 + line.endX2) / 2.0;
    line.endCenterY = (line.endY1 + line.endY2) / 2.0;
    line.startAngle = angleOf(line.startX1, line.startY1, line.startX2, line.startY2);
    line.endAngle = angleOf(line.endX1, line.endY1, line.endX2, line.endY2);
    line.startScale = lengthOf(line.startX1, line.startY1, line.startX2, line.startY2) / sheetHeight * startScaleFactor;
    line.endScale = lengthOf(line.endX1, line.endY1, line.endX2, line.endY2) / sheetHeight * endScaleFactor;
    line.centerX = line.startCenterX;
    line.centerY = line.startCenterY;
    line.angle = line.startAngle;
    line.scale = line.startScale;
    line.red = line.startRed;
    line.green = line.startGreen;
    line.blue = line.startBlue;
    // Zero keeps the line out of the batch until Update reaches its start time, though its slot is
    // taken from now on.
    line.intensity = 0.0;
    line.active = true;
}

// Scatters six lines around each title segment, each with its own jitter, so the strokes look
// loose. With enough free slots the 37 segments take 222 of the 300 lines; with fewer, the last
// segments go short.
void BackgroundDisplay::SetUpOrvexText()
{
    const double width = Width(), height = Height();
    // Share of the area covered by one letter unit. The wider word of 34 units spans 0.51 to 1.36
    // of the width, so it can run past the edges, while the 10 units of height span 0.35 to 0.5.
    const double fx = Between(0.015, 0.04);
    const double fy = Between(0.035, 0.05);
    const double cx = Between(0.35, 0.65) * width;
    const double cy = Between(0.35, 0.65) * height;
    const double now = Now();
    int count = 0;
    const BackgroundTitleSegment* segments = TitleSegments(&count);
    int next = 0;
    int used = 0;
    for (int s = 0; s < count && next < kLineCount; ++s)
    {
        const BackgroundTitleSegment& seg = segments[s];
        for (int k = 0; k < kLinesPerTitleSegment && next < kLineCount; ++k)
        {
            // next only moves forward, so the whole title costs one pass over the pool and no line
            // in flight is overwritten.
            while (next < kLineCount && lines[next].active)
                ++next;
            if (next >= kLineCount)
                break;
            BackgroundDisplayLine& line = lines[next++];
            line.startTime = now + Between(0.5, 1.5);
            line.duration = Between(8.0, 10.0);
            line.startX1 = fx * width * seg.x1 + cx + Between(-8.0, 8.0);
            line.startY1 = fy * height * seg.y1 + cy + Between(-16.0, 16.0);
            line.startX2 = fx * width * seg.x2 + cx + Between(-8.0, 8.0);
            line.startY2 = fy * height * seg.y2 + cy + Between(-16.0, 16.0);
            line.endX1 = line.startX1 + Between(-32.0, 32.0);
            line.endY1 = line.startY1 + Between(-64.0, 64.0);
            line.endX2 = line.startX2 + Between(-32.0, 32.0);
            line.endY2 = line.startY2 + Between(-64.0, 64.0);
            line.startRed = Between(0.06, 0.12);
            line.startGreen = Between(0.1, 0.2);
            line.startBlue = Between(0.14, 0.28);
            line.endRed = Between(0.06, 0.12);
            line.endGreen = Between(0.1, 0.2);
            line.endBlue = Between(0.14, 0.28);
            line.image = lineImage;
            // Drawn into named values because C++ leaves the evaluation order of call arguments
            // open, which could swap the two random draws.
            const double startFactor = Between(1.1, 1.5);
            const double endFactor = Between(1.1, 1.5);
            FinishLine(line, startFactor, endFactor);
            ++used;
        }
    }
    // Recorded only while still zero, so a later title that finds fewer free slots does not lower
    // the number the events wait for.
    if (titleLineCount == 0)
        titleLineCount = used;
}

// Places eventLineCount lines in one of three patterns, even and odd lines forming two interleaved
// families. It must run before ScheduleNextEvent, which overwrites that count.
void BackgroundDisplay::PlaceSweep()
{
    const double width = Width(), height = Height();
    const int pattern = static_cast<int>(programRandom.Unit() * 3);
    // Colour ranges per pattern: red, green, blue.
    static constexpr double kRanges[3][3][2] = {
        {{0.06, 0.12}, {0.18, 0.32}, {0.12, 0.22}},
        {{0.18, 0.32}, {0.12, 0.22}, {0.06, 0.12}},
        {{0.12, 0.22}, {0.06, 0.12}, {0.18, 0.32}},
    };
    const double now = Now();
    const int n = eventLineCount;
    int next = 0;
    for (int i = 0; i < n; ++i)
    {
        while (next < kLineCount && lines[next].active)
            ++next;
        if (next >= kLineCount)
            break;
        BackgroundDisplayLine& line = lines[next++];
        // Starts are staggered by 0.05 s, so the last of 50 lines begins about 2.45 s after the
        // first and the pattern sweeps across.
        line.startTime = now + 0.05 * i + Between(-0.05, 0.05);
        line.duration = Between(3.0, 4.0);
        const double sx = i * width / n, sy = i * height / n;
        const bool even = i % 2 == 0;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
        switch (pattern)
        {
        // A grid of vertical and horizontal lines. Both ends share one offset, so a line shifts
        // sideways without turning.
        case 0:
        {
            const double j = Between(-16.0, 16.0);
            if (even)
            {
                x1 = x2 = sx, y1 = 0, y2 = height;
                dx1 = dx2 = j;
            }
            else
            {
                y1 = y2 = sy, x1 = 0, x2 = width;
                dy1 = dy2 = j;
            }
            break;
        }
        // Even lines join the left side to the bottom and odd ones the top to the right side,
        // tracing curves around two opposite corners. Each end drifts along the side it lies on.
        case 1:
            if (even)
                x1 = 0, y1 = height - sy, x2 = sx, y2 = 0, dy1 = Between(-16.0, 16.0), dx2 = Between(-16.0, 16.0);
            else
                x1 = sx, y1 = height, x2 = width, y2 = height - sy, dx1 = Between(-16.0, 16.0),
                dy2 = Between(-16.0, 16.0);
            break;
        // Pattern 2: even lines fan out from the top left corner to the bottom side, odd ones from
        // the bottom right corner to the top side.
        default:
            if (even)
                x1 = 0, y1 = height, x2 = sx, y2 = 0, dy1 = Between(-16.0, 16.0), dx2 = Between(-16.0, 16.0);
            else
                x1 = width - sx, y1 = height, x2 = width, y2 = 0, dx1 = Between(-16.0, 16.0),
                dy2 = Between(-16.0, 16.0);
            break;
        }
        line.startX1 = x1, line.startY1 = y1, line.startX2 = x2, line.startY2 = y2;
        line.endX1 = x1 + dx1, line.endY1 = y1 + dy1, line.endX2 = x2 + dx2, line.endY2 = y2 + dy2;
        const auto& range = kRanges[pattern];
        // Start and end colours come from the same ranges, so a line keeps its pattern's hue as it
        // changes.
        line.startRed = Between(range[0][0], range[0][1]);
        line.startGreen = Between(range[1][0], range[1][1]);
        line.startBlue = Between(range[2][0], range[2][1]);
        line.endRed = Between(range[0][0], range[0][1]);
        line.endGreen = Between(range[1][0], range[1][1]);
        line.endBlue = Between(range[2][0], range[2][1]);
        line.image = lineImage;
        FinishLine(line, 1.0, 1.0);
    }
}

// Refills one free slot with a vertical or horizontal line that either slides along its own length
// or drifts sideways, never both.
void BackgroundDisplay::SpawnRandomLine(BackgroundDisplayLine& line)
{
    const double width = Width(), height = Height();
    line.startTime = Now() + Between(0.5, 1.5);
    line.duration = Between(2.0, 8.0);
    const bool sliding = OneIn(4);
    const bool horizontal = FreshBitSet();
    // a and b are the ends along the line's direction, fixed its position across it, so the code
    // below serves both orientations.
    double a = 0, b = 0, fixed = 0;
    if (!horizontal)
    {
        fixed = Between(0.0, width);
        a = Between(0.0, height);
        b = Between(0.0, height);
    }
    else
    {
        fixed = Between(0.0, height);
        a = Between(0.0, width);
        b = Between(0.0, width);
    }
    // Moves ends that are closer than 256 apart by 128 each, so the length is at least 256: 100
    // and 150 become -28 and 278. The ends may leave the area.
    if (std::fabs(a - b) < 256.0)
    {
        if (a <= b)
            a -= 128.0, b += 128.0;
        else
            a += 128.0, b -= 128.0;
    }
    const bool large = OneIn(10);
    double along = 0.0, across = 0.0;
    if (sliding)
    {
        // A slide has a least distance in either direction, so its sign is drawn separately; the
        // sideways drift below may come out near zero.
        const double sign = programRandom.Unit() < 0.5 ? -1.0 : 1.0;
        along = sign * (large ? Between(512.0, 1024.0) : Between(128.0, 256.0));
    }
    else
    {
        across = large ? Between(-1024.0, 1024.0) : Between(-128.0, 128.0);
    }
    if (!horizontal)
    {
        line.startX1 = line.startX2 = fixed;
        line.startY1 = a, line.startY2 = b;
        line.endX1 = line.endX2 = fixed + across;
        line.endY1 = a + along, line.endY2 = b + along;
    }
    else
    {
        line.startY1 = line.startY2 = fixed;
        line.startX1 = a, line.startX2 = b;
        line.endY1 = line.endY2 = fixed + across;
        line.endX1 = a + along, line.endX2 = b + along;
    }
    // About one line in fifty is bright; the others stay dim so that many can overlap without
    // washing out the backdrop.
    if (OneIn(50))
    {
        line.startRed = Between(0.5, 1.0), line.startGreen = Between(0.5, 1.0), line.startBlue = Between(0.5, 1.0);
        line.endRed = Between(0.5, 1.0), line.endGreen = Between(0.5, 1.0), line.endBlue = Between(0.5, 1.0);
    }
    else
    {
        line.startRed = Between(0.04, 0.08), line.startGreen = Between(0.08, 0.16),
        line.startBlue = Between(0.12, 0.24);
        line.endRed = Between(0.04, 0.08), line.endGreen = Between(0.08, 0.16), line.endBlue = Between(0.12, 0.24);
    }
    line.image = lineImage;
    FinishLine(line, 1.0, 1.0);
}

void BackgroundDisplay::Update()
{
    if (initialized == 0 || active == 0)
        return;
    const double frame = videoTimer != nullptr ? videoTimer->FrameDuration() : 0.0;
    // Advances by the frame's duration, so the pulse keeps its speed at any frame rate.
    phase += frame * kPi / 8.0;
    const BackgroundDisplayBaseColor& theme = backgroundDisplayBaseColors[colorTheme];
    const double wave = std::sin(phase);
    // Theme 1 gives blue 0.8 * 0.49 = 0.392 plus or minus 0.1, so it swings between 0.292 and
    // 0.492.
    color.red = theme.base.red * 0.49 + wave * theme.amplitude.red;
    color.green = theme.base.green * 0.49 + wave * theme.amplitude.green;
    color.blue = theme.base.blue * 0.49 + wave * theme.amplitude.blue;
    color.alpha = theme.base.alpha * 0.49 + wave * theme.amplitude.alpha;
    if (shapeTheme == kBackgroundShapeOrvexLines)
        UpdateOrvexLines();
}

// An event passes through two stages. Once its time comes, eventPending stops the random refills
// and finished lines leave their slots empty; when enough are empty, the event is placed and
// refilling resumes in the same call.
void BackgroundDisplay::UpdateOrvexLines()
{
    const double now = Now();
    // freeLineCount comes from the previous update's pass. The test is strict: a title of 222
    // lines waits for at least 223 free slots.
    if (eventPending != 0 && freeLineCount > eventLineCount)
    {
        if (eventIsTitle != 0)
            SetUpOrvexText();
        else
            PlaceSweep();
        // Must follow the placement, since it replaces eventIsTitle and eventLineCount with those
        // of the next event, due in 20 to 30 s.
        ScheduleNextEvent(20.0, 10.0);
        eventPending = 0;
    }
    else if (eventPending == 0 && now >= nextEventTime)
    {
        eventPending = 1;
    }
    freeLineCount = 0;
    for (BackgroundDisplayLine& line : lines)
    {
        if (line.active)
        {
            if (now > line.endTime)
            {
                // The slot is only released here; the next update counts or refills it.
                line.active = false;
            }
            else if (now >= line.startTime)
            {
                const double t = (now - line.startTime) * line.inverseDuration;
                // Starts slowly and rises from 0 to 0.5, so a line has covered half the way to its
                // end values when its time is up. At t = 0.5 it is about 0.146.
                const double ease = (1.0 - std::cos(t * kPi / 2.0)) / 2.0;
                line.centerX = line.startCenterX + (line.endCenterX - line.startCenterX) * ease;
                line.centerY = line.startCenterY + (line.endCenterY - line.startCenterY) * ease;
                line.angle = line.startAngle + (line.endAngle - line.startAngle) * ease;
                line.scale = line.startScale + (line.endScale - line.startScale) * ease;
                line.red = line.startRed + (line.endRed - line.startRed) * ease;
                line.green = line.startGreen + (line.endGreen - line.startGreen) * ease;
                line.blue = line.startBlue + (line.endBlue - line.startBlue) * ease;
                // One full cosine cycle: 0 at the start, 1 at half time and 0 again at the end, so
                // lines neither pop in nor vanish abruptly.
                line.intensity = (1.0 - std::cos(2.0 * kPi * t)) / 2.0;
            }
            continue;
        }
        if (eventPending != 0)
            ++freeLineCount;
        else
            SpawnRandomLine(line);
    }
}

// Answers false whenever coverage cannot be shown, which merely costs drawing the quad as usual.
bool BackgroundDisplay::BackdropCoversClear() const
{
    const GLBuffer* buffer = GLBuffer::glBuffer;
    if (buffer == nullptr)
        return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return false;
    // What a clear writes: the scissor box when scissoring, else the whole
    // drawable. It must lie inside the viewport.
    GLint cleared[4] = {0, 0, buffer->drawableWidth, buffer->drawableHeight};
    if (glIsEnabled(GL_SCISSOR_TEST))
        glGetIntegerv(GL_SCISSOR_BOX, cleared);
    // Each box is x, y, width, height, so the far edges are sums.
    if (cleared[0] < viewport[0] || cleared[1] < viewport[1] ||
        cleared[0] + cleared[2] > viewport[0] + viewport[2] || cleared[1] + cleared[3] > viewport[1] + viewport[3])
        return false;
    // The quad must reach the viewport's edges (to within a quarter pixel:
    // pixel centres lie half a pixel in) under a mapping without a turn.
    double m[16];
    CurrentClipMatrix(m);
    // The matrix is stored by columns. With these entries zero and m[15] one, x depends only on x,
    // y only on y, and w is 1; the z terms do not matter because the quad lies at z = 0.
    if (m[1] != 0.0 || m[4] != 0.0 || m[3] != 0.0 || m[7] != 0.0 || m[15] != 1.0)
        return false;
    const double x1 = m[0] * areaLeft + m[12], x2 = m[0] * areaRight + m[12];
    const double y1 = m[5] * areaBottom + m[13], y2 = m[5] * areaTop + m[13];
    // Clip space is 2 units wide, so a quarter pixel is 0.5 / width: 0.0005 for a viewport of
    // 1000.
    const double slackX = 0.5 / viewport[2], slackY = 0.5 / viewport[3];
    // Minimum and maximum are taken because a mirrored mapping swaps the edges.
    return std::min(x1, x2) <= -1.0 + slackX && std::max(x1, x2) >= 1.0 - slackX &&
           std::min(y1, y2) <= -1.0 + slackY && std::max(y1, y2) >= 1.0 - slackY;
}

// Call it between Update and Draw: the colour must already be this frame's, since a true result
// makes the next Draw leave out its quad. On false, nothing has been cleared.
bool BackgroundDisplay::ClearToBackdrop()
{
    // Dropped first so that a flag left by a frame that was never drawn cannot suppress a later
    // backdrop.
    backdropCleared = false;
    if (initialized == 0 || active == 0 || !BackdropCoversClear())
        return false;
    // The opaque backdrop over a black clear leaves its own colour, alpha 1.
    glClearColor(static_cast<float>(color.red), static_cast<float>(color.green), static_cast<float>(color.blue),
                 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    backdropCleared = true;
    return true;
}

void BackgroundDisplay::DrawBackdrop() const
{
    glDisable(GL_TEXTURE_2D);
    glColor4d(color.red, color.green, color.blue, 1.0);
    glBegin(GL_QUADS);
    glVertex2d(areaLeft, areaBottom);
    glVertex2d(areaRight, areaBottom);
    glVertex2d(areaRight, areaTop);
    glVertex2d(areaLeft, areaTop);
    glEnd();
}

void BackgroundDisplay::Draw()
{
    if (initialized == 0 || active == 0)
        return;
    // The flag is good for one Draw; without a new ClearToBackdrop the quad is drawn again.
    if (backdropCleared)
        backdropCleared = false;
    else
        DrawBackdrop();
    // DrawBackdrop turns texturing off, and the path that skips it makes no promise either way, so
    // it is set for both.
    glEnable(GL_TEXTURE_2D);
    if (shapeTheme == kBackgroundShapeOrvexLines)
        DrawOrvexLines();
}

void BackgroundDisplay::DrawOrvexLines()
{
    // Empties the batch kept from the last frame; its storage belongs to the object.
    lineBatch.Clear();
    bool anyActive = false;
    for (const BackgroundDisplayLine& line : lines)
    {
        if (!line.active || line.image == nullptr)
            continue;
        // Set before the tests that skip invisible lines, because it decides the OpenGL state
        // below rather than whether anything is drawn.
        anyActive = true;
        // A line that has not begun to fade in adds nothing to the picture.
        if (line.intensity == 0.0)
            continue;
        float positions[8], textureCoordinates[8];
        line.image->QuadCorners(line.centerX, line.centerY, 0, line.angle, 1.0, line.scale, positions,
                                textureCoordinates);
        const float red = static_cast<float>(line.red), green = static_cast<float>(line.green),
                    blue = static_cast<float>(line.blue), intensity = static_cast<float>(line.intensity);
        // Only the part of the quad that can add a level to the frame, as the
        // sheet's own pixels measure it.
        const GlowQuadTrim* trim = line.image->FrameTrim(0);
        // Fractions of the quad, starting with all of it, which is what remains when the image has
        // no trim data.
        double left = 0.0, right = 1.0, top = 0.0, bottom = 1.0;
        if (trim != nullptr &&
            !trim->LiveBox(std::max({red, green, blue}), intensity, &left, &right, &top, &bottom))
            continue;
        // Cuts the corners and texture coordinates together, so the image keeps its place and size
        // on screen.
        CutQuadToBox(positions, textureCoordinates, left, right, top, bottom);
        // Texture(), not textureID: the start-up defers the sheets' pixels
        // until first drawn, and a texture without them draws flat bars.
        lineBatch.Add(line.image->Texture(), positions, textureCoordinates, red, green, blue, intensity);
    }
    // With no line out, blending and texture state stay as the caller left them.
    if (!anyActive)
        return;
    // The glow of every line: its colour scaled by the image's alpha and its
    // intensity, added to what is there. What follows finds this state set
    // whenever a line is out, drawn or not, as when each line set it.
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // The quads have only been collected so far, so the blend state above must be set before this
    // call.
    lineBatch.Draw();
}
