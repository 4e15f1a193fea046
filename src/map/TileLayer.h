// The tile layer of a map: a regular grid of square image tiles laid over the
// background meshes. Each tile shows one tile sprite (from the sprite base
// onwards), may be pushed off its cell by up to three eighths of a tile in
// each axis and is tinted by its own colour; a tile may also be empty.
//
// Cell (0, 0) starts at map position (0, 0); x grows with the column and y
// with the row. Processing binds each tile to its sprite's image index and
// texture and computes its drawn centre; drawing only reads them.
//
// A tile whose sprite is not loaded when it is processed keeps its sprite
// resource ID (it draws nothing until a later processing finds the sprite),
// so storing the layer again loses nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "EditingShape.h"
#include "MResource.h"
#include "TerrainLayerRecord.h"

class CommutingQuadBatch;
class OrderedQuadRuns;
class SpriteManager;

class TileLayer
{
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kMinimumTiles = 4;
    static constexpr uint32_t kMaximumTiles = 1000;

    using TileLayerTile = TerrainLayerRecord::GridCell;

    TileLayer();
    ~TileLayer();
    TileLayer(const TileLayer&) = delete;
    TileLayer& operator=(const TileLayer&) = delete;

    bool InitializeLayer(uint32_t columns, uint32_t rows, uint32_t tileWidth, uint32_t tileHeight,
                         uint32_t spriteBase);
    bool InitializeLayerFromResource(const MResource* resource, uint32_t spriteBase);
    // A new 'LYRT' resource the caller owns, in the host's byte order.
    MResource* GetTileLayerResource(uint32_t resourceID, const char* description) const;
    // The same in a chosen byte order (ResourceLayout::ByteOrder).
    MResource* GetTileLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    void ProcessTileLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow);
    // The tiles a view shows, row by row, as vertex arrays: a draw for each
    // run of neighbours of one texture, the very quads, colours and order of
    // drawing each tile by itself (DrawTileLayerTile); when every tile shown
    // lies in its own cell, the tiles overlap nowhere and go in one draw per
    // texture.
    void DrawTileLayer(double left, double right, double bottom, double top, double marginX, double marginY) const;
    void DrawTileLayerTile(uint32_t column, uint32_t row, double viewX, double viewY) const;

    // Stores a tile's sprite resource ID, offsets (eighths of a tile, kept
    // within -3 ... 3 when processed) and colour; the caller processes the
    // layer when it is done. False for a cell off the grid.
    bool SetTileProperties(uint32_t column, uint32_t row, uint32_t resourceID, int16_t xOffset, int16_t yOffset,
                           uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    uint32_t GetTileResourceID(uint32_t column, uint32_t row) const;
    void GetTileColor(uint32_t column, uint32_t row, uint8_t* red, uint8_t* green, uint8_t* blue,
                      uint8_t* alpha) const;
    bool IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const;
    bool ConvertPositionToTileLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                       uint32_t* row) const;
    bool ConvertPositionToTilePosition(double x, double y, double viewX, double viewY, double scale, double* tileX,
                                       double* tileY) const;

    // Editing (TileLayerEditing.cpp): painting and arranging tiles for a map
    // editor. A cell range is signed and may reach past the grid.
    using CellRange = EditingShape::CellRange;
    bool SetNewTileImage(uint32_t resourceID, double x, double y, double viewX, double viewY);
    bool SetNewTileColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, double x, double y, double viewX,
                         double viewY);
    bool SetNewTilePosition(double x, double y, double viewX, double viewY, uint32_t column, uint32_t row);
    void MoveTilePosition(uint32_t column, uint32_t row, int16_t xStep, int16_t yStep);
    // Processes the tile and its neighbours, cut to the grid.
    void ProcessBackgroundTile(uint32_t column, uint32_t row);
    bool FillRectangularArea(uint32_t resourceID, const CellRange& range);
    bool MoveOrCopyRectangularArea(bool move, const CellRange& source, const CellRange& destination);
    void ModifyTileColors(uint8_t range, bool grey);
    void ModifyTilePositions(bool randomise);
    bool ConvertRectangleToTileLocations(double x1, double y1, double x2, double y2, double moveX, double moveY,
                                         CellRange* source, CellRange* destination, double* snappedMoveX,
                                         double* snappedMoveY) const;
    void DrawTileLayerTileEdges(double left, double right, double bottom, double top) const;
    void DrawTileLayerTileNodes(double left, double right, double bottom, double top, double unused) const;
    bool DrawHighlightedTile(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawHighlightedTile(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                             double scale) const;
    bool DrawTileGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawTileGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                      double scale) const;
    void DrawRectangleTile(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawRectangleOfTiles(const CellRange& range, double viewX, double viewY, double scale) const;

    // Read access for the tests and the editor.
    const TileLayerTile* Tile(uint32_t column, uint32_t row) const;

    uint32_t initialized = 0;
    SpriteManager* spriteManager = nullptr;
    // The world's generator (none: the layer's own): setting the layer up
    // reseeds it from the clock, and the colours' noise draws from it.
    LentGenerator random;
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::unique_ptr<TileLayerTile[]> tiles;
    double tileWidth = 0, tileHeight = 0;
    double halfWidth = 0, halfHeight = 0;
    double offsetUnitX = 0, offsetUnitY = 0;
    uint32_t spriteBase = 0;

private:
    // The quads of a draw, made with the layer; a view with more tiles
    // draws in parts, in order.
    static constexpr uint32_t kDrawBatchTiles = 256;
    std::unique_ptr<OrderedQuadRuns> drawRuns;
    std::unique_ptr<CommutingQuadBatch> groupedTiles;
    // A tile's quad, as DrawTileLayerTile gives it; false for a tile that shows nothing.
    bool TileQuad(const TileLayerTile& tile, double viewX, double viewY, float positions[8]) const;
};
