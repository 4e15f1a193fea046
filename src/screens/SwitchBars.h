// The switch bars of the audio settings and preferences screens: beside each
// column of radio buttons an animated lever glides in half a second, eased by
// a cosine, to the position of the column's chosen button, and tilts as it
// goes (five lever images, drawn upside down below the track's middle) on a
// flat backing shape of its own.
//
// Each screen keeps one set of four bars of its own. Positions are in drawing
// coordinates (y up), times on the video timer's clock. Nothing allocates.
#pragma once

#include <cstdint>

class SpriteImage;

constexpr int kSwitchBarColumns = 4;
constexpr int kSwitchBarImageCount = 5;
// The lever images, image 0 (level) to image 4 (most raised).
constexpr uint32_t kFirstSwitchBarImageID = 55006;
// Seconds a lever takes to glide to a new position.
constexpr double kSwitchBarGlideSeconds = 0.5;

struct SwitchBars
{
    uint32_t targetSetting[kSwitchBarColumns] = {};
    double startY[kSwitchBarColumns] = {};
    double endY[kSwitchBarColumns] = {};
    double currentY[kSwitchBarColumns] = {};
    double startTime[kSwitchBarColumns] = {};
    double endTime[kSwitchBarColumns] = {};
    double minY[kSwitchBarColumns] = {};
    double maxY[kSwitchBarColumns] = {};
    double midY[kSwitchBarColumns] = {};
    double deltaY[kSwitchBarColumns] = {};
    double x[kSwitchBarColumns] = {};
    // The centre of the column's readout or title.
    double titleX[kSwitchBarColumns] = {};
    double titleY[kSwitchBarColumns] = {};
    uint32_t imageIndex[kSwitchBarColumns] = {};
    SpriteImage* image[kSwitchBarColumns] = {};
    // 0, or pi when the lever points down.
    double imageAngle[kSwitchBarColumns] = {};
    SpriteImage* images[kSwitchBarImageCount] = {};
    uint32_t numberSettings[kSwitchBarColumns] = {};

    // Geometry from the columns' track and title controls, every lever at the
    // bottom with target 0, the lever images fetched (a missing one stays
    // empty).
    void SetUp(const int16_t trackControls[kSwitchBarColumns], const int16_t titleControls[kSwitchBarColumns],
               const uint32_t counts[kSwitchBarColumns]);
    // One column at time `now` with the position its buttons give: a new
    // position starts a glide from where the lever is (it does not move in
    // that frame); otherwise the lever moves along its glide. Then its image.
    void Advance(int column, uint32_t position, double now);
    // Every lever: its backing shape, then its image.
    void Draw() const;
};

// The backing shape of the lever per image index: six points relative to the
// lever, drawn as the quadrilaterals 0-1-4-5 and 1-2-3-4.
extern const double switchEraseX[kSwitchBarImageCount][6];
extern const double switchEraseY[kSwitchBarImageCount][6];
