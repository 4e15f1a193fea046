/*
 * Keeps a grid of flag words for a map, loads and stores it as a resource, and answers questions
 * about water, random placement and editor brushes. The setup methods allocate the grid and the
 * area lists and then set `initialized`, without which lookups, edits and storing are refused.
 * Cell (column, row) lies at row * columns + column. The area lists are derived from the cells, so
 * whatever writes a cell must run ProcessTypeLayer before the next random placement.
 */
#include "TypeLayer.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

#include "Logger.h"
#include "RandomNumber.h"
#include "TerrainGeometry.h"
#include "TerrainLayerRecord.h"

namespace {

// The areas in the order processing fills them, with the bit that marks the
// cells outside each.
struct AreaSlot
{
    // A pointer to member rather than to an object, so one constant table serves every layer
    // through this->*.
    TypeLayer::TypeLayerArea TypeLayer::*area;
    uint16_t bit;
};
// Every loop over the areas walks this table, and bitSeen in ProcessTypeLayer is indexed by
// position in it. An area without an entry here would be neither allocated nor filled nor found by
// AreaOf.
constexpr AreaSlot kAreas[] = {
    {&TypeLayer::playerArea, TypeLayer::kOutsidePlayerArea},
    {&TypeLayer::enemyArea, TypeLayer::kOutsideEnemyArea},
    {&TypeLayer::airBossArea, TypeLayer::kOutsideAirBossArea},
    {&TypeLayer::snakeBossArea, TypeLayer::kOutsideSnakeBossArea},
    {&TypeLayer::groundBossArea, TypeLayer::kOutsideGroundBossArea},
};

} // namespace

TypeLayer::TypeLayer() = default;

TypeLayer::~TypeLayer()
{
    initialized = 0;
}

// Leaves `initialized`, `columns` and `rows` as they are, so a caller must clear `initialized`
// itself. Zeroing columnCount matters because the placement code tests it before it reads the
// lists.
void TypeLayer::Release()
{
    cells.reset();
    for (const AreaSlot& slot : kAreas)
    {
        TypeLayerArea& area = this->*slot.area;
        area.columnCount = 0;
        area.columnList.reset();
        area.rowsPerColumn.reset();
        area.rowLists.reset();
    }
}

// Both argument checks come before Release, so refused arguments leave an existing layer
// untouched. A failed allocation comes after it and leaves the layer empty and not initialized.
bool TypeLayer::InitializeLayer(uint32_t columnCount, uint32_t rowCount, uint32_t width, uint32_t height)
{
    TRACE_FUNCTION();
    if (!TerrainLayerRecord::CheckGridCounts(columnCount, rowCount, 1, kMaximumCells, "tiles"))
    {
        TRACE_FAILURE();
        return false;
    }
    // Positions are divided by the cell size.
    if (width == 0 || height == 0)
    {
        LOG_FORMAT("A cell size of %u x %u is refused: neither side may be 0.", width, height);
        TRACE_FAILURE();
        return false;
    }
    Release();
    initialized = 0;
    columns = columnCount;
    rows = rowCount;
    const uint32_t count = columns * rows;
    // The trailing parentheses zero the array: a new layer has no water and no area. With nothrow
    // a failure gives null, which the test below relies on.
    cells.reset(new (std::nothrow) uint16_t[count]());
    if (!cells)
    {
        LOG_FORMAT("Could not allocate memory for %d nodes.", static_cast<int>(count));
        TRACE_FAILURE();
        return false;
    }
    for (const AreaSlot& slot : kAreas)
    {
        TypeLayerArea& area = this->*slot.area;
        // Sized for the worst case, in which every cell belongs to the area: a grid of 10 columns
        // and 8 rows gets 10, 10 and 80 entries. Processing can then refill the lists without
        // allocating.
        area.columnList.reset(new (std::nothrow) uint32_t[columns]());
        area.rowsPerColumn.reset(new (std::nothrow) uint32_t[columns]());
        area.rowLists.reset(new (std::nothrow) uint32_t[count]());
        if (!area.columnList || !area.rowsPerColumn || !area.rowLists)
        {
            LOG_FORMAT("Could not allocate memory for %d nodes.", static_cast<int>(count));
            Release();
            TRACE_FAILURE();
            return false;
        }
    }
    cellWidth = width;
    cellHeight = height;
    halfWidth = cellWidth / 2.0;
    halfHeight = cellHeight / 2.0;
    // Set only once every array exists, and before the call below, which returns early on a layer
    // that is not initialized.
    initialized = 1;
    ProcessTypeLayer(0, 0, 0, 0);
    return true;
}

// Unlike InitializeLayer with refused arguments, this drops the old layer as soon as the resource
// passes its check. A header that cannot be read or used therefore leaves no layer at all.
bool TypeLayer::InitializeLayerFromResource(const MResource* resource)
{
    TRACE_FUNCTION();
    if (!TerrainLayerRecord::CheckResource(resource))
    {
        TRACE_FAILURE();
        return false;
    }
    if (initialized)
    {
        Release();
        initialized = 0;
    }
    const uint8_t* data = resource->GetResourceDataPointer();
    TerrainLayerRecord::TypeHeader header;
    bool swap = false;
    if (!TerrainLayerRecord::ReadTypeHeader(data, resource->GetResourceLength(), header, swap) ||
        !InitializeLayer(header.columns, header.rows, header.cellWidth, header.cellHeight))
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    // Words beyond the grid are read over, not stored.
    const uint32_t stored = std::min(header.cellCount, columns * rows);
    // `stored` bounds the writes to the grid when the header counts too many words. With too few,
    // the remaining cells keep the 0 from the allocation: 80 words for a 10 x 10 grid leave the
    // last 20 without flags.
    const uint8_t* word = data + sizeof(TerrainLayerRecord::TypeHeader);
    for (uint32_t i = 0; i < stored; ++i, word += sizeof(TerrainLayerRecord::TypeCell))
    {
        TerrainLayerRecord::TypeCell cell;
        RecordLayout::Read(word, sizeof(cell), TerrainLayerRecord::TypeCellLayout::kFields, swap, cell);
        cells[i] = cell.flags;
    }
    // InitializeLayer built the lists from cells that were still all 0, so they have to be built
    // again from the flags just read.
    ProcessTypeLayer(0, 0, 0, 0);
    return true;
}

MResource* TypeLayer::GetTypeLayerResource(uint32_t resourceID, const char* description) const
{
    return GetTypeLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

// Builds the whole record, header first and then the cells row by row, in a temporary buffer that
// is freed on return. Null means the layer was not ready, memory ran out or the resource could not
// be made.
MResource* TypeLayer::GetTypeLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    TRACE_FUNCTION();
    if (!TerrainLayerRecord::ReadyToStore(initialized, cells != nullptr, "type"))
    {
        TRACE_FAILURE();
        return nullptr;
    }
    const bool swap = byteOrder != ResourceLayout::HostByteOrder();
    const uint32_t count = columns * rows;
    const uint32_t length = sizeof(TerrainLayerRecord::TypeHeader) + count * sizeof(TerrainLayerRecord::TypeCell);
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[length]);
    if (!data)
    {
        LOG_FORMAT("Could not allocate memory for %u bytes.", length);
        TRACE_FAILURE();
        return nullptr;
    }
    const TerrainLayerRecord::TypeHeader header =
        TerrainLayerRecord::MakeTypeHeader(columns, rows, cellWidth, cellHeight);
    RecordLayout::Write(header, TerrainLayerRecord::TypeHeaderLayout::kFields, swap, data.get());
    uint8_t* word = data.get() + sizeof(header);
    for (uint32_t i = 0; i < count; ++i, word += sizeof(TerrainLayerRecord::TypeCell))
        RecordLayout::Write(TerrainLayerRecord::TypeCell{cells[i]}, TerrainLayerRecord::TypeCellLayout::kFields, swap, word);
    MResource* resource = TerrainLayerRecord::MakeResource(TerrainLayerRecord::kTypeLayerType, resourceID,
                                                           description, data.get(), length);
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

// Rebuilds from scratch because a single cell can define an area or end it for the whole map. Rows
// and columns are visited in rising order, so the lists come out sorted.
void TypeLayer::ProcessTypeLayer(uint32_t, uint32_t, uint32_t, uint32_t)
{
    TRACE_FUNCTION();
    if (!initialized)
    {
        LOG_MESSAGE("The type layer has not been initialized.");
        TRACE_FAILURE();
        return;
    }
    bool bitSeen[std::size(kAreas)] = {};
    for (const AreaSlot& slot : kAreas)
    {
        TypeLayerArea& area = this->*slot.area;
        area.columnCount = 0;
        // These counts double as the write position in rowLists, so they must start from 0 on each
        // pass.
        std::fill_n(area.rowsPerColumn.get(), columns, 0u);
        std::fill_n(area.rowLists.get(), columns * rows, 0u);
    }
    for (uint32_t column = 0; column < columns; ++column)
    {
        for (uint32_t row = 0; row < rows; ++row)
        {
            const uint16_t flags = cells[row * columns + column];
            for (size_t a = 0; a < std::size(kAreas); ++a)
            {
                TypeLayerArea& area = this->*kAreas[a].area;
                if ((flags & kAreas[a].bit) != 0)
                {
                    bitSeen[a] = true;
                    continue;
                }
                // The k-th row listed for a column lies at k * columns + column. With 4 columns,
                // if rows 0 and 2 of column 2 are in the area, rowLists[2] is 0, rowLists[6] is 2
                // and rowsPerColumn[2] is 2.
                area.rowLists[area.rowsPerColumn[column] * columns + column] = row;
                ++area.rowsPerColumn[column];
            }
        }
        // Only columns with at least one row are listed, so a random pick from columnList always
        // leads to a cell.
        for (const AreaSlot& slot : kAreas)
        {
            TypeLayerArea& area = this->*slot.area;
            if (area.rowsPerColumn[column] > 0)
                area.columnList[area.columnCount++] = column;
        }
    }
    // An area whose bit no cell carries has had every column listed above. Setting its count to 0
    // is what makes it undefined for the placement code.
    for (size_t a = 0; a < std::size(kAreas); ++a)
        if (!bitSeen[a])
            (this->*kAreas[a].area).columnCount = 0;
}

// The match is exact: a combination such as 6, player and enemy together, gives null, as does
// kWater.
const TypeLayer::TypeLayerArea* TypeLayer::AreaOf(uint16_t areaBit) const
{
    for (const AreaSlot& slot : kAreas)
        if (slot.bit == areaBit)
            return &(this->*slot.area);
    return nullptr;
}

// Draws a column, then a row listed for it, then the offsets in x and y, in that order; changing
// the order changes the results for a given generator state. The column comes first, so cells are
// not equally likely: with one column of 1 cell and one of 10, even draws give the lone cell 1/2
// and each of the others 1/20.
bool TypeLayer::GetRandomAvailableTypeArea(RandomGenerator& random, uint16_t areaBit, double* x, double* y) const
{
    TRACE_FUNCTION();
    // Each case that goes on past the switch sets `missing`, while `found` stays null where
    // success has no message of its own. `detailed` decides whether the chosen indices are logged.
    const char* missing = nullptr;
    const char* found = nullptr;
    bool detailed = true;
    switch (areaBit)
    {
    case kOutsideAirBossArea:
        missing = "Could not find an air boss area defined.";
        detailed = false;
        break;
    case kOutsideSnakeBossArea:
        missing = "Could not find a snake boss area defined.";
        detailed = false;
        break;
    case kOutsideGroundBossArea:
        missing = "Could not find a ground boss area defined.";
        found = "Ground boss area found.";
        break;
    case kOutsideEnemyArea:
        missing = "Could not find an enemy area defined.";
        found = "Enemy area found.";
        break;
    case kOutsidePlayerArea:
        missing = "Could not find a player area defined.";
        break;
    default:
        // Water and the meaningless bits name no area: the caller places
        // by its own rule, as for an area the map does not define.
        LOG_FORMAT("The type bit %u names no placement area.", static_cast<unsigned>(areaBit));
        TRACE_FAILURE();
        return false;
    }
    // A count of 0 covers both an area that is not defined and one whose bit is set on every cell,
    // leaving nowhere to place.
    const TypeLayerArea* area = AreaOf(areaBit);
    if (!initialized || area == nullptr || area->columnCount == 0)
    {
        LOG_MESSAGE(missing);
        TRACE_FAILURE();
        return false;
    }
    // The index stays inside the list as long as Unit() stays below 1. With 5 columns a draw of
    // 0.5 gives index 2.
    const auto columnIndex = static_cast<uint32_t>(area->columnCount * random.Unit());
    const uint32_t column = area->columnList[columnIndex];
    const auto rowIndex = static_cast<uint32_t>(area->rowsPerColumn[column] * random.Unit());
    const uint32_t row = area->rowLists[rowIndex * columns + column];
    if (found != nullptr)
        LOG_MESSAGE(found);
    if (detailed)
    {
        LOG_FORMAT("  Column array index = %d", static_cast<int>(columnIndex));
        LOG_FORMAT("  Tile column found  = %d", static_cast<int>(column));
        LOG_FORMAT("  Row array index    = %d", static_cast<int>(rowIndex));
        LOG_FORMAT("  Tile row found     = %d", static_cast<int>(row));
    }
    // Stays a quarter of a cell away from each edge: column 3 with a width of 64 gives x from 208
    // to 240. Both offsets are drawn even if x or y is null, so the generator advances equally.
    const double pointX = cellWidth * (column + 0.25 + 0.5 * random.Unit());
    const double pointY = cellHeight * (row + 0.25 + 0.5 * random.Unit());
    if (x != nullptr)
        *x = std::clamp(pointX, 0.0, columns * cellWidth);
    if (y != nullptr)
        *y = std::clamp(pointY, 0.0, rows * cellHeight);
    return true;
}

// Takes map coordinates with no view offset. A position without a cell counts as not water.
bool TypeLayer::IsWaterLocation(double x, double y) const
{
    uint32_t column, row;
    if (!initialized || !cells || !TerrainGeometry::TruncatedIndex(x / cellWidth, columns, &column) ||
        !TerrainGeometry::TruncatedIndex(y / cellHeight, rows, &row))
        return false;
    return (cells[row * columns + column] & kWater) != 0;
}

// The 0 for a cell off the grid is the same as for a cell without flags, so a caller who must tell
// them apart has to check the range first.
uint16_t TypeLayer::GetTileProperties(uint32_t column, uint32_t row) const
{
    if (!initialized || !cells || column >= columns || row >= rows)
        return 0;
    return cells[row * columns + column];
}

void TypeLayer::GetBrushTileLimits(uint32_t column, uint32_t row, uint32_t* firstColumn, uint32_t* lastColumn,
                                   uint32_t* firstRow, uint32_t* lastRow, uint32_t brush) const
{
    // Signed 64-bit arithmetic: a brush of 0 or a huge one must not wrap.
    const auto limits = [brush](uint32_t at, uint32_t count, uint32_t* first, uint32_t* last) {
        // A brush of n spans 2n - 1 cells centred on `at`: at 5, brush 1 gives 5 to 6 and brush 2
        // gives 4 to 7, the end excluded. Near the border it is cut: at 1, brush 3 gives 0 to 4. A
        // brush of 0 puts the start past the end, so loops over it do nothing.
        int64_t low = int64_t(at) - int64_t(brush) + 1;
        int64_t high = int64_t(at) + int64_t(brush);
        low = low < 0 ? 0 : (count > 0 && low > int64_t(count)) ? int64_t(count) - 1 : low;
        high = high < 0 ? 0 : high >= int64_t(count) ? int64_t(count) : high;
        if (first != nullptr)
            *first = static_cast<uint32_t>(low);
        if (last != nullptr)
            *last = static_cast<uint32_t>(high);
    };
    limits(column, columns, firstColumn, lastColumn);
    limits(row, rows, firstRow, lastRow);
}

bool TypeLayer::SetTileProperties(uint32_t column, uint32_t row, uint16_t flags, bool set, uint32_t brush)
{
    if (!initialized || !cells || column >= columns || row >= rows)
        return false;
    uint32_t firstColumn, lastColumn, firstRow, lastRow;
    GetBrushTileLimits(column, row, &firstColumn, &lastColumn, &firstRow, &lastRow, brush);
    for (uint32_t r = firstRow; r < lastRow; r++)
        for (uint32_t c = firstColumn; c < lastColumn; c++)
        {
            uint16_t& cell = cells[r * columns + c];
            // With flags 6, setting turns 1 into 7. Clearing turns 7 into 1 but leaves 3 alone,
            // because it holds only one of the two bits.
            if (set)
                cell = static_cast<uint16_t>(cell | flags);
            else if ((cell & flags) == flags)
                cell = static_cast<uint16_t>(cell & ~flags);
        }
    ProcessTypeLayer(0, 0, 0, 0);
    return true;
}

// The position is relative to the view, whose origin is added to get map coordinates: x 100 in a
// view at 50 with cells 64 wide is 150, in column 2. Both outputs are written only after both
// indices are found.
bool TypeLayer::ConvertPositionToTileLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                              uint32_t* row) const
{
    uint32_t c, r;
    if (!initialized || !TerrainGeometry::TruncatedIndex((x + viewX) / cellWidth, columns, &c) ||
        !TerrainGeometry::TruncatedIndex((y + viewY) / cellHeight, rows, &r))
        return false;
    if (column != nullptr)
        *column = c;
    if (row != nullptr)
        *row = r;
    return true;
}

// Gives the left and bottom edges of the cell under the position, again relative to the view.
// Column 2 of width 64 in a view at 50 gives 78.
bool TypeLayer::ConvertPositionToTilePosition(double x, double y, double viewX, double viewY, double,
                                              double* tileX, double* tileY) const
{
    uint32_t column, row;
    if (!ConvertPositionToTileLocation(x, y, viewX, viewY, &column, &row))
        return false;
    if (tileX != nullptr)
        *tileX = column * cellWidth - viewX;
    if (tileY != nullptr)
        *tileY = row * cellHeight - viewY;
    return true;
}

void TypeLayer::DrawTypeLayer(uint16_t mode, double left, double right, double bottom, double top) const
{
    if (!initialized || !cells)
        return;
    using TerrainGeometry::ClampedTruncation;
    // Both ends are inclusive, hence the <= in the loops below.
    int64_t firstColumn, lastColumn, firstRow, lastRow;
    if (!TerrainGeometry::VisibleRange(ClampedTruncation(left / cellWidth), ClampedTruncation(right / cellWidth) + 1,
                                       columns, &firstColumn, &lastColumn) ||
        !TerrainGeometry::VisibleRange(ClampedTruncation(bottom / cellHeight),
                                       ClampedTruncation(top / cellHeight) + 1, rows, &firstRow, &lastRow))
        return;
    // Texturing is off so that the quads show their plain colours, and is switched on again at the
    // end. Blending and the texture environment stay as set here.
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (int64_t row = firstRow; row <= lastRow; ++row)
        for (int64_t column = firstColumn; column <= lastColumn; ++column)
            DrawTypeLayerTile(mode, static_cast<uint32_t>(column), static_cast<uint32_t>(row), left, bottom);
    glEnable(GL_TEXTURE_2D);
}

// Reads the cell without any check, so the layer must be initialized and the cell on the grid, as
// DrawTypeLayer ensures.
void TypeLayer::DrawTypeLayerTile(uint16_t mode, uint32_t column, uint32_t row, double viewX, double viewY) const
{
    const uint16_t flags = cells[row * columns + column];
    // `mode` is compared whole, so a combination of bits falls to the default and is red
    // everywhere. In an area mode green means inside; a map where no cell carries the bit is all
    // green although that area is not defined.
    switch (mode)
    {
    case 0:
        glColor4d(0.5, 0.5, 0.5, 0.5);
        break;
    case kWater:
        if ((flags & kWater) != 0)
            glColor4d(0.2, 0.6, 1.0, 0.5);
        else
            glColor4d(0.6, 0.4, 0.2, 0.5);
        break;
    case kOutsidePlayerArea:
    case kOutsideEnemyArea:
    case kOutsideGroundBossArea:
    case kOutsideAirBossArea:
    case kOutsideSnakeBossArea:
        if ((flags & mode) != 0)
            glColor4d(1.0, 0.0, 0.0, 0.5);
        else
            glColor4d(0.0, 1.0, 0.0, 0.5);
        break;
    default:
        glColor4d(1.0, 0.0, 0.0, 0.5);
        break;
    }
    // Each side is drawn in by 1 unit, leaving a gap of 2 between neighbours that shows the grid.
    // Column 2 of width 64 in a view at 100 runs from 29 to 91.
    const double left = column * cellWidth + 1.0 - viewX;
    const double right = (column + 1) * cellWidth - 1.0 - viewX;
    const double bottom = row * cellHeight + 1.0 - viewY;
    const double top = (row + 1) * cellHeight - 1.0 - viewY;
    glBegin(GL_QUADS);
    glVertex2d(left, bottom);
    glVertex2d(right, bottom);
    glVertex2d(right, top);
    glVertex2d(left, top);
    glEnd();
}
