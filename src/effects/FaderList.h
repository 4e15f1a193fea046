// The screen-transition faders: one pool of 1000 faders (one of the world's
// effects, lent through EffectPools) that covers and uncovers
// the screen with a grid of black tiles carrying coloured glow pieces.
//
// StartMassFadeOut reveals a newly started screen (the tiles fly off their
// cells), StartMassFadeIn covers the screen before a mode change (tiles fly
// in; the caller polls IsDoneFading). Every screen updates the pool once per
// frame (Update) and draws it last (Draw, head of the chain first).
//
// Draw puts every tile and overlay of the frame into one vertex array (built
// in buffers of the list, so a frame allocates nothing) and draws it with one
// draw per run of quads of one sheet. Quads are moved ahead of earlier quads
// only where no pixel of theirs can be shared, so the picture is the one the
// faders' own draws, one after another, give: on the still grid of a fade's
// start that is one draw for all the tiles and one per overlay sheet.
//
// The grid has 26 columns and rows + 1 rows of cells, the last column and row
// just outside the screen. Its cell tables hold 1000 entries addressed
// c + r x 26; the row count is kept between 2 and kMaxRows so that a very tall
// or very low game area neither overflows them nor divides by zero.
#pragma once

#include <cstdint>

#include "Fader.h"
#include "LinkedObjectList.h"

class AudioManager;
class DisplayControl;
struct SoundEffectsFor;
class SpriteImage;
class SpriteManager;
class VideoTimer;

class FaderList : public LinkedObjectList<Fader>
{
public:
    static constexpr uint16_t kFaderCount = 1000;
    static constexpr uint32_t kColumns = 25;
    static constexpr uint32_t kCellCount = 1000;
    // (kMaxRows + 1) x (kColumns + 1) cells fit the tables and the pool's live objects.
    static constexpr uint32_t kMaxRows = kCellCount / (kColumns + 1) - 1;
    static constexpr uint32_t kMinRows = 2;
    static constexpr int kGlowSlots = 44;
    static constexpr int kGlowImages = 24;
    static constexpr int kPatternCount = 8;
    static constexpr uint32_t kInterfaceSoundCategory = 3;

    FaderList();
    ~FaderList();
    FaderList(const FaderList&) = delete;
    FaderList& operator=(const FaderList&) = delete;

    bool FaderInitialize(uint32_t auxiliaryID, uint32_t tileID, uint32_t firstGlowID);
    // Draws the live faders, head of the chain first, in as few draws as the
    // picture allows (see above). The number of draws it made.
    uint32_t Draw();
    void StartMassFadeOut();
    void StartMassFadeIn();
    bool IsDoneFading() const;
    bool IsInactive() const;
    bool StartFader(double fromX, double fromY, double toX, double toY, bool clearing, double minDuration,
                    double maxDuration, double minDelay, double maxDelay, SpriteImage* overlay, double overlayR,
                    double overlayG, double overlayB, double fromRed, double fromGreen, double fromBlue,
                    double toRed, double toGreen, double toBlue);
    void SetUpGlowTubes();

    // Lays the grid out for a game area of width x height pixels.
    void ComputeGrid(uint32_t width, uint32_t height);
    // Index of cell (c, r) in the cell tables: c 0..kColumns, r 0..rows.
    uint32_t CellIndex(uint32_t column, uint32_t row) const { return column + row * (kColumns + 1); }
    // The screen centre of a (possibly fractional or negative) cell position.
    double CellCentreX(double column) const { return column * tileWidth + halfTileWidth; }
    double CellCentreY(double row) const { return row * tileHeight + halfTileHeight; }
    // Far cell and delay ratio of cell (c, r) under pattern p; draws the jitter from `draws` where the
    // pattern uses it.
    void PatternCell(RandomGenerator& draws, int pattern, uint32_t column, uint32_t row, bool fadeIn,
                     double* farColumn, double* farRow, double* ratio) const;
    // The pattern the last mass fade drew.
    int lastPattern = 0;

    uint32_t initialized = 0;
    VideoTimer* videoTimer = nullptr;
    // The world's generator, lent before FaderInitialize (the faders, the
    // glow tubes and the mass fades' patterns draw from it; none: the pool's own).
    LentGenerator random;
    SpriteManager* spriteManager = nullptr;
    AudioManager* audioManager = nullptr;
    const SoundEffectsFor* soundEffects = nullptr;
    DisplayControl* displayControl = nullptr;
    SpriteImage* auxiliaryImage = nullptr;
    SpriteImage* tileImage = nullptr;
    SpriteImage* glowImages[kGlowSlots] = {};
    uint32_t columns = kColumns;
    uint32_t rows = 0;
    double tileImageWidth = 0.0, tileImageHeight = 0.0;
    double tileWidth = 0.0, tileHeight = 0.0;
    double halfTileWidth = 0.0, halfTileHeight = 0.0;
    double tileScaleX = 1.0, tileScaleY = 1.0;
    uint32_t glowType[kCellCount] = {};
    double glowRed[kCellCount] = {};
    double glowGreen[kCellCount] = {};
    double glowBlue[kCellCount] = {};

private:
    // Both mass fades: every old tile is dropped, one new tile per cell.
    void StartMassFade(bool fadeIn);

    // The frame's quads: each fader gives a tile and at most one overlay.
    static constexpr uint32_t kMaxQuads = 2u * kFaderCount;
    // Per quad in the faders' order: its sheet's texture and its run.
    uint32_t quadTexture[kMaxQuads] = {};
    uint16_t quadRun[kMaxQuads] = {};
    float quadPositions[kMaxQuads][8] = {};
    float quadTextureCoordinates[kMaxQuads][8] = {};
    float quadColours[kMaxQuads][4] = {};
    // Per run: its texture, its quads and where they start in the arrays.
    uint32_t runTexture[kMaxQuads] = {};
    uint32_t runQuads[kMaxQuads] = {};
    uint32_t runStart[kMaxQuads] = {};
    // The vertex array drawn: the quads run by run.
    float vertexPositions[kMaxQuads * 8] = {};
    float vertexTextureCoordinates[kMaxQuads * 8] = {};
    float vertexColours[kMaxQuads * 16] = {};
    // Per overlap cell: one more than the highest run of a quad that may cover it (0: none).
    uint16_t cellRun[(kColumns + 3) * (kMaxRows + 3)] = {};
};
