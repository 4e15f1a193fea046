// The item indicator (one of the world's effects, lent through
// EffectPools): for each of eleven categories of things the
// player cannot see, a coloured arrow on the screen edge in the direction of
// the nearest one, with a label beside it. The level script may make one
// category's arrow pulse. As a by-product it tells the player's aircraft
// whether a ground boss or ground unit is within a screen of it.
//
// The object pools it searches and the player's aircraft are handed down as
// tables of operations. The level start calls StartIndicator with the arrow
// sprite (53000); the world step calls Update (the search runs at most every
// 0.05 s of game time); the in-game drawing calls Draw after the messages.
#pragma once

#include <cstdint>

#include "OverlayServices.h"
#include "TextRenderer.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

class DisplayControl;
class SpriteImage;
class VideoTimer;

// The categories, in their drawing order.
enum ItemIndicatorCategory : int32_t
{
    kIndicatorEnemy = 0,
    kIndicatorHelo = 1,
    kIndicatorCarrier = 2,
    kIndicatorRogue = 3,
    kIndicatorGroundBoss = 4,
    kIndicatorSnakeBoss = 5,
    kIndicatorBoss = 6,
    kIndicatorGroundUnit = 7,
    kIndicatorGoody = 8,
    kIndicatorTimeMachineComponent = 9,
    kIndicatorWarpPoint = 10,
    kIndicatorCategoryCount = 11
};

// What a game changes on the indicator: its arrow image (a scenario sprite),
// the targets last shown (objects of the world and their names), the warp
// point and the pulsing highlight.
struct ItemIndicatorPlay
{
    static constexpr int kLabelSize = 256;
    // The highlight values the level script sets: 0 none, 1 ground boss,
    // 2 snake boss, 3 rogue, 4 boss, 5 carrier, 6 warp point.
    using Highlight = int32_t;

    struct IndicatorRecord
    {
        int32_t shown = 0;
        double arrowX = 0.0, arrowY = 0.0;
        double arrowBearing = 0.0; // radians from up, clockwise
        double labelX = 0.0, labelY = 0.0;
        TextRendererJustification justification = kJustifyLeft;
        char label[kLabelSize] = {};
        // The object last shown (rogues, bosses, goodies) and its own name, which replaces the label.
        const void* object = nullptr;
        int32_t hasName = 0;
        const char* name = nullptr;
    };

    SpriteImage* arrowImage = nullptr;
    int32_t started = 0;
    IndicatorRecord records[kIndicatorCategoryCount];
    // The warp point: written by the level script.
    int32_t warpPointSet = 0;
    double warpPointX = 0.0, warpPointY = 0.0;
    // Screen metrics of the chosen game area.
    double screenWidth = 0.0, screenHeight = 0.0;
    double arrowHalfWidth = 0.0, arrowHalfHeight = 0.0;
    double labelHalfWidth = 0.0, labelHalfHeight = 0.0;
    double cornerBearing = 0.0;
    double lastUpdateTime = 0.0;
    Highlight highlight = 0;
    double highlightPhase = 0.0;
};

class ItemIndicator : public ItemIndicatorPlay
{
public:
    static constexpr double kSearchInterval = 0.05;
    static constexpr double kFarthest = 1.0e12; // squared distance
    static constexpr TextRendererFontType kLabelFont = kMiniBlueFont;

    struct CategoryInfo
    {
        const char* label;
        double red, green, blue;
        Highlight pulsesOn; // 0: never
    };
    static const CategoryInfo kCategories[kIndicatorCategoryCount];

    ItemIndicator();
    ~ItemIndicator();
    ItemIndicator(const ItemIndicator&) = delete;
    ItemIndicator& operator=(const ItemIndicator&) = delete;

    // `aircraft` and `targets` stand for the player's aircraft pool and the
    // object pools; false when one of them or a singleton is missing.
    bool Initialize(const ControlledAircraftOperations* aircraft, const IndicatorTargetSources* targets);
    bool StartIndicator(SpriteImage* arrow);
    // Stopped, with no arrow image, target, warp point or highlight, as
    // before the first level; the services stay wired.
    void ResetPlay() { static_cast<ItemIndicatorPlay&>(*this) = ItemIndicatorPlay(); }
    void Update();
    void Draw();
    // The arrow and label places for a target; true when the target is
    // within a screen (half a screen with `halfScreenBounds`) of the player.
    bool ComputeIndicatorPosition(double targetX, double targetY, double* arrowX, double* arrowY,
                                  double* arrowBearing, double* labelX, double* labelY,
                                  TextRendererJustification* justification, bool halfScreenBounds);

    // The world's clock, lent before Initialize (none: not made ready).
    const VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    DisplayControl* displayControl = nullptr;
    const ControlledAircraftOperations* aircraft = nullptr;
    const IndicatorTargetSources* targets = nullptr;
    int32_t initialized = 0;
    Trigonometry trigonometry;

private:
    struct Search;
    static void VisitTarget(void* context, const IndicatorTarget& target);
    void PlayerPosition(double* atX, double* atY) const;
};
