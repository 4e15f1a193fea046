// The animated background behind every menu screen and the two overlays: a
// flat backdrop whose colour pulses slowly (a full pulse in 16 s), and, with
// shape theme 7, up to 300 glowing line segments that fade in, drift and fade
// out. Every 10 to 30 s the lines make way for an event: a sweep of 50 evenly
// spaced lines across the area, or the game's title in block letters made of
// line segments.
//
// One instance, `backgroundDisplay`. Start-up initializes it once; a screen's
// start function (re)starts it with its themes; the screen's frame calls
// Update then Draw. Everything lives inside the object: nothing allocates
// after construction but the line image's measure of its frames, made from
// its own pixels by the first draw that asks for it (SpriteImage::FrameTrim).
// Random values come from RandomNumber, in a fixed order.
// Main thread only.
#pragma once

#include <cstdint>

#include "EffectPools.h"
#include "OpenGLColor.h"
#include "QuadRuns.h"

class ParticleList;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;
struct ViewTransform;

enum BackgroundDisplayShapeTheme : int32_t
{
    kBackgroundShapePlain = 0,
    kBackgroundShapeOrvexLines = 7,
};

// 0 dark blue, 1 to 7 brighter blue.
using BackgroundDisplayColorTheme = int32_t;
constexpr int32_t kBackgroundColorThemeCount = 8;

struct BackgroundDisplayLine
{
    bool active = false;
    double startTime = 0.0, duration = 0.0, inverseDuration = 0.0, endTime = 0.0;
    double startX1 = 0.0, startY1 = 0.0, startX2 = 0.0, startY2 = 0.0;
    double endX1 = 0.0, endY1 = 0.0, endX2 = 0.0, endY2 = 0.0;
    double startRed = 0.0, startGreen = 0.0, startBlue = 0.0;
    double endRed = 0.0, endGreen = 0.0, endBlue = 0.0;
    double startCenterX = 0.0, startCenterY = 0.0, endCenterX = 0.0, endCenterY = 0.0;
    double startAngle = 0.0, endAngle = 0.0;
    double startScale = 0.0, endScale = 0.0;
    double centerX = 0.0, centerY = 0.0, angle = 0.0, scale = 0.0, intensity = 0.0;
    double red = 0.0, green = 0.0, blue = 0.0;
    SpriteImage* image = nullptr;
};

// One segment of the title's block letters, in letter units.
struct BackgroundTitleSegment
{
    double x1, y1, x2, y2;
};

class BackgroundDisplay
{
public:
    static constexpr int kLineCount = 300;
    static constexpr int32_t kSweepLineCount = 50;
    static constexpr int kLinesPerTitleSegment = 6;

    static BackgroundDisplay* backgroundDisplay;

    BackgroundDisplay();
    ~BackgroundDisplay();
    BackgroundDisplay(const BackgroundDisplay&) = delete;
    BackgroundDisplay& operator=(const BackgroundDisplay&) = delete;

    // Looks up the white square and both line images; all must exist.
    bool Initialize(uint32_t whiteSquareID, uint32_t lineImageID, uint32_t secondLineImageID);
    void StartBackgroundDisplay(BackgroundDisplayShapeTheme shape, BackgroundDisplayColorTheme color);
    // Shape 7 with a random colour theme.
    void StartBackgroundDisplay();
    void Update();
    // Clears the frame to the backdrop's colour when the backdrop covers
    // every pixel a clear touches, so that Draw need not fill the screen a
    // second time; false (nothing done) otherwise or when inactive.
    bool ClearToBackdrop();
    void Draw();

    void SetUpOrvexText();
    void SetUpOrvexLines();
    void UpdateOrvexLines();
    void DrawOrvexLines();
    void SetUpMovingItem(long, long, bool) {}
    bool ConstructDisplayList() { return true; }

    // The title's segments (the block letters of the game's name).
    static const BackgroundTitleSegment* TitleSegments(int* count);

    VideoTimer* videoTimer = nullptr;
    SpriteManager* spriteManager = nullptr;
    ParticleList* particleList = nullptr;
    // The effects whose particle pool the backdrop runs in, lent before
    // Initialize (the start-up lends the world's); without a particle pool
    // the backdrop cannot be made ready.
    const EffectPools* effects = nullptr;
    // The view whose visible area the backdrop fills when it starts, lent
    // with the effects (the start-up lends the world's); none: the area it
    // had.
    const ViewTransform* view = nullptr;
    TextRenderer* textRenderer = nullptr;
    int32_t initialized = 0;
    int32_t active = 0;
    BackgroundDisplayShapeTheme shapeTheme = kBackgroundShapeOrvexLines;
    BackgroundDisplayColorTheme colorTheme = 1;
    double phase = 0.0;
    OpenGLColor color;
    double areaLeft = 0.0, areaBottom = 0.0, areaRight = 0.0, areaTop = 0.0;
    SpriteImage* lineImage = nullptr;
    SpriteImage* secondLineImage = nullptr;
    SpriteImage* whiteSquareImage = nullptr;
    BackgroundDisplayLine lines[kLineCount];
    double nextEventTime = 0.0;
    int32_t eventPending = 0;
    int32_t eventIsTitle = 0;
    int32_t freeLineCount = 0;
    int32_t eventLineCount = 0;
    int32_t sweepLineCount = kSweepLineCount;
    int32_t titleLineCount = 0;

private:
    // Whether the backdrop's quad, as the current matrices, viewport and
    // scissor place it, covers every pixel glClear would write.
    bool BackdropCoversClear() const;
    void DrawBackdrop() const;
    bool backdropCleared = false;
    // The lines of a frame, drawn with one draw per line image: they glow
    // additively, so their order does not change the picture.
    CommutingQuadBatch lineBatch{kLineCount};

    double Now() const;
    double Width() const { return areaRight - areaLeft; }
    double Height() const { return areaTop - areaBottom; }
    void ScheduleNextEvent(double fromNow, double range);
    void PlaceSweep();
    void SpawnRandomLine(BackgroundDisplayLine& line);
    // Fills the derived start and end values of a line from its segments and colours.
    void FinishLine(BackgroundDisplayLine& line, double startScaleFactor, double endScaleFactor) const;
};

// The base colour and amplitude of each colour theme.
struct BackgroundDisplayBaseColor
{
    OpenGLColor base;
    OpenGLColor amplitude;
};
extern const BackgroundDisplayBaseColor backgroundDisplayBaseColors[kBackgroundColorThemeCount];

extern BackgroundDisplay backgroundDisplay;
