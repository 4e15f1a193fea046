// Builds 'LYRB', 'LYRT' and 'LYRW' layer records in a chosen byte order
// through the engine's own layouts (TerrainLayerRecord), valid or
// deliberately broken. Free of any test framework, so the data builder can
// use it as well.
//
// Cell records are written in the order they are added; a record that a
// writer would make comes out byte for byte like the writer's when the cells
// are added rows outer, columns inner, as the writer visits them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "TerrainLayerRecord.h"

class TerrainLayerBuilder
{
public:
    // A background mesh of h x v nodes, or a tile layer, or a type layer.
    static TerrainLayerBuilder Background(int byteOrder, uint32_t h, uint32_t v, uint32_t triangleWidth,
                                          uint32_t triangleHeight);
    static TerrainLayerBuilder Tiles(int byteOrder, uint32_t columns, uint32_t rows, uint32_t tileWidth,
                                     uint32_t tileHeight);
    static TerrainLayerBuilder Types(int byteOrder, uint32_t columns, uint32_t rows, uint32_t cellWidth,
                                     uint32_t cellHeight);

    // A node or tile record: a sprite number (0x7FFF for none), the cell and
    // the offsets as stored; the colour form when a colour is given.
    TerrainLayerBuilder& Cell(uint16_t sprite, uint16_t column, uint16_t row, int8_t xOffset = 0,
                              int8_t yOffset = 0);
    TerrainLayerBuilder& Cell(uint16_t sprite, uint16_t column, uint16_t row, int8_t xOffset, int8_t yOffset,
                              TerrainLayerRecord::CellColor color);
    // A type layer cell's flag word.
    TerrainLayerBuilder& Flags(uint32_t column, uint32_t row, uint16_t flags);
    // Stores another record or cell count than the cells added.
    TerrainLayerBuilder& Count(uint32_t count);
    // Overwrites a 32-bit word after everything is written (byte order applied).
    TerrainLayerBuilder& PatchWord(size_t offset, uint32_t value);
    // Drops bytes from the end of the built record.
    TerrainLayerBuilder& Trim(size_t bytes);

    std::vector<uint8_t> Build() const;

private:
    enum class Kind { kBackground, kTiles, kTypes };
    struct StoredCell
    {
        uint16_t sprite;
        uint16_t column, row;
        int8_t xOffset, yOffset;
        std::optional<TerrainLayerRecord::CellColor> color;
    };

    TerrainLayerBuilder(Kind kind, int byteOrder, uint32_t columns, uint32_t rows, uint32_t width, uint32_t height);
    bool Swapping() const;

    Kind kind;
    int byteOrder;
    uint32_t columns, rows, width, height;
    std::vector<StoredCell> cells;
    std::vector<uint16_t> flags;
    std::optional<uint32_t> count;
    std::vector<std::pair<size_t, uint32_t>> patches;
    size_t trim = 0;
};
