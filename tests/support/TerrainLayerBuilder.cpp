/*
 * Gathers cells, flag words and overrides through chained calls, and Build turns them into the
 * bytes of one layer record. A type layer holds a flag word for each cell of its grid; the
 * background and tile kinds hold just the cells added, some with a colour behind them. Build
 * changes nothing in the builder, so it can run again after more calls. Patches and then the trim
 * come last, on the finished bytes.
 */
#include "TerrainLayerBuilder.h"

#include <algorithm>
#include <cstring>

TerrainLayerBuilder::TerrainLayerBuilder(Kind kind, int byteOrder, uint32_t columns, uint32_t rows, uint32_t width,
                                         uint32_t height)
    : kind(kind), byteOrder(byteOrder), columns(columns), rows(rows), width(width), height(height)
{
    if (kind == Kind::kTypes)
        flags.assign(static_cast<size_t>(columns) * rows, 0);
}

TerrainLayerBuilder TerrainLayerBuilder::Background(int byteOrder, uint32_t h, uint32_t v, uint32_t triangleWidth,
                                                    uint32_t triangleHeight)
{
    return TerrainLayerBuilder(Kind::kBackground, byteOrder, h, v, triangleWidth, triangleHeight);
}

TerrainLayerBuilder TerrainLayerBuilder::Tiles(int byteOrder, uint32_t columns, uint32_t rows, uint32_t tileWidth,
                                               uint32_t tileHeight)
{
    return TerrainLayerBuilder(Kind::kTiles, byteOrder, columns, rows, tileWidth, tileHeight);
}

TerrainLayerBuilder TerrainLayerBuilder::Types(int byteOrder, uint32_t columns, uint32_t rows, uint32_t cellWidth,
                                               uint32_t cellHeight)
{
    return TerrainLayerBuilder(Kind::kTypes, byteOrder, columns, rows, cellWidth, cellHeight);
}

TerrainLayerBuilder& TerrainLayerBuilder::Cell(uint16_t sprite, uint16_t column, uint16_t row, int8_t xOffset,
                                               int8_t yOffset)
{
    // An empty optional marks the short form, so a colour whose parts are all zero still gets
    // written when one is given.
    cells.push_back(StoredCell{sprite, column, row, xOffset, yOffset, std::nullopt});
    return *this;
}

TerrainLayerBuilder& TerrainLayerBuilder::Cell(uint16_t sprite, uint16_t column, uint16_t row, int8_t xOffset,
                                               int8_t yOffset, TerrainLayerRecord::CellColor color)
{
    cells.push_back(StoredCell{sprite, column, row, xOffset, yOffset, color});
    return *this;
}

TerrainLayerBuilder& TerrainLayerBuilder::Flags(uint32_t column, uint32_t row, uint16_t value)
{
    // Cells outside the grid are ignored; without the column test, a column past the end would
    // land in the next row. In a grid 4 columns wide, column 1 of row 2 is index 2 * 4 + 1 = 9.
    if (column < columns && row < rows)
        flags[static_cast<size_t>(row) * columns + column] = value;
    return *this;
}

TerrainLayerBuilder& TerrainLayerBuilder::Count(uint32_t value)
{
    count = value;
    return *this;
}

TerrainLayerBuilder& TerrainLayerBuilder::PatchWord(size_t offset, uint32_t value)
{
    patches.emplace_back(offset, value);
    return *this;
}

TerrainLayerBuilder& TerrainLayerBuilder::Trim(size_t bytes)
{
    // A later call replaces the amount, while PatchWord calls add up.
    trim = bytes;
    return *this;
}

bool TerrainLayerBuilder::Swapping() const
{
    return byteOrder != ResourceLayout::HostByteOrder();
}

std::vector<uint8_t> TerrainLayerBuilder::Build() const
{
    namespace Record = TerrainLayerRecord;
    std::vector<uint8_t> data;
    const bool swap = Swapping();
    if (kind == Kind::kTypes)
    {
        Record::TypeHeader header = Record::MakeTypeHeader(columns, rows, width, height);
        // Changes the header alone: the cell array keeps its size, so the two can disagree.
        // Count(0) counts as an override too.
        if (count)
            header.cellCount = *count;
        data.resize(sizeof(header) + flags.size() * sizeof(Record::TypeCell));
        RecordLayout::Write(header, Record::kTypeHeaderFields, swap, data.data());
        for (size_t i = 0; i < flags.size(); ++i)
            RecordLayout::Write(Record::TypeCell{flags[i]}, Record::kTypeCellFields, swap,
                                data.data() + sizeof(header) + i * sizeof(Record::TypeCell));
    }
    else
    {
        const Record::GridFormat& format = kind == Kind::kBackground ? Record::kBackgroundFormat : Record::kTileFormat;
        Record::GridHeader header = Record::MakeGridHeader(format, columns, rows, width, height);
        header.recordCount = count ? *count : static_cast<uint32_t>(cells.size());
        // The first pass sums the length and widens the header's bounds, since the header is
        // written ahead of the cells.
        size_t length = sizeof(header);
        for (const StoredCell& cell : cells)
        {
            // The bounds start at MakeGridHeader's values and can only widen: cells in columns 3
            // and 7 leave firstColumn at 3 or less and lastColumn at 7 or more.
            header.firstColumn = std::min<uint32_t>(header.firstColumn, cell.column);
            header.lastColumn = std::max<uint32_t>(header.lastColumn, cell.column);
            header.firstRow = std::min<uint32_t>(header.firstRow, cell.row);
            header.lastRow = std::max<uint32_t>(header.lastRow, cell.row);
            length += Record::CellRecordSize(cell.color.has_value());
        }
        data.resize(length);
        RecordLayout::Write(header, Record::kGridHeaderFields, swap, data.data());
        size_t position = sizeof(header);
        for (const StoredCell& cell : cells)
        {
            Record::CellRecord record{};
            // The colour flag shares the 16-bit word with the sprite number and announces the
            // colour written right after this record.
            record.reference = static_cast<uint16_t>(cell.sprite | (cell.color ? Record::kColorFollows : 0));
            record.column = cell.column;
            record.row = cell.row;
            record.xOffset = cell.xOffset;
            record.yOffset = cell.yOffset;
            RecordLayout::Write(record, Record::kCellRecordFields, swap, data.data() + position);
            position += sizeof(record);
            if (cell.color)
            {
                RecordLayout::Write(*cell.color, Record::kCellColorFields, swap, data.data() + position);
                position += sizeof(Record::CellColor);
            }
        }
    }
    // Patches go in call order, so the later one wins where two overlap, and offsets count from
    // the start of the untrimmed record. A word that does not fit whole is skipped: with 40 bytes,
    // offset 36 is written and 37 is not.
    for (const auto& [offset, value] : patches)
        if (offset + 4 <= data.size())
        {
            const uint32_t stored = swap ? __builtin_bswap32(value) : value;
            // Copied bytewise because the offset need not be a multiple of 4.
            std::memcpy(data.data() + offset, &stored, 4);
        }
    // Capped at the buffer's size: trimming 100 bytes from 40 gives an empty vector, not a wrapped
    // length.
    data.resize(data.size() - std::min(trim, data.size()));
    return data;
}
