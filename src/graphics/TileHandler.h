// The tile sheet authoring tool: one picture, placed in a cell whose sides
// are whole multiples of 64 pixels, becomes 'SPRT' records of single 64 x 64
// tiles, each naming its tile column and row in its sprite name ("%" and the
// letters 'A' + column, 'A' + row).
//
// The tool shares the sprite sheet tool's file-name conventions, alpha modes,
// picture reading, existing-record defaults, preview and pixel conversion: it
// runs a SpriteHandler in its tile layout and cuts the tiles from that sheet.
// Its preview differs in two points: the see-saw counter's turn at the first
// frame, and the picture of a white-background frame over the gradient,
// whose colour is taken premultiplied by its alpha.
#pragma once

#include <cstdint>

#include "SpriteHandler.h"

class TileHandler
{
public:
    static constexpr uint32_t kTileSide = 64;

    TileHandler();
    ~TileHandler();
    TileHandler(const TileHandler&) = delete;
    TileHandler& operator=(const TileHandler&) = delete;

    // 0 on success, else a SpriteHandler::Result.
    int32_t Initialize(const FSSpec* fileSpec);

    // The preview, as the sprite tool's (the sheet's frame counter, images and
    // rectangles); the see-saw turns at the first frame one frame further on.
    void Update();
    void ComputeDestinationRectangle();
    void ComputeCollageDestinationRectangle();

    // Picture reading, colour statistics, file names and an existing record's
    // settings, as the sprite tool's (on the sheet it runs in tile layout).
    int32_t DrawPictureIntoGraphicsWorld(int16_t frameIndex);
    void ComputeColorInformation();
    bool HasTransparency() const;
    static int32_t GetImageSize(const FSSpec* fileSpec, uint32_t* width, uint32_t* height);
    static int32_t FileExists(FSSpec* fileSpec, const char* name);
    bool GetDefaultResourceInformation(const char* fileName);

    // Tile column and row count from 0 and must lie below tiles across and down.
    bool ConstructSpriteData(uint32_t column, uint32_t row, uint8_t* buffer, uint32_t resourceID, const char* name,
                             double xScale, double yScale, double rate);
    bool CreateSpriteData(uint32_t column, uint32_t row, uint32_t resourceID, const char* name, double xScale,
                          double yScale, double rate, uint8_t** buffer, uint32_t* length);
    // The record of tile column 0, row 0 alone in a new container.
    bool OutputSpriteFile(const char* fileName, uint32_t resourceID, const char* description, double xScale,
                          double yScale, double rate);
    // Every tile, row by row, with the IDs firstID, firstID + 1, ...
    bool OutputTileFile(const char* fileName, uint32_t firstID, const char* description, double xScale,
                        double yScale, double rate);

    uint32_t TileDataSize() const;

    SpriteHandler sheet;
    uint32_t tilesAcross = 0;
    uint32_t tilesDown = 0;
};
