// The steps the map layers' editing operations share: a rectangle of map
// units and the items inside it or meeting it, the cells of a grid selection
// cut to the grid, moving or copying cells as from a snapshot, filling, the
// pushes of nodes and tiles, the random colour and push modifiers, picking
// the nearest handle under the pointer, moving or copying the placements
// inside a rectangle, and the overlay shapes (squares, outlines, highlight
// frames, corner brackets, the translucent preview of a move, shadowed
// labels). Each layer keeps its own operations and says only what differs.
//
// Grid selections are signed and may reach past the grid; every step here
// visits only the cells of the grid, so nothing outside a layer's arrays is
// read or written.
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "RandomNumber.h"
#include "TerrainLayerRecord.h"

class TextRenderer;

namespace EditingShape {

// ---------------------------------------------------------------- rectangles

// A rectangle of map units, its corners put in order.
struct Rectangle
{
    double left, right, bottom, top;

    static Rectangle Of(double x1, double y1, double x2, double y2)
    {
        return {std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2)};
    }
    // The box lies wholly within, edges included.
    bool Holds(double boxLeft, double boxRight, double boxBottom, double boxTop) const
    {
        return boxLeft >= left && boxRight <= right && boxBottom >= bottom && boxTop <= top;
    }
    // The box overlaps, edges included.
    bool Meets(double boxLeft, double boxRight, double boxBottom, double boxTop) const
    {
        return boxRight >= left && boxLeft <= right && boxTop >= bottom && boxBottom <= top;
    }
};

// ---------------------------------------------------------------- grid cells

// A selection of cells: first and last column, first and last row, inclusive
// and signed (it may reach past the grid).
struct CellRange
{
    int32_t firstColumn, lastColumn, firstRow, lastRow;

    bool operator==(const CellRange&) const = default;
};

// One cell of the grid taking another's contents: indexes into the layer's array.
struct CellPair
{
    uint32_t from, to;
};

// Calls visit(column, row) for every cell of `range` inside a grid of
// `columns` x `rows`, rows outer and ascending. Answers how many it visited.
template <class Visit>
uint64_t ForEachCell(const CellRange& range, uint32_t columns, uint32_t rows, Visit visit)
{
    const int64_t firstColumn = std::max<int64_t>(range.firstColumn, 0);
    const int64_t lastColumn = std::min<int64_t>(range.lastColumn, int64_t(columns) - 1);
    const int64_t firstRow = std::max<int64_t>(range.firstRow, 0);
    const int64_t lastRow = std::min<int64_t>(range.lastRow, int64_t(rows) - 1);
    uint64_t visited = 0;
    for (int64_t row = firstRow; row <= lastRow; ++row)
        for (int64_t column = firstColumn; column <= lastColumn; ++column, ++visited)
            visit(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
    return visited;
}

// The pairs of a rectangular move or copy: the destination's number of rows
// and the source's number of columns; destination cell (first + j, first + i)
// takes source cell (first + j, first + i). Pairs with a cell off the grid are
// left out.
std::vector<CellPair> RectangularPairs(const CellRange& source, const CellRange& destination, uint32_t columns,
                                       uint32_t rows);

// Applies `pairs` as if from a snapshot of every source cell taken first, so
// that overlapping selections copy whole: take(to, from) copies what an edit
// carries from one cell to another, clear(cell) empties a source cell (only
// with `move`, before the destinations are written, so that a cell that is
// both source and destination ends with what was copied to it).
template <class Cell, class Take, class Clear>
void MoveOrCopyCells(Cell* cells, const std::vector<CellPair>& pairs, bool move, Take take, Clear clear)
{
    std::vector<Cell> snapshot;
    snapshot.reserve(pairs.size());
    for (const CellPair& pair : pairs)
        snapshot.push_back(cells[pair.from]);
    if (move)
        for (const CellPair& pair : pairs)
            clear(cells[pair.from]);
    for (size_t i = 0; i < pairs.size(); ++i)
        take(cells[pairs[i].to], snapshot[i]);
}

// What a move or copy carries of a node or tile, and what a moved one is left with.
void TakeGridCell(TerrainLayerRecord::GridCell& to, const TerrainLayerRecord::GridCell& from);
void ClearGridCell(TerrainLayerRecord::GridCell& cell);

// Single cells under the pointer: each stores its value into the cell and
// answers whether anything changed, so that the caller processes only then.
bool SetCellImage(TerrainLayerRecord::GridCell& cell, uint32_t resourceID);
bool SetCellColor(TerrainLayerRecord::GridCell& cell, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
// Pushes a cell towards the map point (x, y), in units of (unitX, unitY) from
// its grid place, or by steps; both held within -3 ... 3.
void PushCellToward(TerrainLayerRecord::GridCell& cell, double x, double y, double unitX, double unitY);
void PushCellBy(TerrainLayerRecord::GridCell& cell, int16_t xStep, int16_t yStep);

// The picking forms of the overlays: locate(&column, &row) finds the cell
// under the pointer, which goes to the outputs that are not null and is drawn
// by draw(column, row). False when there is none.
template <class Locate, class Draw>
bool DrawCellUnderPointer(uint32_t* column, uint32_t* row, Locate locate, Draw draw)
{
    uint32_t c, r;
    if (!locate(&c, &r))
        return false;
    if (column != nullptr)
        *column = c;
    if (row != nullptr)
        *row = r;
    return draw(c, r);
}

// The selection of the cells strictly between the cells of two corners on a
// grid of w x h cells starting at (0, 0), and its destination for a move of
// (moveX, moveY) rounded to whole cells. The snapped move is written first
// (either pointer may be null). False when the selection holds no cell of the
// grid; the source is cut to the grid, the destination is not.
bool ConvertRectangleToCells(double x1, double y1, double x2, double y2, double moveX, double moveY, double w,
                             double h, uint32_t columns, uint32_t rows, CellRange* source, CellRange* destination,
                             double* snappedMoveX, double* snappedMoveY);

// A push in eighths of a cell towards a point `distance` away: rounded half
// away from zero, held within -3 ... 3.
int16_t PushToward(double distance, double unit);
// A push moved by `step`, held within -3 ... 3.
int16_t PushBy(int16_t push, int16_t step);

// Every cell's colour components become 255 - v, v a whole draw of `random`
// below `range` (rows outer, columns inner). With `grey` one draw
// gives red, green and blue and a second the alpha; else four draws.
void ModifyColors(RandomGenerator& random, TerrainLayerRecord::GridCell* cells, uint32_t count, uint8_t range,
                  bool grey);
// With `randomise` every cell off the grid's border gets pushes of two signed
// random values remainder 4 (-3 ... 3); all others, and every cell without
// `randomise`, get none.
void ModifyPushes(TerrainLayerRecord::GridCell* cells, uint32_t columns, uint32_t rows, bool randomise);

// ---------------------------------------------------------------- placements

// The nearest handle to a point: the item, its handle and the squared distance.
template <class Item>
struct Nearest
{
    Item* item = nullptr;
    uint32_t handle = 0;
    double distanceSquared = 1e9;
};

// Walks `items` in order; handlesOf(item, offer) calls offer(handle, x, y)
// for each handle in the layer's order. Only a strictly nearer handle
// replaces the best, so the earlier wins a tie.
template <class Items, class HandlesOf>
auto PickNearest(Items& items, double x, double y, HandlesOf handlesOf)
{
    Nearest<std::remove_reference_t<decltype(*std::begin(items))>> best;
    for (auto& item : items)
        handlesOf(item, [&](uint32_t handle, double hx, double hy) {
            const double d2 = (hx - x) * (hx - x) + (hy - y) * (hy - y);
            if (d2 < best.distanceSquared)
            {
                best.distanceSquared = d2;
                best.item = &item;
                best.handle = handle;
            }
        });
    return best;
}

// The view position (x - ox, y - oy) of a picked item into the outputs that
// are not null; false when nothing was picked.
template <class Item>
bool ViewPositionOf(const Item* item, double ox, double oy, double* x, double* y)
{
    if (item == nullptr)
        return false;
    if (x != nullptr)
        *x = item->x - ox;
    if (y != nullptr)
        *y = item->y - oy;
    return true;
}

// Calls draw(item) for every item for which inside(item) holds; whether any.
template <class Items, class Inside, class Draw>
bool ForEachInside(Items& items, Inside inside, Draw draw)
{
    bool any = false;
    for (auto& item : items)
        if (inside(item))
        {
            draw(item);
            any = true;
        }
    return any;
}

// Moves (shift) or copies (a copy of the item, shifted and prepared, linked
// right after it) every item for which inside(item) holds, in order. The walk
// goes on behind a copy, so a copy is never copied again.
template <class Items, class Inside, class Shift, class PrepareCopy>
void MoveOrCopyItems(Items& items, bool move, Inside inside, Shift shift, PrepareCopy prepareCopy)
{
    for (auto it = items.begin(); it != items.end(); ++it)
    {
        if (!inside(*it))
            continue;
        if (move)
        {
            shift(*it);
            continue;
        }
        auto copy = *it;
        shift(copy);
        prepareCopy(copy);
        it = items.insert(std::next(it), copy);
    }
}

// Whether `item` is one of `items` (a pointer the caller kept may have gone
// stale when the list changed).
template <class Items, class Item>
bool Holds(const Items& items, const Item* item)
{
    for (const auto& held : items)
        if (&held == item)
            return true;
    return false;
}

// The reach of the pointer: a handle within this squared distance is picked.
inline constexpr double kPickReachSquared = 16384.0; // 128 units
// The reach for the small handles of the placements that have them.
inline constexpr double kHandleReachSquared = 256.0; // 16 units

// ---------------------------------------------------------------- overlays

// The zoom factor overlay sizes are divided by; one that is not above 0 is
// taken as 1, so that no size becomes infinite.
inline double UsableScale(double scale)
{
    return scale > 0.0 ? scale : 1.0;
}

void FilledRectangle(double left, double bottom, double right, double top);
void FilledSquare(double x, double y, double half);
// A line loop from the corner of smallest x and y, counterclockwise.
void OutlineRectangle(double left, double bottom, double right, double top);
// A frame of four filled quadrilaterals along the inside of a box centred on
// (x, y), `thickness` wide; its right and bottom edges lie one unit inside.
void HighlightFrame(double x, double y, double halfWidth, double halfHeight, double thickness);
// Eight GL_LINES segments marking the corners of a box: at each corner one
// along each side, `armX` along x and `armY` along y, starting `beyond` units
// past the corner. `closeTopLeft` lengthens the two at the corner of smallest
// x and largest y by one unit so that corner shows closed.
void CornerBrackets(double left, double right, double bottom, double top, double armX, double armY, double beyond,
                    bool closeTopLeft);
// The GL state of the indicators: texturing off, blending by source alpha.
void IndicatorState();
// The indicators' colour: red, or blue for an item flagged for removal.
void IndicatorColour(bool removed);

// The cells a view of a grid of w x h cells shows to the overlays: first =
// left / w, last = right / w + 1 (rows alike), truncated; a negative first
// is raised to 0 and a last past the grid cut to it. False when a first lies
// past the grid.
bool CellOverlayRange(double left, double right, double bottom, double top, double w, double h, uint32_t columns,
                      uint32_t rows, CellRange* range);

// The outlines (or, with `corners`, 6 x 6 squares on the four corners) of
// the cells of `range`, in view units: boxOf(column, row, &left, &bottom,
// &right, &top) gives a cell's map box, marked(column, row) picks red over
// blue; `alpha` is the colours' alpha.
template <class BoxOf, class Marked>
void DrawCellIndicators(const CellRange& range, double viewX, double viewY, bool corners, uint8_t alpha,
                        BoxOf boxOf, Marked marked)
{
    IndicatorState();
    for (int64_t row = range.firstRow; row <= range.lastRow; ++row)
        for (int64_t column = range.firstColumn; column <= range.lastColumn; ++column)
        {
            double l, b, r, t;
            boxOf(uint32_t(column), uint32_t(row), &l, &b, &r, &t);
            if (marked(uint32_t(column), uint32_t(row)))
                glColor4ub(255, 0, 0, alpha);
            else
                glColor4ub(0, 0, 255, alpha);
            l -= viewX, r -= viewX, b -= viewY, t -= viewY;
            if (!corners)
            {
                OutlineRectangle(l, b, r, t);
                continue;
            }
            FilledSquare(l, b, 3.0);
            FilledSquare(r, b, 3.0);
            FilledSquare(r, t, 3.0);
            FilledSquare(l, t, 3.0);
        }
}
// The translucent cyan preview of where a box goes; texturing is on again afterwards.
void MovedBox(double left, double bottom, double right, double top);
// A label drawn twice: black one unit right and one down, then in its colour.
void ShadowedLabel(TextRenderer* text, const char* label, double x, double y, double red, double green,
                   double blue);

} // namespace EditingShape
