/*
 * Does the arithmetic and immediate-mode drawing behind edits of a cell grid. Corners in map units
 * become cell ranges, ranges become pairs of array indexes cut to the grid, and small helpers then
 * change a cell's image, colour or push. Cell numbers are worked out in 64 bits and narrowed at
 * the end, so that large coordinates do not wrap. The drawing helpers change GL state and mostly
 * leave it changed, so the order in which they are called matters.
 */
#include "EditingShape.h"

#include <cmath>
#include <limits>

#include "PlatformRandom.h"
#include "RandomNumber.h"
#include "TerrainGeometry.h"
#include "TextRenderer.h"

namespace EditingShape {

namespace {

using TerrainLayerRecord::GridCell;
using TerrainLayerRecord::kMaxOffset;

// Narrows to 32 bits by holding the value at the nearest limit; a plain cast could turn a cell far
// to the right into a negative one.
int32_t Saturated(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A move rounded half away from zero to whole cells.
int64_t CellMove(double move, double size)
{
    // Truncation drops the fraction towards zero, so half a cell is first added in the direction
    // of the move. With cells of 128, a move of 64 gives 128 / 128 = 1, a move of -64 gives -1,
    // and -63 gives -127 / 128, which truncates to 0.
    return TerrainGeometry::ClampedTruncation(move >= 0.0 ? (move + size / 2.0) / size : (move - size / 2.0) / size);
}

} // namespace

std::vector<CellPair> RectangularPairs(const CellRange& source, const CellRange& destination, uint32_t columns,
                                       uint32_t rows)
{
    std::vector<CellPair> pairs;
    const int64_t rowCount = int64_t(destination.lastRow) - destination.firstRow + 1;
    const int64_t columnCount = int64_t(source.lastColumn) - source.firstColumn + 1;
    // Only the offsets i and j that keep both cells of a pair on the grid.
    const int64_t firstI = std::max<int64_t>({0, -int64_t(source.firstRow), -int64_t(destination.firstRow)});
    // The end is exclusive, and the nearer grid edge decides. The column limits below work alike:
    // on 10 columns, a source 0 to 4 going to 7 to 11 has min(5, 10, 3) = 3, so j runs from 0 to 2
    // and the last pair is column 2 to column 9.
    const int64_t endI = std::min<int64_t>(
        {rowCount, int64_t(rows) - source.firstRow, int64_t(rows) - destination.firstRow});
    const int64_t firstJ = std::max<int64_t>({0, -int64_t(source.firstColumn), -int64_t(destination.firstColumn)});
    const int64_t endJ = std::min<int64_t>(
        {columnCount, int64_t(columns) - source.firstColumn, int64_t(columns) - destination.firstColumn});
    // Must come before the reservation: a negative difference cast to size_t would ask for an
    // enormous vector.
    if (firstI >= endI || firstJ >= endJ)
        return pairs;
    pairs.reserve(static_cast<size_t>((endI - firstI) * (endJ - firstJ)));
    for (int64_t i = firstI; i < endI; ++i)
        for (int64_t j = firstJ; j < endJ; ++j)
            pairs.push_back({static_cast<uint32_t>((source.firstRow + i) * columns + source.firstColumn + j),
                             static_cast<uint32_t>((destination.firstRow + i) * columns + destination.firstColumn + j)});
    return pairs;
}

// Copies field by field because `gridX` and `gridY` must stay with the destination: PushCellToward
// measures from them, and a whole assignment would give the cell the source's place.
void TakeGridCell(GridCell& to, const GridCell& from)
{
    to.resourceID = from.resourceID;
    to.xOffset = from.xOffset;
    to.yOffset = from.yOffset;
    to.red = from.red;
    to.green = from.green;
    to.blue = from.blue;
    to.alpha = from.alpha;
}

// An emptied cell has no image, no push and opaque white, the same colour ModifyColors gives for a
// draw of 0.
void ClearGridCell(GridCell& cell)
{
    cell.resourceID = TerrainLayerRecord::kNone;
    cell.xOffset = cell.yOffset = 0;
    cell.red = cell.green = cell.blue = cell.alpha = 255;
}

bool ConvertRectangleToCells(double x1, double y1, double x2, double y2, double moveX, double moveY, double w,
                             double h, uint32_t columns, uint32_t rows, CellRange* source, CellRange* destination,
                             double* snappedMoveX, double* snappedMoveY)
{
    using TerrainGeometry::ClampedTruncation;
    const Rectangle r = Rectangle::Of(x1, y1, x2, y2);
    // Adding a cell before truncating skips the cell holding the lower corner, and subtracting one
    // skips the cell holding the upper corner. With cells of 128, corners at 100 and 500 lie in
    // cells 0 and 3: 228 / 128 gives first 1 and 372 / 128 gives last 2.
    const int64_t firstColumn = ClampedTruncation((r.left + w) / w);
    const int64_t lastColumn = ClampedTruncation((r.right - w) / w);
    const int64_t firstRow = ClampedTruncation((r.bottom + h) / h);
    const int64_t lastRow = ClampedTruncation((r.top - h) / h);
    const int64_t columnMove = CellMove(moveX, w);
    const int64_t rowMove = CellMove(moveY, h);
    if (snappedMoveX != nullptr)
        *snappedMoveX = double(columnMove) * w;
    if (snappedMoveY != nullptr)
        *snappedMoveY = double(rowMove) * h;
    // Corners in the same or neighbouring cells leave nothing between them: 100 and 200 give first
    // 1 and last 0. On this return `source` and `destination` are left unwritten, though the
    // snapped move is already set.
    if (firstColumn >= int64_t(columns) || firstColumn > lastColumn || firstRow > lastRow || lastColumn < 0 ||
        firstRow >= int64_t(rows) || lastRow < 0)
        return false;
    if (source != nullptr)
        *source = {Saturated(std::max<int64_t>(firstColumn, 0)), Saturated(std::min<int64_t>(lastColumn, columns - 1)),
                   Saturated(std::max<int64_t>(firstRow, 0)), Saturated(std::min<int64_t>(lastRow, rows - 1))};
    if (destination != nullptr)
        *destination = {Saturated(firstColumn + columnMove), Saturated(lastColumn + columnMove),
                        Saturated(firstRow + rowMove), Saturated(lastRow + rowMove)};
    return true;
}

bool SetCellImage(GridCell& cell, uint32_t resourceID)
{
    if (cell.resourceID == resourceID)
        return false;
    cell.resourceID = resourceID;
    return true;
}

bool SetCellColor(GridCell& cell, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    if (cell.red == red && cell.green == green && cell.blue == blue && cell.alpha == alpha)
        return false;
    cell.red = red, cell.green = green, cell.blue = blue, cell.alpha = alpha;
    return true;
}

// The push is measured from the cell's grid place, not from where it is now drawn, so repeating
// the call with the same point changes nothing.
void PushCellToward(GridCell& cell, double x, double y, double unitX, double unitY)
{
    cell.xOffset = PushToward(x - cell.gridX, unitX);
    cell.yOffset = PushToward(y - cell.gridY, unitY);
}

void PushCellBy(GridCell& cell, int16_t xStep, int16_t yStep)
{
    cell.xOffset = PushBy(cell.xOffset, xStep);
    cell.yOffset = PushBy(cell.yOffset, yStep);
}

int16_t PushToward(double distance, double unit)
{
    const double steps = std::round(distance / unit);
    // Negated so that NaN, for which comparisons are false, also lands here: 0 / 0 gives no push.
    // The limits are applied while the value is still a double, since casting one too large for
    // int16_t is undefined.
    if (!(steps > -kMaxOffset))
        return std::isnan(steps) ? 0 : -kMaxOffset;
    return static_cast<int16_t>(std::min<double>(steps, kMaxOffset));
}

int16_t PushBy(int16_t push, int16_t step)
{
    // Added as int, so that two large pushes cannot wrap before they are clamped.
    return static_cast<int16_t>(std::clamp(int(push) + int(step), -kMaxOffset, kMaxOffset));
}

void ModifyColors(RandomGenerator& random, GridCell* cells, uint32_t count, uint8_t range, bool grey)
{
    // A `range` of 56 gives components from 200 to 255, so a small range stays near white. Each
    // draw is a separate statement, which fixes their order and makes the result repeatable from
    // the same generator state.
    const auto component = [range, &random] {
        return static_cast<uint8_t>(255 - static_cast<int>(random.Range(range)));
    };
    for (uint32_t i = 0; i < count; ++i)
    {
        GridCell& cell = cells[i];
        if (grey)
        {
            cell.red = cell.green = cell.blue = component();
            cell.alpha = component();
        }
        else
        {
            cell.red = component();
            cell.green = component();
            cell.blue = component();
            cell.alpha = component();
        }
    }
}

void ModifyPushes(GridCell* cells, uint32_t columns, uint32_t rows, bool randomise)
{
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t column = 0; column < columns; ++column)
        {
            GridCell& cell = cells[row * columns + column];
            // Old pushes are reset first, so border cells lose theirs even when randomising. The
            // random values come from the platform's source, not from a generator the caller
            // passes in as for ModifyColors.
            cell.xOffset = cell.yOffset = 0;
            if (randomise && row > 0 && row + 1 < rows && column > 0 && column + 1 < columns)
            {
                // The remainder keeps the value's sign: -3 ... 3.
                cell.xOffset = static_cast<int16_t>(platform::SignedRandom() % 4);
                cell.yOffset = static_cast<int16_t>(platform::SignedRandom() % 4);
            }
        }
}

void FilledRectangle(double left, double bottom, double right, double top)
{
    glBegin(GL_QUADS);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
}

void FilledSquare(double x, double y, double half)
{
    FilledRectangle(x - half, y - half, x + half, y + half);
}

void OutlineRectangle(double left, double bottom, double right, double top)
{
    glBegin(GL_LINE_LOOP);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
}

void HighlightFrame(double x, double y, double halfWidth, double halfHeight, double thickness)
{
    const double left = x - halfWidth, right = x + halfWidth - 1.0;
    const double bottom = y - halfHeight + 1.0, top = y + halfHeight;
    // Caps the thickness at half the box, so that opposite bars of a small box meet in the middle
    // instead of crossing. The side bars fit between the top and bottom ones, so no area is
    // blended twice when the colour is translucent.
    const double t = std::min({thickness, (right - left) / 2.0, (top - bottom) / 2.0});
    FilledRectangle(left, bottom, right, bottom + t);             // bottom bar
    FilledRectangle(left, top - t, right, top);                   // top bar
    FilledRectangle(left, bottom + t, left + t, top - t);         // left bar
    FilledRectangle(right - t, bottom + t, right, top - t);       // right bar
}

void CornerBrackets(double left, double right, double bottom, double top, double armX, double armY, double beyond,
                    bool closeTopLeft)
{
    glBegin(GL_LINES);
    for (int corner = 0; corner < 4; ++corner)
    {
        // Corners run counterclockwise from the bottom left: 0 bottom left, 1 bottom right, 2 top
        // right, 3 top left. `inX` and `inY` point into the box, so the arms grow along them and
        // the overshoot goes against them.
        const bool atRight = corner == 1 || corner == 2, atTop = corner >= 2;
        const double x = atRight ? right : left, y = atTop ? top : bottom;
        const double inX = atRight ? -1.0 : 1.0, inY = atTop ? -1.0 : 1.0;
        const double extra = closeTopLeft && !atRight && atTop ? 1.0 : 0.0;
        // Along x, then along y, each from `beyond` past the corner.
        glVertex2d(x - inX * (beyond + extra), y);
        glVertex2d(x + inX * armX, y);
        glVertex2d(x, y - inY * (beyond + extra));
        glVertex2d(x, y + inY * armY);
    }
    glEnd();
}

// Nothing is restored here: a caller that draws textured shapes next must enable texturing again,
// as MovedBox does.
void IndicatorState()
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The alpha of 127 shows as half transparent only with the blending that IndicatorState sets.
void IndicatorColour(bool removed)
{
    if (removed)
        glColor4ub(0, 0, 255, 127);
    else
        glColor4ub(255, 0, 0, 127);
}

// With cells of 128, a view from 300 to 900 gives columns 2 to 8, one past the cell that holds the
// right edge. A view far enough left of or below the grid still answers true, but with a last
// below its first, so a loop over the range draws nothing. `range` must not be null and is
// untouched on false.
bool CellOverlayRange(double left, double right, double bottom, double top, double w, double h, uint32_t columns,
                      uint32_t rows, CellRange* range)
{
    using TerrainGeometry::ClampedTruncation;
    const int64_t firstColumn = std::max<int64_t>(ClampedTruncation(left / w), 0);
    const int64_t firstRow = std::max<int64_t>(ClampedTruncation(bottom / h), 0);
    if (firstColumn >= int64_t(columns) || firstRow >= int64_t(rows))
        return false;
    range->firstColumn = Saturated(firstColumn);
    range->firstRow = Saturated(firstRow);
    range->lastColumn = Saturated(std::min<int64_t>(ClampedTruncation(right / w) + 1, int64_t(columns) - 1));
    range->lastRow = Saturated(std::min<int64_t>(ClampedTruncation(top / h) + 1, int64_t(rows) - 1));
    return true;
}

void MovedBox(double left, double bottom, double right, double top)
{
    IndicatorState();
    glColor4ub(0, 255, 255, 63);
    FilledRectangle(left, bottom, right, top);
    glEnable(GL_TEXTURE_2D);
}

void ShadowedLabel(TextRenderer* text, const char* label, double x, double y, double red, double green, double blue)
{
    if (text == nullptr || label == nullptr || label[0] == 0)
        return;
    // The shadow has to be drawn first, or it would cover the coloured text.
    text->DrawTextString(label, kMachineFont, x + 1.0, y - 1.0, kScreenCoordinates, kJustifyLeft, 0.0, 0.0, 0.0,
                         0.0, 1.0);
    text->DrawTextString(label, kMachineFont, x, y, kScreenCoordinates, kJustifyLeft, red, green, blue, 0.0, 1.0);
}

} // namespace EditingShape
