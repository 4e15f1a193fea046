/*
 * Covers the screen with a grid of faders for a transition, and draws them in few batches.
 * FaderInitialize fetches the images, readies the pool, sizes the grid and picks a glow piece and
 * colour per cell. StartMassFade then sends one fader per cell between its cell and a far point
 * chosen by a random pattern. Draw collects the faders' quads, groups them by texture into runs
 * without changing the order of quads that may overlap, and submits the runs together. The cell
 * tables are shared state: they are filled by SetUpGlowTubes and copied into each fader when it
 * starts.
 */
#include "FaderList.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AudioManager.h"
#include "DisplayControl.h"
#include "GLUtilities.h"
#include "Logger.h"
#include "QuadRuns.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "SoundEffects.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "VideoTimer.h"

namespace {

// The far cell's random offset, U[-2, 2) cells.
double Jitter(RandomGenerator& random)
{
    return random.Range(4.0) - 2.0;
}

// floor(n u): one of n choices.
uint32_t Choice(RandomGenerator& random, uint32_t n)
{
    // The result stays below n only while Unit stays below 1: with n = 11, a draw of 0.95 gives
    // 10.45 and so 10, the last index of an 11-entry table.
    return static_cast<uint32_t>(std::floor(n * random.Unit()));
}

// A neighbour's piece type as the pipe rule compares it: variants 11-21 count as their base piece.
uint32_t BasePiece(uint32_t type)
{
    return type > 10 ? type - 11 : type;
}

bool OneOf(uint32_t value, std::initializer_list<uint32_t> set)
{
    for (uint32_t member : set)
        if (value == member)
            return true;
    return false;
}

} // namespace

FaderList::FaderList()
{
    probeStep = 1;
    advanceStep = 1;
}

FaderList::~FaderList()
{
}

// The order matters: the tile image must be known before the faders and the grid use it, and the
// grid's row count before the glow tubes are laid out. Any failure returns with initialized still
// 0, which keeps the fades, StartFader and Draw from doing anything.
bool FaderList::FaderInitialize(uint32_t auxiliaryID, uint32_t tileID, uint32_t firstGlowID)
{
    TRACE_FUNCTION();
    initialized = 0;
    if (!ObtainSingleton(videoTimer, VideoTimer::videoTimer,
                         "The VideoTimer singleton pointer could not be obtained.") ||
        !ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(audioManager, AudioManager::audioManager,
                         "The AudioManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(soundEffects, SoundEffects::For(nullptr),
                         "The SoundEffects singleton pointer could not be obtained.") ||
        !ObtainSingleton(displayControl, DisplayControl::displayControl,
                         "The DisplayControl singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    auxiliaryImage = spriteManager->GetSpriteFromResourceID(auxiliaryID);
    if (auxiliaryImage == nullptr)
    {
        LOG_FORMAT("Could not get sprite image for resource ID %d.", static_cast<int>(auxiliaryID));
        TRACE_FAILURE();
        return false;
    }
    tileImage = spriteManager->GetSpriteFromResourceID(tileID);
    if (tileImage == nullptr)
    {
        LOG_FORMAT("Could not get sprite image for resource ID %d.", static_cast<int>(tileID));
        TRACE_FAILURE();
        return false;
    }
    // A glow image that cannot be found is not an error here. Its slot stays null, as do the slots
    // past kGlowImages, and a cell that picks such a slot gets a tile without an overlay.
    for (int i = 0; i < kGlowSlots; ++i)
        glowImages[i] = i < kGlowImages ? spriteManager->GetSpriteFromResourceID(firstGlowID + i) : nullptr;

    if (!Allocate(kFaderCount))
    {
        LOG_FORMAT("Could not allocate space for %d faders.", static_cast<int>(kFaderCount));
        TRACE_FAILURE();
        return false;
    }
    if (!Initialize())
    {
        LOG_MESSAGE("Could not initialize the linked object list.");
        TRACE_FAILURE();
        return false;
    }
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        if (!objects[i].Initialize(tileImage))
        {
            LOG_FORMAT("Could not initialize fader object number %d.", static_cast<int>(i));
            TRACE_FAILURE();
            return false;
        }
        // Faders share the list's generator, so their delays and durations come from the same
        // sequence as the patterns and glow pieces. The list's random.lent has to be set before
        // this call, because it is copied here.
        objects[i].random.lent = random.lent;
    }
    ComputeGrid(displayControl->chosenGameWidth, displayControl->chosenGameHeight);
    // Must come before SetUpGlowTubes, which returns at once while initialized is 0.
    initialized = 1;
    SetUpGlowTubes();
    return true;
}

// The column count is fixed and the row count follows from the cell width. With cells 64 wide and
// an area 600 high, 600 / 64 + 0.5 = 9.875 truncates to 9 rows, each about 66.7 high, if the row
// limits allow it.
void FaderList::ComputeGrid(uint32_t width, uint32_t height)
{
    TRACE_FUNCTION();
    tileImageWidth = tileImage != nullptr ? tileImage->scaledFrameWidth : 0.0;
    tileImageHeight = tileImage != nullptr ? tileImage->scaledFrameHeight : 0.0;
    columns = kColumns;
    tileWidth = width / static_cast<double>(kColumns);
    // Stretches the tile image to exactly one cell; without a usable image the scale falls back to
    // 1 instead of dividing by zero.
    tileScaleX = tileImageWidth > 0.0 ? tileWidth / tileImageWidth : 1.0;
    halfTileWidth = tileWidth * 0.5;
    // Nearly square cells; a tall area would overflow the cell tables and a
    // low one would divide by a row count of 0 (and pattern 4 by 1).
    double nearlySquare = tileWidth > 0.0 ? height / tileWidth + 0.5 : 0.0;
    // Written as a negated "less than" so that a NaN also ends up at kMaxRows, and so that the
    // cast below only sees values under that limit.
    if (!(nearlySquare < kMaxRows))
        rows = kMaxRows;
    else
        rows = static_cast<uint32_t>(nearlySquare);
    if (rows < kMinRows)
        rows = kMinRows;
    if (rows != static_cast<uint32_t>(nearlySquare))
        LOG_FORMAT("The fader grid uses %d rows for this game area.", static_cast<int>(rows));
    tileHeight = height / static_cast<double>(rows);
    tileScaleY = tileImageHeight > 0.0 ? tileHeight / tileImageHeight : 1.0;
    halfTileHeight = tileHeight * 0.5;
}

// Chooses a glow piece and colour for each cell. Faders already started keep the overlay and
// colours they were given, so a new layout first shows in the next mass fade.
void FaderList::SetUpGlowTubes()
{
    if (initialized == 0)
        return;
    double colours[4][3];
    for (auto& colour : colours)
    {
        const double hue = random.Draws().Range(360.0);
        // Gives 128 to 254, so the sum always fits the byte.
        const uint8_t saturation = static_cast<uint8_t>(128 + Choice(random.Draws(), 127));
        uint8_t r = 0, g = 0, b = 0;
        SpriteImage::HSVtoRGB(hue, saturation, 61, &r, &g, &b);
        colour[0] = r / 255.0;
        colour[1] = g / 255.0;
        colour[2] = b / 255.0;
    }
    static constexpr uint32_t kBelowOpen[] = {0, 2, 3, 5, 6, 9, 10};
    static constexpr uint32_t kFirstColumn[] = {1, 4, 7, 8};
    static constexpr uint32_t kClosed[] = {0, 5, 8, 9};
    static constexpr uint32_t kVariants[] = {11, 22, 33};
    // Both loops include their upper bound, so the tables hold one row and one column more than
    // rows and kColumns. Cells must be visited row by row from the left, because each choice reads
    // the pieces above and to the left.
    for (uint32_t r = 0; r <= rows; ++r)
    {
        for (uint32_t c = 0; c <= kColumns; ++c)
        {
            // Both offsets run from -1 to 1, so d is 0 at the centre and 1 at the middle of each
            // side. The colour blends outwards through the four random ones: d = 0.5 lies halfway
            // between the second and the third.
            const double dx = 2.0 * (c - kColumns / 2.0) / kColumns;
            const double dy = 2.0 * (r - rows / 2.0) / rows;
            const double d = std::sqrt(dx * dx + dy * dy);
            const double* from;
            const double* to;
            double f;
            if (d <= 0.33333333)
            {
                from = colours[0];
                to = colours[1];
                f = 3.0 * d;
            }
            else if (d <= 0.66666667)
            {
                from = colours[1];
                to = colours[2];
                f = 3.0 * (d - 0.33333333);
            }
            else
            {
                from = colours[2];
                to = colours[3];
                f = 3.0 * (d - 0.66666667);
            }

            uint32_t type;
            if (r == 0)
            {
                type = Choice(random.Draws(), 11);
            }
            else
            {
                // Drawn for each cell below the first row even when it goes unused, so moving it
                // into the branch that needs it would change the sequence of later draws.
                const uint32_t fallback = Choice(random.Draws(), 11);
                const uint32_t above = BasePiece(glowType[CellIndex(c, r - 1)]);
                const uint32_t left = c > 0 ? BasePiece(glowType[CellIndex(c - 1, r)]) : 0;
                // The piece above decides first; the left neighbour counts only if the one above
                // is not in this set. In the first column left is just a placeholder, since the c
                // == 0 branch is taken before it is tested.
                if (OneOf(above, {0, 2, 3, 4, 5, 7, 8}))
                    type = kBelowOpen[Choice(random.Draws(), 7)];
                else if (c == 0)
                    type = kFirstColumn[Choice(random.Draws(), 4)];
                else if (OneOf(left, {2, 4, 5, 6, 8, 9}))
                {
                    // The fallback takes the place of a fixed piece here, so one choice in seven
                    // can be any of the 11 base pieces.
                    const uint32_t choices[] = {1, 2, 3, 4, fallback, 6, 7};
                    type = choices[Choice(random.Draws(), 7)];
                }
                else
                    type = kClosed[Choice(random.Draws(), 4)];
            }
            // One cell in three is moved to a variant, by 11, 22 or 33: piece 4 can become 15, 26
            // or 37. The stored type therefore ranges from 0 to 43.
            if (Choice(random.Draws(), 3) == 0)
                type += kVariants[Choice(random.Draws(), 3)];
            const uint32_t cell = CellIndex(c, r);
            glowType[cell] = type;
            glowRed[cell] = from[0] + (to[0] - from[0]) * f;
            glowGreen[cell] = from[1] + (to[1] - from[1]) * f;
            glowBlue[cell] = from[2] + (to[2] - from[2]) * f;
        }
    }
}

// Gives the far end of a cell's path in cell units, possibly fractional or off the grid, and a
// ratio that StartMassFade turns into a delay. Patterns 0 to 6 take one random draw per cell and
// the last one takes none.
void FaderList::PatternCell(RandomGenerator& draws, int pattern, uint32_t column, uint32_t row, bool fadeIn,
                            double* farColumn, double* farRow, double* ratio) const
{
    const double C = kColumns, R = rows;
    const double c = column, r = row;
    const uint32_t hc = kColumns / 2;
    const uint32_t hr = rows / 2;
    const double d2 = (c - C / 2) * (c - C / 2) + (r - R / 2) * (r - R / 2);
    const double d2max = (C / 2) * (C / 2) + (R / 2) * (R / 2);
    switch (pattern)
    {
    // The row number falls in both directions of the fade: tiles arrive from r + R and leave
    // towards r - R, so the whole sheet keeps moving the same way.
    case 0:
        *farColumn = c + Jitter(draws);
        *farRow = fadeIn ? r + R : r - R;
        *ratio = r / R;
        break;
    case 1:
        *farColumn = c - C;
        *farRow = r + Jitter(draws);
        *ratio = r / R;
        break;
    case 2:
        *farColumn = c + C;
        *farRow = r + Jitter(draws);
        *ratio = r / R;
        break;
    // Rows split at the middle and leave by the nearer side. The ratio starts at -1 in column 0,
    // which makes the delay negative; the start time then lies in the past and the wait ends at
    // the fader's next Update.
    case 3:
        *farColumn = c + Jitter(draws);
        *farRow = row < hr ? r - R : r + R;
        *ratio = (c - hc) / hc;
        break;
    case 4:
        *farColumn = column < hc ? c - C : c + C;
        *farRow = r + Jitter(draws);
        *ratio = (r - hr) / hr;
        break;
    // The squared distance from the centre, scaled to 1 at the corners, makes the delay spread
    // outwards. A cell halfway to a corner has ratio 0.25 and so a delay base of 0.0625.
    case 5:
        *farColumn = c + Jitter(draws);
        *farRow = row < hr ? r - R : r + R;
        *ratio = d2 / d2max;
        break;
    case 6:
        *farColumn = column < hc ? c - C : c + C;
        *farRow = r + Jitter(draws);
        *ratio = d2 / d2max;
        break;
    default:
    {
        // The centre cell has no direction of its own, so it is given a fixed angle that sends it
        // along its column. Other cells go straight outwards in angle, to a point on an ellipse
        // with half-axes C and R.
        const bool centre = c == C / 2 && r == R / 2;
        const double a = centre ? M_PI / 2 : std::atan2(r - R / 2, c - C / 2);
        *farColumn = C / 2 + C * std::cos(a);
        *farRow = R / 2 + R * std::sin(a);
        *ratio = d2 / d2max;
        break;
    }
    }
}

// One pattern serves the whole fade. A fader lasts at most about 0.35 + 0.75 = 1.1 clock units:
// the largest delay base is 0.25, up to 0.1 of jitter is added, and the duration is drawn between
// 0.5 and 0.75.
void FaderList::StartMassFade(bool fadeIn)
{
    // Finished faders stay active, so tiles from the previous fade must be switched off here or
    // they would still be drawn among the new ones.
    for (uint16_t i = 0; i < numberAllocated; ++i)
        objects[i].objectActive = false;
    Update();
    const int pattern = static_cast<int>(Choice(random.Draws(), kPatternCount));
    lastPattern = pattern;
    for (uint32_t r = 0; r <= rows; ++r)
    {
        for (uint32_t c = 0; c <= kColumns; ++c)
        {
            double farColumn = 0.0, farRow = 0.0, ratio = 0.0;
            PatternCell(random.Draws(), pattern, c, r, fadeIn, &farColumn, &farRow, &ratio);
            const double delayBase = 0.25 * ratio;
            // When the pool has no fader to give, the cell is skipped and the rest of the grid
            // still gets its turn.
            Fader* fader = AppendNewObject();
            if (fader == nullptr)
                continue;
            const uint32_t cell = CellIndex(c, r);
            const uint32_t type = glowType[cell];
            // A type beyond the slot table gives a null glow, which StartFader takes as no
            // overlay.
            SpriteImage* glow = type < static_cast<uint32_t>(kGlowSlots) ? glowImages[type] : nullptr;
            const double cellX = CellCentreX(c), cellY = CellCentreY(r);
            const double farX = CellCentreX(farColumn), farY = CellCentreY(farRow);
            // Arriving tiles go from the far point to their cell while turning from white to
            // black; leaving tiles do the reverse. The two calls differ only in end points, the
            // clearing flag and the order of the tile colours.
            if (fadeIn)
                fader->StartFader(farX, farY, cellX, cellY, tileScaleX, tileScaleY, false, 0.5, 0.75, delayBase,
                                  delayBase + 0.1, glow, glowRed[cell], glowGreen[cell], glowBlue[cell], 1, 1, 1,
                                  0, 0, 0);
            else
                fader->StartFader(cellX, cellY, farX, farY, tileScaleX, tileScaleY, true, 0.5, 0.75, delayBase,
                                  delayBase + 0.1, glow, glowRed[cell], glowGreen[cell], glowBlue[cell], 0, 0, 0,
                                  1, 1, 1);
        }
    }
}

// The new glow layout has to be made after the fade starts: the leaving tiles then still carry the
// pieces they arrived with, and the next fade in shows fresh ones.
void FaderList::StartMassFadeOut()
{
    TRACE_FUNCTION();
    if (initialized == 0)
        return;
    StartMassFade(false);
    SetUpGlowTubes();
}

void FaderList::StartMassFadeIn()
{
    TRACE_FUNCTION();
    if (initialized == 0)
        return;
    StartMassFade(true);
    audioManager->PlaySound(kInterfaceSoundCategory, nullptr);
}

// Finished faders count as done although they are still active, so this can be true while
// IsInactive is false. An empty pool satisfies both.
bool FaderList::IsDoneFading() const
{
    for (uint16_t i = 0; i < numberAllocated; ++i)
        if (objects[i].objectActive && objects[i].state != Fader::kFinished)
            return false;
    return true;
}

bool FaderList::IsInactive() const
{
    for (uint16_t i = 0; i < numberAllocated; ++i)
        if (objects[i].objectActive)
            return false;
    return true;
}

// Starts a single tile at the grid's scale, so it is the size of one cell. Returns false if the
// list is not initialized or no fader is free.
bool FaderList::StartFader(double fromX, double fromY, double toX, double toY, bool clearing, double minDuration,
                           double maxDuration, double minDelay, double maxDelay, SpriteImage* overlay,
                           double overlayR, double overlayG, double overlayB, double fromRed, double fromGreen,
                           double fromBlue, double toRed, double toGreen, double toBlue)
{
    if (initialized == 0)
        return false;
    Fader* fader = AppendNewObject();
    if (fader == nullptr)
        return false;
    fader->StartFader(fromX, fromY, toX, toY, tileScaleX, tileScaleY, clearing, minDuration, maxDuration, minDelay,
                      maxDelay, overlay, overlayR, overlayG, overlayB, fromRed, fromGreen, fromBlue, toRed, toGreen,
                      toBlue);
    return true;
}

namespace {

// The model-view-projection and viewport that take game units to pixels.
struct PixelMapping
{
    double matrix[16] = {}; // column-major, projection x model-view
    double viewport[4] = {};

    void Read()
    {
        // Without a current context the queries leave these as they are: no
        // viewport, so nothing is drawn.
        glGetDoublev(GL_VIEWPORT, viewport);
        CurrentClipMatrix(matrix);
    }
    // The pixel position of a point in game units (window coordinates).
    void ToPixels(double x, double y, double* px, double* py) const
    {
        // The point has z = 0, so the matrix's third column plays no part.
        const double cx = matrix[0] * x + matrix[4] * y + matrix[12];
        const double cy = matrix[1] * x + matrix[5] * y + matrix[13];
        const double cw = matrix[3] * x + matrix[7] * y + matrix[15];
        // A zero w would divide by zero below, so it is replaced by 1.
        const double w = cw != 0.0 ? cw : 1.0;
        *px = viewport[0] + (cx / w + 1.0) * 0.5 * viewport[2];
        *py = viewport[1] + (cy / w + 1.0) * 0.5 * viewport[3];
    }
};

// How far a drawn edge may lie from where its corners put it: the
// rasterizer's snapping of vertices (1/256 pixel) with room for rounding.
constexpr double kEdgeSlack = 1.0 / 128.0;

} // namespace

// Returns the number of runs submitted, or 0 if nothing was drawn. Quads are first gathered in
// fader order and assigned to runs, then copied run by run into the vertex arrays.
uint32_t FaderList::Draw()
{
    if (!initialized)
        return 0;
    PixelMapping mapping;
    mapping.Read();
    const double viewLeft = mapping.viewport[0], viewBottom = mapping.viewport[1];
    // Overlap is judged on the grid's cells (with a border of cells for
    // everything beyond it): a still tile covers the pixels of its own cell
    // only. A pixel belongs to the cell its centre lies in. Where the mapping
    // turns or flattens the game area, every quad is taken to overlap every
    // other, which keeps the faders' order.
    const bool gridUsable = mapping.matrix[0] != 0.0 && mapping.matrix[5] != 0.0 && mapping.matrix[4] == 0.0 &&
                            mapping.matrix[1] == 0.0 && mapping.matrix[3] == 0.0 && mapping.matrix[7] == 0.0 &&
                            mapping.matrix[15] == 1.0 && tileWidth > 0.0 && tileHeight > 0.0;
    // The grid has kColumns + 1 cells across, and a border cell on each side makes kColumns + 3;
    // rows work the same way. In the unusable case everything shares a single cell, so a quad can
    // only join the newest run.
    const int cellsAcross = gridUsable ? static_cast<int>(kColumns) + 3 : 1;
    const int cellsDown = gridUsable ? static_cast<int>(std::min(rows, kMaxRows)) + 3 : 1;
    const auto cellOf = [&](double pixel, int axis) {
        if (!gridUsable)
            return 0;
        // The game unit of the pixel's centre, in cells, one cell of border first.
        const double scale = 0.5 * mapping.viewport[2 + axis];
        // Undoes ToPixels for one axis. The pixel is counted from the viewport's corner, so the
        // viewport's origin does not enter.
        const double ndc = (pixel + 0.5) / scale - 1.0;
        const double unit = (ndc - mapping.matrix[12 + axis]) / mapping.matrix[axis * 5];
        const double cell = std::floor(unit / (axis == 0 ? tileWidth : tileHeight)) + 1.0;
        const int last = (axis == 0 ? cellsAcross : cellsDown) - 1;
        // Whatever lies off the grid is gathered in the border cells, which also keeps the index
        // inside cellRun.
        return cell <= 0.0 ? 0 : cell >= last ? last : static_cast<int>(cell);
    };
    // A cell holds the highest run drawn over it plus one, so 0 means that nothing has touched it
    // yet.
    std::memset(cellRun, 0, sizeof(cellRun[0]) * static_cast<size_t>(cellsAcross) * static_cast<size_t>(cellsDown));
    // The latest run of each texture seen so far (a short list: a frame uses a
    // tile sheet and a few overlay sheets).
    constexpr uint32_t kTexturesTracked = 64;
    uint32_t trackedTexture[kTexturesTracked];
    uint32_t trackedRun[kTexturesTracked];
    // If the table fills up, each quad of a further texture opens a run of its own. The order
    // stays right and only the number of runs grows.
    uint32_t trackedCount = 0;
    uint32_t quadCount = 0, runCount = 0;

    for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
    {
        FaderQuad quads[2];
        const int drawn = slot->DrawnQuads(quads);
        // The limit guards all the per-quad arrays. It covers the run arrays too, since a quad
        // opens at most one run.
        for (int q = 0; q < drawn && quadCount < kMaxQuads; ++q)
        {
            const FaderQuad& quad = quads[q];
            // Written straight into the next free entry; a quad that is skipped below leaves
            // quadCount alone, so the next one overwrites it.
            float* positions = quadPositions[quadCount];
            quad.image->QuadCorners(quad.x, quad.y, quad.frame, quad.angle, quad.xScale, quad.yScale, positions,
                                    quadTextureCoordinates[quadCount]);
            // The pixels whose centres the quad may cover.
            double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
            // A bounding box is enough, even for a turned quad: it can only overstate the overlap,
            // which costs a run but never the order.
            for (int corner = 0; corner < 4; ++corner)
            {
                double px = 0.0, py = 0.0;
                mapping.ToPixels(positions[2 * corner], positions[2 * corner + 1], &px, &py);
                left = std::min(left, px);
                right = std::max(right, px);
                bottom = std::min(bottom, py);
                top = std::max(top, py);
            }
            // Pixel k has its centre at k + 0.5 from the viewport's corner.
            const double firstColumn = std::max(std::ceil(left - viewLeft - 0.5 - kEdgeSlack), 0.0);
            const double lastColumn =
                std::min(std::floor(right - viewLeft - 0.5 + kEdgeSlack), mapping.viewport[2] - 1.0);
            const double firstRow = std::max(std::ceil(bottom - viewBottom - 0.5 - kEdgeSlack), 0.0);
            const double lastRow =
                std::min(std::floor(top - viewBottom - 0.5 + kEdgeSlack), mapping.viewport[3] - 1.0);
            // With an empty viewport the last column is -1 and the test fails, so cellOf never
            // divides by a zero viewport size. The negated form also rejects NaN.
            if (!(lastColumn >= firstColumn && lastRow >= firstRow))
                continue; // covers no pixel of the viewport
            // An axis may be flipped by the mapping, in which case the lowest pixel lies in the
            // highest cell; hence the minimum and maximum.
            const int cellLeft = std::min(cellOf(firstColumn, 0), cellOf(lastColumn, 0));
            const int cellRight = std::max(cellOf(firstColumn, 0), cellOf(lastColumn, 0));
            const int cellBottom = std::min(cellOf(firstRow, 1), cellOf(lastRow, 1));
            const int cellTop = std::max(cellOf(firstRow, 1), cellOf(lastRow, 1));
            // The quad goes after every earlier quad it may share a pixel with:
            // into the latest run of its sheet when that run comes after all
            // of them, else into a new run at the end.
            uint32_t after = 0; // one more than the highest such run
            for (int cy = cellBottom; cy <= cellTop; ++cy)
                for (int cx = cellLeft; cx <= cellRight; ++cx)
                    after = std::max<uint32_t>(after, cellRun[cy * cellsAcross + cx]);
            const uint32_t texture = quad.image->Texture();
            uint32_t tracked = 0;
            while (tracked < trackedCount && trackedTexture[tracked] != texture)
                ++tracked;
            uint32_t run;
            // Sharing the run of an overlapped quad is fine, because a run keeps the faders'
            // order. Say tiles are in run 0 and overlays in run 1: a tile over an overlay finds
            // after = 2, and as 0 + 1 < 2 it opens run 2, while a tile on untouched cells finds 0
            // and joins run 0.
            if (tracked < trackedCount && trackedRun[tracked] + 1 >= after)
                run = trackedRun[tracked];
            else
            {
                run = runCount++;
                runTexture[run] = texture;
                runQuads[run] = 0;
                if (tracked < trackedCount)
                    trackedRun[tracked] = run;
                else if (trackedCount < kTexturesTracked)
                {
                    trackedTexture[trackedCount] = texture;
                    trackedRun[trackedCount++] = run;
                }
            }
            ++runQuads[run];
            // The chosen run plus one is never below after, so these marks only rise and later
            // quads see every earlier overlap.
            for (int cy = cellBottom; cy <= cellTop; ++cy)
                for (int cx = cellLeft; cx <= cellRight; ++cx)
                {
                    uint16_t& cell = cellRun[cy * cellsAcross + cx];
                    cell = std::max<uint16_t>(cell, static_cast<uint16_t>(run + 1));
                }
            quadTexture[quadCount] = texture;
            quadRun[quadCount] = static_cast<uint16_t>(run);
            quadColours[quadCount][0] = quad.red;
            quadColours[quadCount][1] = quad.green;
            quadColours[quadCount][2] = quad.blue;
            quadColours[quadCount][3] = quad.alpha;
            ++quadCount;
        }
    }
    // Leaves before any blend or colour state is touched.
    if (quadCount == 0)
        return 0;

    // The quads run by run, each run in the faders' order.
    uint32_t start = 0;
    // Turns counts into starting places: runs of 3, 2 and 4 quads start at 0, 3 and 5. The counts
    // are zeroed to serve as fill positions in the next loop, which brings them back to their full
    // values.
    for (uint32_t run = 0; run < runCount; ++run)
    {
        runStart[run] = start;
        start += runQuads[run];
        runQuads[run] = 0;
    }
    for (uint32_t q = 0; q < quadCount; ++q)
    {
        const uint32_t run = quadRun[q];
        // Walking the quads in their original order keeps that order inside each run. A quad takes
        // 8 position floats and 16 colour floats, the same colour at its four corners.
        const uint32_t at = runStart[run] + runQuads[run]++;
        std::memcpy(&vertexPositions[at * 8], quadPositions[q], sizeof(quadPositions[q]));
        std::memcpy(&vertexTextureCoordinates[at * 8], quadTextureCoordinates[q], sizeof(quadTextureCoordinates[q]));
        for (int corner = 0; corner < 4; ++corner)
            std::memcpy(&vertexColours[at * 16 + corner * 4], quadColours[q], sizeof(quadColours[q]));
    }

    // The colour-fade mode's state, as each fader's own draw sets it.
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The result is the quad's colour plus the background times 1 - alpha, which is the intensity.
    // With a plain white texture, a white tile at intensity 0.25 gives 0.75 plus a quarter of the
    // background.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_MODELVIEW);
    DrawQuadRuns(vertexPositions, vertexTextureCoordinates, vertexColours, runTexture, runStart, runQuads, runCount);
    // The colour the last fader's draw left current.
    const float* last = quadColours[quadCount - 1];
    glColor4f(last[0], last[1], last[2], last[3]);
    return runCount;
}
