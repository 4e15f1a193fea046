// The terrain type layer of a map: one 16-bit flag word per square cell.
// Bit 1 marks water; bits 2, 4, 8, 16 and 32 mark the cells outside the
// player, enemy, ground boss, air boss and snake boss areas. An area exists
// only when some cell carries its bit, and is then every cell without it.
//
// Processing lists each area's columns and, per column, its rows, so that a
// random placement costs two list look-ups and four draws of the caller's
// generator whatever the size of the map. The game never draws the layer;
// the editor overlay does.
#pragma once

#include <cstdint>
#include <memory>

#include "EditingShape.h"
#include "MResource.h"

class TypeLayer
{
public:
    static constexpr uint32_t kMaximumCells = 2000;

    enum TypeBits : uint16_t
    {
        kWater = 1,
        kOutsidePlayerArea = 2,
        kOutsideEnemyArea = 4,
        kOutsideGroundBossArea = 8,
        kOutsideAirBossArea = 16,
        kOutsideSnakeBossArea = 32,
    };

    struct TypeLayerArea
    {
        uint32_t columnCount = 0;
        std::unique_ptr<uint32_t[]> columnList;
        std::unique_ptr<uint32_t[]> rowsPerColumn;
        std::unique_ptr<uint32_t[]> rowLists;
    };

    TypeLayer();
    ~TypeLayer();
    TypeLayer(const TypeLayer&) = delete;
    TypeLayer& operator=(const TypeLayer&) = delete;

    bool InitializeLayer(uint32_t columns, uint32_t rows, uint32_t cellWidth, uint32_t cellHeight);
    bool InitializeLayerFromResource(const MResource* resource);
    // A new 'LYRW' resource the caller owns, in the host's byte order.
    MResource* GetTypeLayerResource(uint32_t resourceID, const char* description) const;
    // The same in a chosen byte order (ResourceLayout::ByteOrder).
    MResource* GetTypeLayerResource(uint32_t resourceID, const char* description, int byteOrder) const;

    // Rebuilds the five areas from every cell; the range is not used.
    void ProcessTypeLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow);
    // A random map point, drawn from `random`, in the middle half of a random
    // cell of the area whose bit is given; false (no draw, nothing written) when that area is
    // not defined or the bit names no area.
    bool GetRandomAvailableTypeArea(RandomGenerator& random, uint16_t areaBit, double* x, double* y) const;
    bool IsWaterLocation(double x, double y) const;
    uint16_t GetTileProperties(uint32_t column, uint32_t row) const;
    // The cells a square brush of `brush` around (column, row) covers:
    // first <= column < last, and the rows alike, cut to the grid.
    void GetBrushTileLimits(uint32_t column, uint32_t row, uint32_t* firstColumn, uint32_t* lastColumn,
                            uint32_t* firstRow, uint32_t* lastRow, uint32_t brush) const;
    // Over the brush's cells: with `set` each cell gains the bits of
    // `flags`; without it a cell holding all of them loses them (one holding
    // only some is left alone). The areas are rebuilt. False on a layer not
    // set up or a cell off the grid.
    bool SetTileProperties(uint32_t column, uint32_t row, uint16_t flags, bool set, uint32_t brush);
    bool ConvertPositionToTileLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                       uint32_t* row) const;
    bool ConvertPositionToTilePosition(double x, double y, double viewX, double viewY, double scale, double* tileX,
                                       double* tileY) const;
    void DrawTypeLayer(uint16_t mode, double left, double right, double bottom, double top) const;
    void DrawTypeLayerTile(uint16_t mode, uint32_t column, uint32_t row, double viewX, double viewY) const;

    // Editing (TypeLayerEditing.cpp): cell ranges, moves and copies and the
    // overlays for a map editor. A cell range is signed and may reach past
    // the grid. The mode arguments of the overlays are not read.
    using CellRange = EditingShape::CellRange;
    // Rebuilds the areas (the whole layer).
    void ProcessBackgroundTile(uint32_t column, uint32_t row);
    bool FillRectangularArea(uint16_t flags, const CellRange& range);
    bool MoveOrCopyRectangularArea(bool move, const CellRange& source, const CellRange& destination);
    bool ConvertRectangleToTileLocations(double x1, double y1, double x2, double y2, double moveX, double moveY,
                                         CellRange* source, CellRange* destination, double* snappedMoveX,
                                         double* snappedMoveY) const;
    void DrawTypeLayerTileEdges(uint16_t mode, double left, double right, double bottom, double top) const;
    void DrawTypeLayerTileNodes(uint16_t mode, double left, double right, double bottom, double top,
                                double unused) const;
    bool DrawHighlightedTile(uint16_t mode, uint32_t column, uint32_t row, double viewX, double viewY, double scale,
                             uint32_t brush) const;
    bool DrawHighlightedTile(uint16_t mode, double x, double y, double viewX, double viewY, uint32_t* column,
                             uint32_t* row, double scale) const;
    bool DrawTypeLayerGrid(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawTypeLayerGrid(double x, double y, double viewX, double viewY, uint32_t* column, uint32_t* row,
                           double scale) const;
    void DrawRectangleTile(uint32_t column, uint32_t row, double viewX, double viewY, double scale) const;
    bool DrawRectangleOfTiles(const CellRange& range, double viewX, double viewY, double scale) const;

    // The area an area bit selects, or null for any other value.
    const TypeLayerArea* AreaOf(uint16_t areaBit) const;

    uint32_t initialized = 0;
    uint32_t columns = 0;
    uint32_t rows = 0;
    std::unique_ptr<uint16_t[]> cells;
    TypeLayerArea playerArea;
    TypeLayerArea enemyArea;
    TypeLayerArea airBossArea;
    TypeLayerArea snakeBossArea;
    TypeLayerArea groundBossArea;
    double cellWidth = 0, cellHeight = 0;
    double halfWidth = 0, halfHeight = 0;

private:
    void Release();
};
