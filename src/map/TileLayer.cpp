/*
 * Keeps a map's grid of textured tiles, loads and stores it as a resource, and draws the part in
 * view. InitializeLayer makes the grid, cells are filled from a resource or by SetTileProperties,
 * and ProcessTileLayer then turns each sprite ID into a texture and each offset into a position.
 * Drawing reads only those derived values, so it must come after processing. Tiles lie row by row
 * in one array, at row * columns + column.
 */
#include "TileLayer.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

#include "Logger.h"
#include "PlatformClock.h"
#include "QuadRuns.h"
#include "RandomNumber.h"
#include "SpriteManager.h"
#include "TerrainGeometry.h"
#include "TerrainLayerRecord.h"

namespace {

// Only reports the failure; the tile concerned simply stays without a texture.
void LogLookupFailure(const char* what, uint32_t column, uint32_t row, uint32_t index)
{
    LOG_MESSAGE(what);
    LOG_FORMAT("  Failure at column %d", static_cast<int>(column));
    LOG_FORMAT("  Failure at row    %d", static_cast<int>(row));
    LOG_FORMAT("  Failure at index  %d", static_cast<int>(index));
}

} // namespace

TileLayer::TileLayer() = default;

TileLayer::~TileLayer()
{
    initialized = 0;
}

// The checks come before any member is changed, so a refused call leaves an existing layer as it
// was.
bool TileLayer::InitializeLayer(uint32_t columnCount, uint32_t rowCount, uint32_t width, uint32_t height,
                                uint32_t base)
{
    TRACE_FUNCTION();
    SpriteManager* sprites = SpriteManager::spriteManager;
    if (sprites == nullptr)
    {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    if (!TerrainLayerRecord::CheckGridCounts(columnCount, rowCount, kMinimumTiles, kMaximumTiles, "tiles"))
    {
        TRACE_FAILURE();
        return false;
    }
    // Positions are divided by the tile size.
    if (width == 0 || height == 0)
    {
        LOG_FORMAT("A tile size of %u x %u is refused: neither side may be 0.", width, height);
        TRACE_FAILURE();
        return false;
    }

    // From here the old grid is gone. The flag stays 0 until the new one is complete, so a failed
    // allocation leaves a layer that the drawing and lookup methods turn away.
    tiles.reset();
    spriteManager = sprites;
    spriteBase = base;
    initialized = 0;
    columns = columnCount;
    rows = rowCount;
    const uint32_t count = columns * rows;
    // The nothrow form returns null on failure instead of throwing, which the test below relies
    // on.
    tiles.reset(new (std::nothrow) TileLayerTile[count]);
    if (!tiles)
    {
        LOG_FORMAT("Could not allocate memory for %d nodes.", static_cast<int>(count));
        LOG_FORMAT("Total space requested is %d bytes.", static_cast<int>(count * sizeof(TileLayerTile)));
        TRACE_FAILURE();
        return false;
    }
    tileWidth = width;
    tileHeight = height;
    halfWidth = tileWidth / 2.0;
    halfHeight = tileHeight / 2.0;
    // Offsets count in eighths of a tile: with a width of 64 the unit is 8, and an offset of 4
    // moves a tile by 32, half its width.
    offsetUnitX = tileWidth / 8.0;
    offsetUnitY = tileHeight / 8.0;
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t column = 0; column < columns; ++column)
        {
            TileLayerTile& tile = tiles[row * columns + column];
            tile = TileLayerTile{};
            // Positions are tile centres: column 2 at width 64 gives 2.5 * 64 = 160.
            tile.gridX = tile.x = static_cast<float>((column + 0.5) * tileWidth);
            tile.gridY = tile.y = static_cast<float>((row + 0.5) * tileHeight);
        }
    random.Draws().Seed(platform::TickCount());
    // The draw's buffers are made with the layer, so a draw writes nothing
    // of the layer and allocates nothing.
    if (!drawRuns)
        drawRuns = std::make_unique<OrderedQuadRuns>(kDrawBatchTiles, nullptr);
    // Both buffers are kept when the layer is set up again, since their size depends on the batch
    // and not on the grid.
    if (!groupedTiles)
        groupedTiles = std::make_unique<CommutingQuadBatch>(kDrawBatchTiles);
    // Must be set before the next call, which refuses to work on a layer that is not initialized.
    initialized = 1;
    ProcessTileLayer(0, 0, 0, 0);
    return true;
}

// Replaces the layer by a stored one. InitializeLayer makes a grid of the stored size, LoadCells
// fills it, and a second processing pass finds the textures.
bool TileLayer::InitializeLayerFromResource(const MResource* resource, uint32_t base)
{
    TRACE_FUNCTION();
    if (!TerrainLayerRecord::CheckResource(resource))
    {
        TRACE_FAILURE();
        return false;
    }
    // The old grid is dropped before the header is read, so a bad header leaves no layer, while a
    // resource refused above leaves the old one in place.
    if (initialized)
    {
        tiles.reset();
        initialized = 0;
    }
    const uint8_t* data = resource->GetResourceDataPointer();
    TerrainLayerRecord::GridHeader header;
    bool swap = false;
    // The order matters: InitializeLayer takes its sizes from the header that the first call
    // fills.
    if (!TerrainLayerRecord::ReadGridHeader(data, resource->GetResourceLength(), TerrainLayerRecord::kTileFormat,
                                            header, swap) ||
        !InitializeLayer(header.columns, header.rows, header.cellWidth, header.cellHeight, base))
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    TerrainLayerRecord::LoadCells(data, header, swap, base, tiles.get(), columns, rows);
    // The pass inside InitializeLayer ran before the cells were loaded, so the sprites and offsets
    // just read still have to be resolved.
    ProcessTileLayer(0, 0, 0, 0);
    return true;
}

MResource* TileLayer::GetTileLayerResource(uint32_t resourceID, const char* description) const
{
    return GetTileLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

MResource* TileLayer::GetTileLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    TRACE_FUNCTION();
    if (!TerrainLayerRecord::ReadyToStore(initialized, tiles != nullptr, "tile"))
    {
        TRACE_FAILURE();
        return nullptr;
    }
    const uint32_t base = spriteBase;
    // Sprites are stored relative to the base, so an ID qualifies only from the base up to the
    // window's end. The lower bound is tested first because the unsigned difference would wrap
    // below it: with base 1000, ID 1005 gives 5, but 999 would give a huge number.
    const auto stored = [base](const TileLayerTile& tile) {
        return tile.resourceID != kNone && tile.resourceID >= base &&
               tile.resourceID - base <= TerrainLayerRecord::kSpriteWindow;
    };
    const auto reference = [base](const TileLayerTile& tile) { return static_cast<uint16_t>(tile.resourceID - base); };
    MResource* resource = TerrainLayerRecord::WriteGridLayer(
        TerrainLayerRecord::kTileFormat, resourceID, description, columns, rows, tileWidth, tileHeight, tiles.get(),
        stored, reference, byteOrder != ResourceLayout::HostByteOrder());
    if (resource == nullptr)
        TRACE_FAILURE();
    return resource;
}

// Refreshes the derived values of a block of tiles, both ends included. A last column or row of 0,
// or one beyond the grid, stands for the final one, so four zeros cover everything; with 20
// columns, a last column of 25 becomes 19.
void TileLayer::ProcessTileLayer(uint32_t firstColumn, uint32_t lastColumn, uint32_t firstRow, uint32_t lastRow)
{
    TRACE_FUNCTION();
    if (!initialized || spriteManager == nullptr)
    {
        LOG_MESSAGE("The tile layer has not been initialized.");
        TRACE_FAILURE();
        return;
    }
    if (lastColumn == 0 || lastColumn >= columns)
        lastColumn = columns - 1;
    if (lastRow == 0 || lastRow >= rows)
        lastRow = rows - 1;
    for (uint32_t row = firstRow; row <= lastRow; ++row)
        for (uint32_t column = firstColumn; column <= lastColumn; ++column)
        {
            const uint32_t index = row * columns + column;
            TileLayerTile& tile = tiles[index];
            // Cleared first, so that a failed lookup leaves the tile undrawn instead of showing
            // its former picture.
            tile.imageIndex = kNone;
            tile.textureName = kNone;
            if (tile.resourceID != kNone)
            {
                uint32_t image = kNone;
                uint32_t texture = kNone;
                // The lookup takes two steps, sprite ID to image index and image index to texture;
                // both results are stored only if both steps succeed.
                if (!spriteManager->GetSpriteImageIndex(tile.resourceID, &image))
                    LogLookupFailure("Image index lookup failure.", column, row, index);
                else if (!spriteManager->GetSpriteTextureID(image, &texture))
                    LogLookupFailure("Image texture ID lookup failure.", column, row, index);
                else
                {
                    tile.imageIndex = image;
                    tile.textureName = texture;
                }
            }
            // Computed from the fixed grid position, so repeated passes do not add up: centre 160,
            // unit 8 and offset -3 always give 136.
            tile.x = static_cast<float>(tile.gridX + tile.xOffset * offsetUnitX);
            tile.y = static_cast<float>(tile.gridY + tile.yOffset * offsetUnitY);
        }
}

// Finds the cells in view, decides whether their drawing order matters, then collects their quads
// in the matching buffer and draws them.
void TileLayer::DrawTileLayer(double left, double right, double bottom, double top, double marginX,
                              double marginY) const
{
    if (!initialized || !tiles || !drawRuns || !groupedTiles)
        return;
    using TerrainGeometry::ClampedTruncation;
    int64_t firstColumn, lastColumn, firstRow, lastRow;
    // The margins widen the view, for tiles moved out of their cells. At width 64, left 100, right
    // 740 and margin 64 the columns asked for are 36 / 64 = 0 to 804 / 64 + 1 = 13, before they
    // are fitted to the grid.
    if (!TerrainGeometry::VisibleRange(ClampedTruncation((left - marginX) / tileWidth),
                                       ClampedTruncation((right + marginX) / tileWidth) + 1, columns, &firstColumn,
                                       &lastColumn) ||
        !TerrainGeometry::VisibleRange(ClampedTruncation((bottom - marginY) / tileHeight),
                                       ClampedTruncation((top + marginY) / tileHeight) + 1, rows, &firstRow, &lastRow))
        return;
    TerrainGeometry::SetBlendedTextureState();
    // The texture coordinates of every tile's corners, in their order.
    static constexpr float kCorners[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    // Tiles that all lie in their own cells do not overlap (neighbours
    // share an edge, which the rasterizer gives to one of them), so the order
    // they are drawn in does not change the picture: then they go in one draw
    // per texture.
    bool inCells = true;
    for (int64_t row = firstRow; row <= lastRow && inCells; ++row)
        for (int64_t column = firstColumn; column <= lastColumn; ++column)
        {
            const TileLayerTile& tile = tiles[static_cast<size_t>(row) * columns + static_cast<size_t>(column)];
            // One moved tile with a texture settles it; tiles without one draw nothing and do not
            // count. Comparing floats exactly works because an offset of 0 yields the grid
            // position itself.
            if (tile.textureName != kNone && (tile.x != tile.gridX || tile.y != tile.gridY))
            {
                inCells = false;
                break;
            }
        }
    // Both are emptied, though only one is filled, because both are drawn at the end.
    drawRuns->Clear();
    groupedTiles->Clear();
    for (int64_t row = firstRow; row <= lastRow; ++row)
        for (int64_t column = firstColumn; column <= lastColumn; ++column)
        {
            const TileLayerTile& tile = tiles[static_cast<size_t>(row) * columns + static_cast<size_t>(column)];
            float positions[8];
            if (!TileQuad(tile, left, bottom, positions))
                continue;
            // The floats glColor4ub makes of the bytes.
            const float red = static_cast<float>(tile.red) / 255.0f, green = static_cast<float>(tile.green) / 255.0f;
            const float blue = static_cast<float>(tile.blue) / 255.0f, alpha = static_cast<float>(tile.alpha) / 255.0f;
            // Tiles that may overlap keep their order, row by row, so later ones cover earlier
            // ones.
            if (!inCells)
                drawRuns->Add(tile.textureName, 0, positions, kCorners, red, green, blue, alpha);
            else if (!groupedTiles->Add(tile.textureName, positions, kCorners, red, green, blue, alpha))
            {
                // Full: what it holds is drawn, in any order as the rest.
                groupedTiles->Draw();
                groupedTiles->Clear();
                // The refused tile was not taken, so it has to be added again to the emptied
                // batch.
                groupedTiles->Add(tile.textureName, positions, kCorners, red, green, blue, alpha);
            }
        }
    drawRuns->Draw();
    groupedTiles->Draw();
}

// Gives a tile's corners relative to the view, from top left by top right and bottom right to
// bottom left, the order of the texture coordinates. A 64 by 64 tile centred at 160, 160 in a view
// at 100, 100 spans 28 to 92 both ways. On false the positions are left unset.
bool TileLayer::TileQuad(const TileLayerTile& tile, double viewX, double viewY, float positions[8]) const
{
    // A tile without a texture (empty, or its sprite not loaded) shows nothing.
    if (tile.textureName == kNone)
        return false;
    const float left = static_cast<float>(tile.x - halfWidth - viewX);
    const float right = static_cast<float>(tile.x + halfWidth - viewX);
    const float bottom = static_cast<float>(tile.y - halfHeight - viewY);
    const float top = static_cast<float>(tile.y + halfHeight - viewY);
    const float corners[8] = {left, top, right, top, right, bottom, left, bottom};
    std::copy(corners, corners + 8, positions);
    return true;
}

// Draws a single tile at once. The column and row are used unchecked, so they must lie in an
// initialized grid, and the caller sets up texturing and blending beforehand.
void TileLayer::DrawTileLayerTile(uint32_t column, uint32_t row, double viewX, double viewY) const
{
    const TileLayerTile& tile = tiles[row * columns + column];
    float positions[8];
    if (!TileQuad(tile, viewX, viewY, positions))
        return;
    glBindTexture(GL_TEXTURE_2D, tile.textureName);
    glColor4ub(tile.red, tile.green, tile.blue, tile.alpha);
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex2f(positions[0], positions[1]);
    glTexCoord2d(1.0, 0.0);
    glVertex2f(positions[2], positions[3]);
    glTexCoord2d(1.0, 1.0);
    glVertex2f(positions[4], positions[5]);
    glTexCoord2d(0.0, 1.0);
    glVertex2f(positions[6], positions[7]);
    glEnd();
}

// The checked access to a tile: null without a grid or outside it. A negative index converted to
// unsigned is refused as too large.
const TileLayer::TileLayerTile* TileLayer::Tile(uint32_t column, uint32_t row) const
{
    if (!initialized || !tiles || column >= columns || row >= rows)
        return nullptr;
    return &tiles[row * columns + column];
}

// Stores the values only. A new colour shows at the next draw, but a new sprite or offset needs
// ProcessTileLayer over this tile first.
bool TileLayer::SetTileProperties(uint32_t column, uint32_t row, uint32_t resourceID, int16_t xOffset,
                                  int16_t yOffset, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    if (!initialized || Tile(column, row) == nullptr)
        return false;
    TileLayerTile& tile = tiles[row * columns + column];
    tile.resourceID = resourceID;
    tile.xOffset = xOffset;
    tile.yOffset = yOffset;
    tile.red = red;
    tile.green = green;
    tile.blue = blue;
    tile.alpha = alpha;
    return true;
}

uint32_t TileLayer::GetTileResourceID(uint32_t column, uint32_t row) const
{
    const TileLayerTile* tile = Tile(column, row);
    // 0 means that there is no such tile; a tile without a sprite returns kNone.
    return tile != nullptr ? tile->resourceID : 0;
}

void TileLayer::GetTileColor(uint32_t column, uint32_t row, uint8_t* red, uint8_t* green, uint8_t* blue,
                             uint8_t* alpha) const
{
    // Outside the grid the caller's variables keep their values.
    if (const TileLayerTile* tile = Tile(column, row); tile != nullptr)
        tile->GetColor(red, green, blue, alpha);
}

bool TileLayer::IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
{
    if (!initialized || !tiles)
        return false;
    return TerrainLayerRecord::CountUses(tiles.get(), columns * rows, resourceID, count);
}

// Finds the cell under a point of the view: x 110 with the view at 60 and width 64 gives 170 / 64,
// column 2. Tile offsets are not considered. The outputs, which may be null, are written only when
// both indices are valid.
bool TileLayer::ConvertPositionToTileLocation(double x, double y, double viewX, double viewY, uint32_t* column,
                                              uint32_t* row) const
{
    uint32_t c, r;
    if (!initialized || !TerrainGeometry::TruncatedIndex((x + viewX) / tileWidth, columns, &c) ||
        !TerrainGeometry::TruncatedIndex((y + viewY) / tileHeight, rows, &r))
        return false;
    if (column != nullptr)
        *column = c;
    if (row != nullptr)
        *row = r;
    return true;
}

// Gives the centre of the tile whose cell holds the point, offset included and relative to the
// view: in column 2 a centre of 160 with the view at 60 gives 100. The unnamed argument is not
// used.
bool TileLayer::ConvertPositionToTilePosition(double x, double y, double viewX, double viewY, double,
                                              double* tileX, double* tileY) const
{
    uint32_t column, row;
    if (!ConvertPositionToTileLocation(x, y, viewX, viewY, &column, &row))
        return false;
    const TileLayerTile& tile = tiles[row * columns + column];
    if (tileX != nullptr)
        *tileX = tile.x - viewX;
    if (tileY != nullptr)
        *tileY = tile.y - viewY;
    return true;
}
