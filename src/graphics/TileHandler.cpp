/*
 * Cuts the first frame of a picture into square tiles and writes each as a sprite record of its
 * own. The picture itself is loaded and analysed by the SpriteHandler member sheet, to which many
 * methods simply pass their call on. Initialize must succeed first, because it derives the tile
 * counts that bound all later output. ConstructSpriteData fills one record; CreateSpriteData
 * returns it in a new block, and OutputTileFile collects the records of all tiles in a resource
 * file.
 */
#include "TileHandler.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"
#include "SpriteRecord.h"

TileHandler::TileHandler()
{
    // Set in the constructor so that the flag is already on when the first picture is loaded.
    sheet.tileLayout = true;
}

TileHandler::~TileHandler() = default;

int32_t TileHandler::Initialize(const FSSpec* fileSpec)
{
    TRACE_FUNCTION();
    // Cleared before loading, so that after a failure no tile position passes the range check and
    // no file is written.
    tilesAcross = tilesDown = 0;
    const int32_t result = sheet.Initialize(fileSpec);
    if (result != SpriteHandler::kSuccess)
    {
        TRACE_FAILURE();
        return result;
    }
    // Integer division leaves out an incomplete tile at the right or bottom edge: with a side of
    // 64, a frame 200 wide would give 3 tiles and 8 unused pixels.
    tilesAcross = sheet.frameWidth / kTileSide;
    tilesDown = sheet.frameHeight / kTileSide;
    LOG_FORMAT("The picture makes %u x %u tiles.", static_cast<unsigned>(tilesAcross),
               static_cast<unsigned>(tilesDown));
    return SpriteHandler::kSuccess;
}

void TileHandler::Update()
{
    sheet.Update();
}

void TileHandler::ComputeDestinationRectangle()
{
    sheet.ComputeDestinationRectangle();
}

void TileHandler::ComputeCollageDestinationRectangle()
{
    sheet.ComputeCollageDestinationRectangle();
}

int32_t TileHandler::DrawPictureIntoGraphicsWorld(int16_t frameIndex)
{
    return sheet.DrawPictureIntoGraphicsWorld(frameIndex);
}

void TileHandler::ComputeColorInformation()
{
    sheet.ComputeColorInformation();
}

bool TileHandler::HasTransparency() const
{
    return sheet.HasTransparency();
}

// Called on the class and not on sheet, so the loaded picture and its tile counts play no part;
// the same holds for FileExists.
int32_t TileHandler::GetImageSize(const FSSpec* fileSpec, uint32_t* width, uint32_t* height)
{
    return SpriteHandler::GetImageSize(fileSpec, width, height);
}

int32_t TileHandler::FileExists(FSSpec* fileSpec, const char* name)
{
    return SpriteHandler::FileExists(fileSpec, name);
}

bool TileHandler::GetDefaultResourceInformation(const char* fileName)
{
    return sheet.GetDefaultResourceInformation(fileName);
}

// The size that a buffer given to ConstructSpriteData must have. It follows sheet.pixelFormat, so
// a size obtained before a change of format no longer fits.
uint32_t TileHandler::TileDataSize() const
{
    return kTileSide * kTileSide * SpriteHandler::BytesPerPixelOfTool(sheet.pixelFormat) + SpriteRecord::kHeaderSize;
}

bool TileHandler::ConstructSpriteData(uint32_t column, uint32_t row, uint8_t* buffer, uint32_t id, const char* name,
                                      double x, double y, double rate)
{
    TRACE_FUNCTION();
    if (buffer == nullptr || !sheet.IsInitialized())
    {
        LOG_MESSAGE("The tile tool has no picture to write.");
        TRACE_FAILURE();
        return false;
    }
    if (column >= tilesAcross || row >= tilesDown)
    {
        // The tile would lie outside the cell.
        LOG_FORMAT("Tile column %u, row %u lies outside the %u x %u tiles of the picture.",
                   static_cast<unsigned>(column), static_cast<unsigned>(row), static_cast<unsigned>(tilesAcross),
                   static_cast<unsigned>(tilesDown));
        TRACE_FAILURE();
        return false;
    }
    // The name, blank-padded and cut to 30 characters, then "%", column and row letters and a blank.
    char spriteName[SpriteRecord::kNameLength + 1];
    // The precision cuts the name to 30 characters and the width pads it, so the "%" is always the
    // 31st. "Rock" at column 2, row 0 becomes "Rock", 26 blanks and "%CA ". A null name gives 30
    // blanks.
    std::snprintf(spriteName, sizeof spriteName, "%-30.30s%%%c%c ", name != nullptr ? name : "",
                  static_cast<char>('A' + column), static_cast<char>('A' + row));

    // The header words are swapped only when the byte order chosen for files differs from the
    // host's.
    const bool swap = MFile::currentEndianness != MFile::hostEndianness;
    SpriteRecord::Fields fields;
    fields.name = spriteName;
    fields.resourceID = id;
    fields.pixelFormat = SpriteHandler::RecordPixelFormatOfTool(sheet.pixelFormat);
    fields.tiling = sheet.tiling == 1 ? 1 : 0;
    fields.width = kTileSide;
    fields.height = kTileSide;
    fields.framesAcross = static_cast<uint32_t>(sheet.framesAcross);
    fields.framesDown = static_cast<uint32_t>(sheet.framesDown);
    // Animation types 2 and 3 become loop formats 1 and 2; each other type becomes 0.
    fields.loopFormat = sheet.animationType == 2 ? 1 : sheet.animationType == 3 ? 2 : 0;
    fields.firstFrame = sheet.firstFrame;
    fields.lastFrame = sheet.lastFrame;
    fields.xScale = x;
    fields.yScale = y;
    fields.frameRate = rate;
    SpriteRecord::WriteHeader(buffer, fields, swap, sheet.fixedDate);

    const uint32_t bytes = SpriteHandler::BytesPerPixelOfTool(sheet.pixelFormat);
    const SpriteHandler::Frame& frame = sheet.GetFrame(0);
    // The tile's origin is added on the reading side only, and the target rows are packed without
    // gaps. With a side of 64 and 4 bytes per pixel, pixel (3, 5) of tile column 2, row 1 is read
    // at (131, 69) and written 1292 bytes after the header.
    for (uint32_t py = 0; py < kTileSide; ++py)
        for (uint32_t px = 0; px < kTileSide; ++px)
            SpriteHandler::ConvertPixel(frame.solid.At(column * kTileSide + px, row * kTileSide + py),
                                        frame.whiteBackground, sheet.pixelFormat,
                                        buffer + SpriteRecord::kHeaderSize + (py * kTileSide + px) * bytes);
    return true;
}

bool TileHandler::CreateSpriteData(uint32_t column, uint32_t row, uint32_t id, const char* name, double x, double y,
                                   double rate, uint8_t** buffer, uint32_t* length)
{
    TRACE_FUNCTION();
    const uint32_t size = TileDataSize();
    LOG_FORMAT("Space required for sprite is %d bytes.", static_cast<int>(size));
    // The parentheses zero the block, so any byte that the record writer does not set is 0 and not
    // leftover memory.
    auto* block = new (std::nothrow) uint8_t[size]();
    if (block == nullptr)
    {
        LOG_MESSAGE("Could not allocate the required memory.");
        TRACE_FAILURE();
        return false;
    }
    if (!ConstructSpriteData(column, row, block, id, name, x, y, rate))
    {
        delete[] block;
        TRACE_FAILURE();
        return false;
    }
    // The caller takes over the block and frees it with delete[]. Without a buffer pointer the
    // record is built and discarded, which still yields its length.
    if (buffer != nullptr)
        *buffer = block;
    else
        delete[] block;
    if (length != nullptr)
        *length = size;
    return true;
}

bool TileHandler::OutputSpriteFile(const char* fileName, uint32_t id, const char* description, double x, double y,
                                   double rate)
{
    TRACE_FUNCTION();
    if (!sheet.IsInitialized() || fileName == nullptr)
    {
        LOG_MESSAGE("The tile tool has no picture to write.");
        TRACE_FAILURE();
        return false;
    }
    // One tile only: the container then holds the record of column 0, row 0.
    const uint32_t across = tilesAcross, down = tilesDown;
    // OutputTileFile takes its loop bounds from these members, so they are narrowed for the call.
    // A count of 0 stays 0, which makes that method refuse.
    tilesAcross = tilesAcross > 0 ? 1 : 0;
    tilesDown = tilesDown > 0 ? 1 : 0;
    const bool written = OutputTileFile(fileName, id, description, x, y, rate);
    // Restored whether or not the file was written; otherwise the picture would count as a single
    // tile until the next Initialize.
    tilesAcross = across;
    tilesDown = down;
    if (!written)
        TRACE_FAILURE();
    return written;
}

bool TileHandler::OutputTileFile(const char* fileName, uint32_t firstID, const char* description, double x, double y,
                                 double rate)
{
    TRACE_FUNCTION();
    if (!sheet.IsInitialized() || fileName == nullptr || tilesAcross == 0 || tilesDown == 0)
    {
        LOG_MESSAGE("The tile tool has no picture to write.");
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("Outputting sprite file.");
    std::vector<uint8_t> record(TileDataSize());
    MResourceFile container;
    if (!container.CreateResourceFile(&sheet.folder, fileName))
    {
        LOG_FORMAT("The tile file \"%s\" could not be created.", fileName);
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("Created resource file successfully.");
    bool added = true;
    for (uint32_t row = 0; row < tilesDown && added; ++row)
        for (uint32_t column = 0; column < tilesAcross && added; ++column)
        {
            // IDs run along each row first. With 4 tiles across and firstID 500, column 1 of row 2
            // gets 500 + 2 * 4 + 1 = 509. The range must be free for tilesAcross * tilesDown IDs.
            const uint32_t id = firstID + row * tilesAcross + column;
            // One buffer serves all tiles, so it is cleared to keep bytes of the previous record
            // out of the next.
            std::memset(record.data(), 0, record.size());
            MResource resource;
            // The chain stops at the first step that fails, and the flag then ends both loops.
            added = ConstructSpriteData(column, row, record.data(), id, description, x, y, rate) &&
                    resource.CreateResource(SpriteRecord::kResourceType, id, description,
                                            static_cast<uint32_t>(record.size()), record.data()) &&
                    container.AddNewResource(&resource);
        }
    // A container that misses a tile is not written at all: the destructor
    // discards what was collected and leaves any earlier file as it was.
    const bool closed = added && container.CloseResourceFile();
    if (!closed)
    {
        LOG_FORMAT("The tile file \"%s\" could not be written.", fileName);
        TRACE_FAILURE();
        return false;
    }
    LOG_MESSAGE("Closed resource file successfully.");
    return true;
}
