// The map editor's operations on the terrain type layer: filling, moving or
// copying a range of cells, and the overlays. Every change rebuilds the area
// lists. (Setting flags with a brush is in TypeLayer.cpp.)
#include <GL/gl.h>

#include "EditingShape.h"
#include "TypeLayer.h"

using EditingShape::UsableScale;

// The cell is not used: changing one cell can define or end an area, which affects the lists of
// all columns.
void TypeLayer::ProcessBackgroundTile(uint32_t, uint32_t)
{
    ProcessTypeLayer(0, 0, 0, 0);
}

// Replaces the whole flag word, where SetTileProperties adds or removes bits: filling a cell of 3
// with 4 gives 4, so its water bit is lost. The write itself has no bounds check and relies on
// ForEachCell staying within the columns and rows it is given.
bool TypeLayer::FillRectangularArea(uint16_t flags, const CellRange& range)
{
    if (!initialized || !cells)
        return false;
    EditingShape::ForEachCell(range, columns, rows,
                              [&](uint32_t column, uint32_t row) { cells[row * columns + column] = flags; });
    ProcessTypeLayer(0, 0, 0, 0);
    return true;
}

// Equal ranges are refused before anything is written. A copied cell takes over the full flag word
// of its source. The clearing step for a move sets 0, which means no water and inside every area
// that is still defined.
bool TypeLayer::MoveOrCopyRectangularArea(bool move, const CellRange& source, const CellRange& destination)
{
    if (!initialized || !cells || source == destination)
        return false;
    EditingShape::MoveOrCopyCells(
        cells.get(), EditingShape::RectangularPairs(source, destination, columns, rows), move,
        [](uint16_t& to, uint16_t from) { to = from; }, [](uint16_t& cell) { cell = 0; });
    ProcessTypeLayer(0, 0, 0, 0);
    return true;
}

bool TypeLayer::ConvertRectangleToTileLocations(double x1, double y1, double x2, double y2, double moveX,
                                                double moveY, CellRange* source, CellRange* destination,
                                                double* snappedMoveX, double* snappedMoveY) const
{
    // The test comes first because the cell sizes are 0 until a layer has been set up. In that
    // case none of the outputs is written.
    return initialized && EditingShape::ConvertRectangleToCells(x1, y1, x2, y2, moveX, moveY, cellWidth, cellHeight,
                                                                columns, rows, source, destination, snappedMoveX,
                                                                snappedMoveY);
}

namespace {

// Gives the box in map coordinates, so column 2 of width 32 runs from 64 to 96; the overlays pass
// the view origin separately. The layer is held by reference and must outlive the returned
// function.
auto CellBox(const TypeLayer& layer)
{
    return [&layer](uint32_t column, uint32_t row, double* l, double* b, double* r, double* t) {
        *l = column * layer.cellWidth, *r = (column + 1) * layer.cellWidth;
        *b = row * layer.cellHeight, *t = (row + 1) * layer.cellHeight;
    };
}

// Cells without a flag are marked red.
auto Plain(const TypeLayer& layer)
{
    // Any flag, water included, keeps a cell from being plain.
    return [&layer](uint32_t column, uint32_t row) { return layer.GetTileProperties(column, row) == 0; };
}

} // namespace

// Like the tile layer's, a view reaching left of or below the map shows the
// cells from column or row 0.
void TypeLayer::DrawTypeLayerTileEdges(uint16_t, double left, double right, double bottom, double top) const
{
    CellRange range;
    if (!initialized || !cells ||
        !EditingShape::CellOverlayRange(left, right, bottom, top, cellWidth, cellHeight, columns, rows, &range))
        return;
    EditingShape::DrawCellIndicators(range, left, bottom, false, 63, CellBox(*this), Plain(*this));
}

// Uses the same range, box and plain test as the edge overlay, so the two agree on which cells
// count as plain.
void TypeLayer::DrawTypeLayerTileNodes(uint16_t, double left, double right, double bottom, double top, double) const
{
    CellRange range;
    if (!initialized || !cells ||
        !EditingShape::CellOverlayRange(left, right, bottom, top, cellWidth, cellHeight, columns, rows, &range))
        return;
    EditingShape::DrawCellIndicators(range, left, bottom, true, 47, CellBox(*this), Plain(*this));
}

// Frames the cells SetTileProperties would change for the same brush, since both ask
// GetBrushTileLimits. The result is true even when nothing is drawn.
bool TypeLayer::DrawHighlightedTile(uint16_t, uint32_t column, uint32_t row, double viewX, double viewY, double scale,
                                    uint32_t brush) const
{
    if (!initialized || !cells || column >= columns || row >= rows)
        return true;
    uint32_t firstColumn, lastColumn, firstRow, lastRow;
    GetBrushTileLimits(column, row, &firstColumn, &lastColumn, &firstRow, &lastRow, brush);
    // The last column and row are exclusive, so their near edges are the far edges of the brush.
    // Column 5 with brush 2 and width 32 covers columns 4 to 6, from 128 to 224: centre 176, half
    // width 48.
    const double l = firstColumn * cellWidth, r = lastColumn * cellWidth;
    const double b = firstRow * cellHeight, t = lastRow * cellHeight;
    glDisable(GL_TEXTURE_2D);
    EditingShape::HighlightFrame((l + r) / 2.0 - viewX, (b + t) / 2.0 - viewY, (r - l) / 2.0, (t - b) / 2.0,
                                 2.0 / UsableScale(scale));
    return true;
}

// Finds the cell from a position relative to the view, then hands it to the overload above with a
// brush of 1, which frames just that cell.
bool TypeLayer::DrawHighlightedTile(uint16_t mode, double x, double y, double viewX, double viewY, uint32_t* column,
                                    uint32_t* row, double scale) const
{
    return EditingShape::DrawCellUnderPointer(
        column, row, [&](uint32_t* c, uint32_t* r) { return ConvertPositionToTileLocation(x, y, viewX, viewY, c, r); },
        [&](uint32_t c, uint32_t r) { return DrawHighlightedTile(mode, c, r, viewX, viewY, scale, 1); });
}

// False means there is no such cell. At a scale below 0.25 nothing is drawn but the result is
// still true.
bool TypeLayer::DrawTypeLayerGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    if (!initialized || !cells || column >= columns || row >= rows)
        return false;
    glDisable(GL_TEXTURE_2D);
    if (UsableScale(scale) < 0.25)
        return true;
    // This is the cell's lower left corner, and the brackets reach half a cell to each side of it.
    // They are therefore centred on a grid corner, not on the cell: column 2 of width 64 in a view
    // at 0 gives 96 to 160.
    const double x = column * cellWidth - viewX, y = row * cellHeight - viewY;
    EditingShape::CornerBrackets(x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight, halfWidth / 2.0,
                                 halfHeight / 2.0, 0.0, true);
    return true;
}

bool TypeLayer::DrawTypeLayerGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                                  double scale) const
{
    return EditingShape::DrawCellUnderPointer(
        column, row, [&](uint32_t* c, uint32_t* r) { return ConvertPositionToTileLocation(x, y, viewX, viewY, c, r); },
        [&](uint32_t c, uint32_t r) { return DrawTypeLayerGrid(c, r, viewX, viewY, scale); });
}

// Fills the full cell with no gap, so neighbouring cells join into one area. Texturing and colour
// are left to the caller.
void TypeLayer::DrawRectangleTile(uint32_t column, uint32_t row, double viewX, double viewY, double) const
{
    if (!initialized || !cells || column >= columns || row >= rows)
        return;
    EditingShape::FilledRectangle(column * cellWidth - viewX, row * cellHeight - viewY,
                                  (column + 1) * cellWidth - viewX, (row + 1) * cellHeight - viewY);
}

bool TypeLayer::DrawRectangleOfTiles(const CellRange& range, double viewX, double viewY, double scale) const
{
    if (!initialized || !cells)
        return false;
    // Switched off once here for the whole range, because DrawRectangleTile does not do it.
    glDisable(GL_TEXTURE_2D);
    return EditingShape::ForEachCell(range, columns, rows, [&](uint32_t column, uint32_t row) {
               DrawRectangleTile(column, row, viewX, viewY, scale);
           }) > 0;
}
