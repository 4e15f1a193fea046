// The map editor's operations on the tile layer: painting the tile under the
// pointer, pushing tiles, filling, moving or copying a range of tiles, the
// random colour and push modifiers, and the overlays. Every change leaves the
// tiles it touched processed (the single-tile operations the tile and its
// neighbours, the others the whole layer).
#include <GL/gl.h>

#include "EditingShape.h"
#include "TileLayer.h"

using EditingShape::UsableScale;

// The result tells whether the pointer hit a cell, not whether anything changed: a true from here
// can still mean that SetCellImage had nothing to report and no processing was done.
bool TileLayer::SetNewTileImage(uint32_t resourceID, double x, double y, double viewX, double viewY)
{
    uint32_t column, row;
    if (!ConvertPositionToTileLocation(x, y, viewX, viewY, &column, &row))
        return false;
    // Tiles are stored row by row, so with 10 columns cell (3, 2) is tile 2 * 10 + 3 = 23. The
    // conversion above has to succeed first, as column and row are unset otherwise.
    if (EditingShape::SetCellImage(tiles[row * columns + column], resourceID))
        ProcessBackgroundTile(column, row);
    return true;
}

// Works as SetNewTileImage does, with the colour in place of the sprite: false only for a pointer
// off the grid.
bool TileLayer::SetNewTileColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y,
                                double viewX, double viewY)
{
    uint32_t column, row;
    if (!ConvertPositionToTileLocation(x, y, viewX, viewY, &column, &row))
        return false;
    if (EditingShape::SetCellColor(tiles[row * columns + column], red, green, blue, alpha))
        ProcessBackgroundTile(column, row);
    return true;
}

// The cell comes from the caller and is not looked up from the pointer, so the pointer may lie
// outside the cell whose tile it pushes.
bool TileLayer::SetNewTilePosition(double x, double y, double viewX, double viewY, uint32_t column, uint32_t row)
{
    if (Tile(column, row) == nullptr)
        return false;
    // Adding the view origin turns the pointer into a map position, the space tile centres are
    // kept in: pointer x 30 in a view at 500 is map x 530.
    EditingShape::PushCellToward(tiles[row * columns + column], x + viewX, y + viewY, offsetUnitX, offsetUnitY);
    ProcessBackgroundTile(column, row);
    return true;
}

// Pushes by a step relative to the present offsets, where SetNewTilePosition aims at a point. A
// cell off the grid is ignored without notice.
void TileLayer::MoveTilePosition(uint32_t column, uint32_t row, int16_t xStep, int16_t yStep)
{
    if (Tile(column, row) == nullptr)
        return;
    EditingShape::PushCellBy(tiles[row * columns + column], xStep, yStep);
    ProcessBackgroundTile(column, row);
}

// Processes the block of up to 3 by 3 tiles around the cell, cut at the borders. On a grid of 10
// by 8, cell (0, 7) gives columns 0 to 1 and rows 6 to 7.
void TileLayer::ProcessBackgroundTile(uint32_t column, uint32_t row)
{
    if (Tile(column, row) == nullptr)
        return;
    // The grid has at least four columns and rows, so no last value is 0
    // (which would mean "to the end").
    ProcessTileLayer(column > 0 ? column - 1 : 0, column + 1 < columns ? column + 1 : columns - 1,
                     row > 0 ? row - 1 : 0, row + 1 < rows ? row + 1 : rows - 1);
}

// Only the sprite IDs are replaced; the tiles in the range keep their offsets and colours.
bool TileLayer::FillRectangularArea(uint32_t resourceID, const CellRange& range)
{
    if (!initialized || !tiles)
        return false;
    // The range may reach past the grid and the lambda indexes without a check, so it relies on
    // ForEachCell to pass on grid cells alone.
    EditingShape::ForEachCell(range, columns, rows,
                              [&](uint32_t column, uint32_t row) { tiles[row * columns + column].resourceID = resourceID; });
    // A last column or row of 0 means "to the end", so four zeros process the whole layer.
    ProcessTileLayer(0, 0, 0, 0);
    return true;
}

bool TileLayer::MoveOrCopyRectangularArea(bool move, const CellRange& source, const CellRange& destination)
{
    // Equal ranges are turned down here, before any tile is touched, so false means an unchanged
    // layer.
    if (!initialized || !tiles || source == destination)
        return false;
    EditingShape::MoveOrCopyCells(tiles.get(), EditingShape::RectangularPairs(source, destination, columns, rows),
                                  move, EditingShape::TakeGridCell, EditingShape::ClearGridCell);
    ProcessTileLayer(0, 0, 0, 0);
    return true;
}

// The noise comes from the layer's lent generator, so each call also moves on the sequence that
// its other users draw from.
void TileLayer::ModifyTileColors(uint8_t range, bool grey)
{
    if (!initialized || !tiles)
        return;
    EditingShape::ModifyColors(random.Draws(), tiles.get(), columns * rows, range, grey);
    ProcessTileLayer(0, 0, 0, 0);
}

void TileLayer::ModifyTilePositions(bool randomise)
{
    if (!initialized || !tiles)
        return;
    EditingShape::ModifyPushes(tiles.get(), columns, rows, randomise);
    // Drawing reads the centres that processing computes, so new offsets would not show without
    // this.
    ProcessTileLayer(0, 0, 0, 0);
}

bool TileLayer::ConvertRectangleToTileLocations(double x1, double y1, double x2, double y2, double moveX,
                                                double moveY, CellRange* source, CellRange* destination,
                                                double* snappedMoveX, double* snappedMoveY) const
{
    // On a layer not set up the conversion is skipped, and none of the output pointers is written.
    return initialized && EditingShape::ConvertRectangleToCells(x1, y1, x2, y2, moveX, moveY, tileWidth, tileHeight,
                                                                columns, rows, source, destination, snappedMoveX,
                                                                snappedMoveY);
}

namespace {

// The tile's drawn box; with an image it is marked red.
auto DrawnBox(const TileLayer& layer)
{
    // The box surrounds the processed centre, so it follows a pushed tile: centre 100 with half
    // width 32 spans 68 to 132. The layer is captured by reference and must outlive the lambda,
    // and the cell must be on the grid, as Tile's result is not checked.
    return [&layer](uint32_t column, uint32_t row, double* l, double* b, double* r, double* t) {
        const TileLayer::TileLayerTile& tile = *layer.Tile(column, row);
        *l = tile.x - layer.halfWidth, *r = tile.x + layer.halfWidth;
        *b = tile.y - layer.halfHeight, *t = tile.y + layer.halfHeight;
    };
}

auto HasImage(const TileLayer& layer)
{
    // A tile whose sprite is not loaded keeps its ID and so still counts as having an image; only
    // kNone is empty.
    return [&layer](uint32_t column, uint32_t row) { return layer.Tile(column, row)->resourceID != TileLayer::kNone; };
}

} // namespace

void TileLayer::DrawTileLayerTileEdges(double left, double right, double bottom, double top) const
{
    CellRange range;
    if (!initialized || !tiles ||
        !EditingShape::CellOverlayRange(left, right, bottom, top, tileWidth, tileHeight, columns, rows, &range))
        return;
    // Edges and nodes use the same range, boxes and image test; only the flag and the number after
    // it differ.
    EditingShape::DrawCellIndicators(range, left, bottom, false, 63, DrawnBox(*this), HasImage(*this));
}

// The unnamed last parameter is accepted and ignored.
void TileLayer::DrawTileLayerTileNodes(double left, double right, double bottom, double top, double) const
{
    CellRange range;
    if (!initialized || !tiles ||
        !EditingShape::CellOverlayRange(left, right, bottom, top, tileWidth, tileHeight, columns, rows, &range))
        return;
    EditingShape::DrawCellIndicators(range, left, bottom, true, 47, DrawnBox(*this), HasImage(*this));
}

bool TileLayer::DrawHighlightedTile(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    // A cell off the grid has nothing to show.
    const TileLayerTile* tile = Tile(column, row);
    if (tile == nullptr)
        return true;
    // With texturing left on, the frame would be coloured by whatever texture was bound last. It
    // is not switched on again here.
    glDisable(GL_TEXTURE_2D);
    // The last argument grows as the view shrinks: a usable scale of 0.5 gives 4, a scale of 2
    // gives 1.
    EditingShape::HighlightFrame(tile->x - viewX, tile->y - viewY, halfWidth, halfHeight, 2.0 / UsableScale(scale));
    return true;
}

bool TileLayer::DrawHighlightedTile(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                                    double scale) const
{
    // The first lambda finds the cell under the pointer, the second passes it to the overload that
    // takes a cell.
    return EditingShape::DrawCellUnderPointer(
        column, row, [&](uint32_t* c, uint32_t* r) { return ConvertPositionToTileLocation(x, y, viewX, viewY, c, r); },
        [&](uint32_t c, uint32_t r) { return DrawHighlightedTile(c, r, viewX, viewY, scale); });
}

// Unlike DrawHighlightedTile, this returns false for a cell off the grid.
bool TileLayer::DrawTileGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const
{
    const TileLayerTile* tile = Tile(column, row);
    if (tile == nullptr)
        return false;
    glDisable(GL_TEXTURE_2D);
    // Below a quarter scale the brackets are left out, but the tile exists, so the result is still
    // true.
    if (UsableScale(scale) < 0.25)
        return true;
    // How far pushes of 0 to 3 carry the tile.
    const double x = tile->gridX - viewX, y = tile->gridY - viewY;
    for (int k = 0; k <= TerrainLayerRecord::kMaxOffset; ++k)
    {
        // The brackets are centred on the cell's grid position, not the drawn centre, so they stay
        // put while the tile is pushed. For a tile 64 wide the unit is 8, and the half widths run
        // 32, 40, 48, 56.
        const double hw = halfWidth + k * offsetUnitX, hh = halfHeight + k * offsetUnitY;
        EditingShape::CornerBrackets(x - hw, x + hw, y - hh, y + hh, halfWidth / 2.0, halfHeight / 2.0, 0.0, true);
    }
    return true;
}

bool TileLayer::DrawTileGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                             double scale) const
{
    return EditingShape::DrawCellUnderPointer(
        column, row, [&](uint32_t* c, uint32_t* r) { return ConvertPositionToTileLocation(x, y, viewX, viewY, c, r); },
        [&](uint32_t c, uint32_t r) { return DrawTileGrid(c, r, viewX, viewY, scale); });
}

// Leaves the texture state alone: DrawRectangleOfTiles disables texturing once for all its tiles,
// and a direct caller has to do so itself. The scale is ignored.
void TileLayer::DrawRectangleTile(uint32_t column, uint32_t row, double viewX, double viewY, double) const
{
    const TileLayerTile* tile = Tile(column, row);
    if (tile == nullptr)
        return;
    EditingShape::FilledRectangle(tile->x - halfWidth - viewX, tile->y - halfHeight - viewY,
                                  tile->x + halfWidth - viewX, tile->y + halfHeight - viewY);
}

bool TileLayer::DrawRectangleOfTiles(const CellRange& range, double viewX, double viewY, double scale) const
{
    if (!initialized || !tiles)
        return false;
    glDisable(GL_TEXTURE_2D);
    // True only if at least one cell was visited, so a range wholly off the grid gives false.
    return EditingShape::ForEachCell(range, columns, rows, [&](uint32_t column, uint32_t row) {
               DrawRectangleTile(column, row, viewX, viewY, scale);
           }) > 0;
}
