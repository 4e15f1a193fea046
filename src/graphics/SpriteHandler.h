// The sprite sheet authoring tool: turns one picture, or the numbered series
// of pictures it begins, into a sheet of power-of-two cells and writes it as
// one 'SPRT' record, alone in a ".sprt" container beside the pictures, or
// hands the record's bytes to its owner.
//
// Picture names carry the tool's conventions: a number field before the
// extension makes a frame series (ship01.png, ship02.png, ...); "(b)"/"(w)"
// pair a picture on black with the same picture on white, "(i)"/"(m)" pair an
// image with its mask, and the pair gives the transparency.
//
// Here the tool runs from the command line (tools/spritetool) and inside the
// data builder, which hands it frames drawn in memory. It keeps per frame the
// picture centred in its cell (the "solid" image the record is made of) and
// the images a preview shows: the picture over a gradient, its transparency
// as a mask, and the picture on green that shows the padding. The preview's
// frame counter runs on the program's clock (Update, once per displayed
// frame); where a preview shows a frame and the collage is the destination
// rectangles' business, for an owner to draw (the command-line tools write
// the preview as a picture file).
//
// Limits: a sheet holds at most 64 frames and cells of at most 1024 pixels a
// side. A longer series or a larger picture is refused (results 11 and 12)
// instead of being written past the sheet.
//
// Record words are written in the process's current byte order
// (MFile::currentEndianness): the host's for the command-line tool, the data
// set's when the data builder writes its containers in the foreign order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GLUtilities.h"
#include "MPath.h"
#include "MString.h"
#include "PlatformFolders.h"
#include "PlatformPicture.h"
#include "SpriteColourCount.h"
#include "SpritePreview.h"
#include "SpriteSeriesName.h"

class SpriteHandler
{
public:
    // Results of Initialize and DrawPictureIntoGraphicsWorld.
    enum Result : int32_t
    {
        kSuccess = 0,
        kNoSpecification = 1,
        kNoWorld = 2,
        kNoCollage = 3,
        kPictureUnreadable = 4,
        kMissingBlackPartner = 5,
        kMissingWhitePartner = 6,
        kMissingImagePartner = 7,
        kMissingMaskPartner = 8,
        kPartnerUnreadable = 9,
        kPartnerSizeDiffers = 10,
        kTooManyFrames = 11,
        kPictureTooLarge = 12,
    };

    static constexpr uint32_t kMaxFrames = 64;
    static constexpr uint32_t kMaxSide = 1024;
    static constexpr uint32_t kMaxNameLength = SpriteSeriesName::kMaxNameLength;

    // One frame: its picture's names and its cell.
    struct Frame
    {
        std::string fileName;
        std::string companionName;
        uint32_t width = 0, height = 0;
        bool whiteBackground = false;
        // Each frame width x frame height, R G B A.
        platform::Picture solid;  // the picture centred in its cell
        platform::Picture alpha;  // the picture over a vertical gradient, opaque
        platform::Picture mask;   // the transparency as grey (the mask picture itself in mask pairs)
        platform::Picture padded; // the picture on green: the padding shows
    };

    // The preview area when the owner has none of its own.
    static constexpr int16_t kDefaultPreviewSide = SpritePreview::kDefaultSide;

    SpriteHandler();
    ~SpriteHandler();
    SpriteHandler(const SpriteHandler&) = delete;
    SpriteHandler& operator=(const SpriteHandler&) = delete;

    // Finds, reads and lays out the frames the picture names; 0 on success,
    // else a Result.
    int32_t Initialize(const FSSpec* fileSpec);
    // The same from pictures already in memory (premultiplied on black); no
    // file names, no existing-record defaults. `count` pictures, at most 64.
    int32_t InitializeFromPictures(const platform::Picture* pictures, uint32_t count);

    int32_t DrawPictureIntoGraphicsWorld(int16_t frameIndex);
    // Advances the preview's frame counter by the time since the previous
    // call, on the timer Initialize took (the program's, in real time; an
    // owner may lend its own); call it once per displayed frame.
    void Update();
    // The same step, to the time `now` (seconds) from the last time.
    void AdvancePreview(double now);
    // The frame the preview shows: the counter's integer part.
    uint32_t PreviewFrame() const;
    // Where one frame, and the whole sheet, show in the preview area at the
    // current zoom, centred on the preview centre.
    void ComputeDestinationRectangle();
    void ComputeCollageDestinationRectangle();
    void ComputeColorInformation();
    bool HasTransparency() const;
    static int32_t GetImageSize(const FSSpec* fileSpec, uint32_t* width, uint32_t* height);
    static int32_t FileExists(FSSpec* fileSpec, const char* name);
    bool GetDefaultResourceInformation(const char* fileName);

    // Record output.
    bool ConstructSpriteData(uint8_t* buffer, uint32_t resourceID, const char* name, double xScale, double yScale);
    bool CreateSpriteData(uint32_t resourceID, const char* name, double xScale, double yScale, uint8_t** buffer,
                          uint32_t* length);
    bool OutputSpriteFile(const char* fileName, uint32_t resourceID, const char* description, double xScale,
                          double yScale, double rate);

    // Writes the bytes of one source pixel (R G B A) in the tool's pixel
    // format; on a white-background frame the colour is premultiplied first
    // (tool codes 1 and 4).
    static void ConvertPixel(const uint8_t* source, bool whiteBackground, uint32_t toolCode, uint8_t* out);
    static uint32_t BytesPerPixelOfTool(uint32_t toolCode);
    static uint32_t RecordPixelFormatOfTool(uint32_t toolCode);
    static uint32_t ToolCodeOfRecordFormat(uint32_t recordFormat);
    // 1 -> 1, 2 -> 2, 3..4 -> 4, ... up to 256; 0 -> 4.
    static uint32_t RoundFrameCount(uint32_t defined);
    static uint32_t FramesAcrossFor(uint32_t total);
    static uint32_t PowerOfTwoCell(uint32_t side);

    bool IsInitialized() const { return initialized != 0; }
    const Frame& GetFrame(uint32_t index) const { return frames[index]; }
    // Fills a width x height picture with the whole sheet as the record
    // holds it (cells beyond the defined frames grey).
    void BuildCollage(platform::Picture& collage) const;

    // Tool settings (defaults, or taken from an existing record).
    uint32_t pixelFormat = 1;  // tool code 1 to 5
    uint32_t tiling = 0;
    int16_t animationType = 1; // 1 loop, 2 see-saw, 3 reverse
    double frameRate = 10.0;
    double xScale = 1.0, yScale = 1.0;
    uint32_t resourceID = 1000;
    std::string description = "Sprite Description";
    // When 1, the input name's number field is not used.
    int32_t singleImageOption = 0;
    // Creation date text written into records (20 characters); null: now.
    const char* fixedDate = nullptr;
    // Cells exactly the size of the largest picture instead of the next
    // powers of two (sheets whose readers fix the cell size, like the fonts).
    bool exactCells = false;

    // The preview: its area, rectangles and zoom, and the frame counter.
    SpritePreview preview;

    // Results of Initialize.
    uint32_t totalFrames = 0, definedFrames = 0;
    int16_t framesAcross = 0, framesDown = 0;
    uint32_t frameWidth = 0, frameHeight = 0;
    uint32_t sheetWidth = 0, sheetHeight = 0;
    uint32_t firstFrame = 0, lastFrame = 0;
    uint32_t smallestWidth = 0, smallestHeight = 0, largestWidth = 0, largestHeight = 0;
    uint32_t pixelsUsed = 0;
    uint32_t dataSize = 0;
    // The input picture's name, read as a frame series.
    SpriteSeriesName series;
    std::string inputName, outputName, failedFileName;
    // Why the last Initialize failed, in words: what the picture reader found
    // wrong with the failed file, or the limit it broke.
    std::string failureReason;
    MString nameString;
    MPath folder;
    // The frames' most common colour (ComputeColorInformation).
    SpriteColourCount colours;

protected:
    // The cell rule and name rules of the tile tool (set by TileHandler).
    bool tileLayout = false;
    friend class TileHandler;

private:
    void ReleaseFrames();
    std::string ItemPath(const std::string& name) const;
    int32_t LayOutSheet();
    int32_t PlacePicture(uint32_t index, const platform::Picture& source, const platform::Picture* partner);
    // Preview layout of a new sheet: the rectangles and the width-fitted
    // collage rectangle.
    void LayOutPreview();
    // The animation the preview's counter runs.
    SpritePreview::Animation PreviewAnimation() const;

    int32_t initialized = 0;
    std::vector<Frame> frames;
    std::string folderLocation;
};
