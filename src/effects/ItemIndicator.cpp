/*
 * Finds the nearest target of each category and draws an arrow and label at the screen edge for
 * those too far from the player to be seen. Initialize wires the services, StartIndicator then
 * prepares labels and screen metrics, and both must succeed before Update and Draw do anything.
 * Update passes a Search through the target table to VisitTarget, which keeps the nearest match;
 * ComputeIndicatorPosition turns that into places stored in the category's record. Draw works from
 * these records alone, so it repeats the last result between searches.
 */
#include "ItemIndicator.h"

#include <cmath>
#include <cstring>

#include "DisplayControl.h"
#include "Logger.h"
#include "MStringLocalizer.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

// Indexed by ItemIndicatorCategory, so the rows must stay in the order of that enum. Each row
// holds the label, the red, green and blue parts, and the highlight value that makes the arrow
// pulse.
const ItemIndicator::CategoryInfo ItemIndicator::kCategories[kIndicatorCategoryCount] = {
    {"Enemy", 0.0, 1.0, 1.0, 0},
    {"Helo", 0.0, 1.0, 1.0, 0},
    {"Carrier", 0.0, 1.0, 0.0, 5},
    {"Rogue", 1.0, 0.0, 0.0, 3},
    {"Ground Boss", 1.0, 0.0, 0.0, 1},
    {"Snake Boss", 1.0, 0.0, 0.0, 2},
    {"Boss", 1.0, 0.0, 0.0, 4},
    {"Ground Unit", 0.9, 0.7, 0.5, 0},
    {"Goody", 1.0, 1.0, 0.0, 0},
    {"Time Machine Component", 0.0, 0.5, 1.0, 0},
    {"Warp Point", 1.0, 0.0, 1.0, 6},
};

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// Whether a category shows its target's own name in place of its label.
bool ShowsOwnName(int category)
{
    return (category >= kIndicatorRogue && category <= kIndicatorBoss) || category == kIndicatorGoody ||
           category == kIndicatorTimeMachineComponent;
}

} // namespace

// The nearest qualifying object of one source; goodies fill two slots (0 plain, 1 component).
struct ItemIndicator::Search
{
    IndicatorTargetSource source = kEnemyAircraftTargets;
    double playerX = 0.0, playerY = 0.0;
    bool found[2] = {false, false};
    // Squared distances, so the starting limit of 1.0e12 means that targets a million units away
    // or more are not found.
    double best[2] = {kFarthest, kFarthest};
    IndicatorTarget nearest[2];
};

ItemIndicator::ItemIndicator()
{
}

ItemIndicator::~ItemIndicator()
{
}

bool ItemIndicator::Initialize(const ControlledAircraftOperations* aircraftOperations,
                               const IndicatorTargetSources* targetSources)
{
    TRACE_FUNCTION();
    // Wiring anew also stops the indicator, so StartIndicator has to be called again afterwards.
    started = 0;
    initialized = 0;
    // The settings are not read by the indicator, so they are not bound here.
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the item indicator.");
        TRACE_FAILURE();
        return false;
    }
    textRenderer = TextRenderer::textRenderer;
    displayControl = DisplayControl::displayControl;
    aircraft = aircraftOperations;
    targets = targetSources;
    if (textRenderer == nullptr || displayControl == nullptr || aircraft == nullptr ||
        targets == nullptr || targets->visitTargets == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    return true;
}

bool ItemIndicator::StartIndicator(SpriteImage* arrow)
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        started = 0;
        return false;
    }
    if (arrow == nullptr)
        return false;
    arrowImage = arrow;
    for (int category = 0; category < kIndicatorCategoryCount; ++category)
    {
        IndicatorRecord& record = records[category];
        // Clears what was shown before, including object and name pointers from an earlier level.
        // The highlight is not touched here; ResetPlay clears it.
        record = IndicatorRecord();
        const char* label = kCategories[category].label;
        if (MStringLocalizer::stringLocalizer == nullptr ||
            !MStringLocalizer::stringLocalizer->CopyLocalizedString(label, record.label, kLabelSize))
        {
            std::strncpy(record.label, label, kLabelSize - 1);
            // strncpy writes no terminator when the source fills the space, so the last byte is
            // set by hand.
            record.label[kLabelSize - 1] = '\0';
        }
    }
    warpPointSet = 0;
    warpPointX = warpPointY = 0.0;
    screenWidth = static_cast<double>(displayControl->chosenGameWidth);
    screenHeight = static_cast<double>(displayControl->chosenGameHeight);
    // The margins keep arrow centres 32 pixels and label anchors 64 pixels from the edges. An 800
    // by 600 area gives arrow half sizes of 368 and 268, and label half sizes of 336 and 236.
    arrowHalfWidth = (screenWidth - 64.0) * 0.5;
    arrowHalfHeight = (screenHeight - 64.0) * 0.5;
    labelHalfWidth = (screenWidth - 128.0) * 0.5;
    labelHalfHeight = (screenHeight - 128.0) * 0.5;
    // Clockwise angle from straight up to the upper right corner of the arrow rectangle, about 54
    // degrees for 800 by 600. It decides which edge an arrow lies on.
    cornerBearing = M_PI / 2 - std::atan2(arrowHalfHeight, arrowHalfWidth);
    lastUpdateTime = 0.0;
    started = 1;
    return true;
}

void ItemIndicator::PlayerPosition(double* atX, double* atY) const
{
    *atX = 0.0;
    *atY = 0.0;
    if (aircraft != nullptr && aircraft->getPosition != nullptr)
        aircraft->getPosition(aircraft->owner, atX, atY);
}

bool ItemIndicator::ComputeIndicatorPosition(double targetX, double targetY, double* arrowX, double* arrowY,
                                             double* arrowBearing, double* labelX, double* labelY,
                                             TextRendererJustification* justification, bool halfScreenBounds)
{
    double playerX = 0.0, playerY = 0.0;
    PlayerPosition(&playerX, &playerY);
    const double dx = targetX - playerX;
    const double dy = targetY - playerY;
    // Turns the counterclockwise angle from the x axis into a clockwise one from up. A target
    // straight above gives 0 and one to the right a quarter turn; one to the left gives minus a
    // quarter turn, which is wrapped to three quarters.
    double bearing = M_PI / 2 - std::atan2(dy, dx);
    if (bearing < 0.0)
        bearing += kTwoPi;
    if (bearing >= kTwoPi)
        bearing -= kTwoPi;
    const double c = cornerBearing;
    double arrowOffsetX = 0.0, arrowOffsetY = 0.0, labelOffsetX = 0.0, labelOffsetY = 0.0;
    if (dx == 0.0 && dy == 0.0)
    {
        // On the player: no direction to divide by; the top edge, straight up.
        bearing = 0.0;
        arrowOffsetY = arrowHalfHeight;
        labelOffsetY = labelHalfHeight;
        *justification = kJustifyCenter;
    }
    else if (bearing <= c || bearing >= kTwoPi - c)
    {
        // Upper edge: the direction line is cut where it meets the edge, and dy is positive here.
        // With 800 by 600, dx 200 and dy 1000, the offset is 200 * 268 / 1000 = 53.6, so the arrow
        // sits at 453.6, 568.
        arrowOffsetX = dx * arrowHalfHeight / dy;
        arrowOffsetY = arrowHalfHeight;
        labelOffsetX = dx * labelHalfHeight / dy;
        labelOffsetY = labelHalfHeight;
        *justification = kJustifyCenter;
    }
    else if (bearing <= M_PI - c)
    {
        // Right edge, where dx is positive; the roles of dx and dy swap.
        arrowOffsetX = arrowHalfWidth;
        arrowOffsetY = dy * arrowHalfWidth / dx;
        labelOffsetX = labelHalfWidth;
        labelOffsetY = dy * labelHalfWidth / dx;
        *justification = kJustifyRight;
    }
    else if (bearing > M_PI + c)
    {
        arrowOffsetX = -arrowHalfWidth;
        // On the left dx is negative, so the minus sign lets the offset follow the sign of dy: dx
        // -1000 and dy 500 give 184, above the middle.
        arrowOffsetY = -dy * arrowHalfWidth / dx;
        labelOffsetX = -labelHalfWidth;
        labelOffsetY = -dy * labelHalfWidth / dx;
        *justification = kJustifyLeft;
    }
    else
    {
        // Below the player dy is negative, and the minus sign keeps the offset on the same side as
        // dx.
        arrowOffsetX = -dx * arrowHalfHeight / dy;
        arrowOffsetY = -arrowHalfHeight;
        labelOffsetX = -dx * labelHalfHeight / dy;
        labelOffsetY = -labelHalfHeight;
        *justification = kJustifyCenter;
    }
    *arrowX = screenWidth * 0.5 + arrowOffsetX;
    *arrowY = screenHeight * 0.5 + arrowOffsetY;
    *labelX = screenWidth * 0.5 + labelOffsetX;
    *labelY = screenHeight * 0.5 + labelOffsetY;
    *arrowBearing = bearing;
    // The bounds reach this far to either side of the player. For 800 by 600 the full test accepts
    // dx from -800 to 800, the half test from -400 to 400, limits included.
    const double boundX = halfScreenBounds ? screenWidth * 0.5 : screenWidth;
    const double boundY = halfScreenBounds ? screenHeight * 0.5 : screenHeight;
    return -boundX <= dx && dx <= boundX && -boundY <= dy && dy <= boundY;
}

// Called back for a target with the Search that Update passed as context. Sources without a case
// of their own accept every target they offer.
void ItemIndicator::VisitTarget(void* context, const IndicatorTarget& target)
{
    Search& search = *static_cast<Search*>(context);
    int slot = 0;
    bool qualifies = true;
    switch (search.source)
    {
    case kEnemyAircraftTargets:
    case kEnemyHelicopterTargets:
        qualifies = target.hiddenFromRadar == 0;
        break;
    case kGroundBossTargets:
    case kSnakeBossTargets:
        qualifies = target.state == 1 || target.state == 2;
        break;
    case kGroundUnitTargets:
        qualifies = (target.state == 1 || target.state == 2) && target.hiddenFromRadar == 0;
        break;
    case kGoodyTargets:
        slot = target.timeMachineComponent == 1 ? 1 : 0;
        break;
    default:
        break;
    }
    if (!qualifies)
        return;
    const double dx = target.x - search.playerX;
    const double dy = target.y - search.playerY;
    const double squared = dx * dx + dy * dy;
    // The strict comparison keeps the first of two equally distant targets.
    if (squared < search.best[slot])
    {
        search.best[slot] = squared;
        search.nearest[slot] = target;
        search.found[slot] = true;
    }
}

void ItemIndicator::Update()
{
    if (started == 0)
        return;
    // The pulse advances before the search interval is tested, so it moves on every step and not
    // in jumps of 0.05 s. It makes four turns per second of frame time.
    if (highlight != 0)
    {
        highlightPhase += 4.0 * kTwoPi * videoTimer->FrameDuration();
        if (highlightPhase >= kTwoPi)
            highlightPhase -= kTwoPi;
    }
    const double now = videoTimer->clock;
    if (now < lastUpdateTime + kSearchInterval)
        return;
    lastUpdateTime = now;

    double playerX = 0.0, playerY = 0.0;
    PlayerPosition(&playerX, &playerY);
    bool groundTargetNear = false;
    for (int source = 0; source < kIndicatorTargetSourceCount; ++source)
    {
        Search search;
        search.source = static_cast<IndicatorTargetSource>(source);
        search.playerX = playerX;
        search.playerY = playerY;
        targets->visitTargets(targets->world, search.source, &VisitTarget, &search);
        const int slots = source == kGoodyTargets ? 2 : 1;
        for (int slot = 0; slot < slots; ++slot)
        {
            // A source's number doubles as its category number, so the two enums must stay
            // aligned. Goodies are the exception: slot 0 goes to category 8 and slot 1, the
            // components, to category 9.
            const int category = source == kGoodyTargets ? kIndicatorGoody + slot : source;
            IndicatorRecord& record = records[category];
            if (!search.found[slot])
            {
                record.shown = 0;
                continue;
            }
            const IndicatorTarget& nearest = search.nearest[slot];
            const bool within =
                ComputeIndicatorPosition(nearest.x, nearest.y, &record.arrowX, &record.arrowY, &record.arrowBearing,
                                         &record.labelX, &record.labelY, &record.justification, false);
            // A target within a screen of the player gets no arrow, though its places have been
            // computed.
            record.shown = within ? 0 : 1;
            if (within && (source == kGroundBossTargets || source == kGroundUnitTargets))
                groundTargetNear = true;
            if (record.shown != 0 && ShowsOwnName(category))
            {
                // The name is kept as a pointer, not copied, so its text must stay valid while
                // Draw can still use this record.
                record.object = nearest.object;
                record.hasName = nearest.hasName;
                record.name = nearest.name;
            }
        }
    }
    IndicatorRecord& warp = records[kIndicatorWarpPoint];
    // The position is computed only when a warp point is set. The half-screen bounds bring its
    // arrow up sooner than the others: at 800 by 600, a point 500 to the side already has one.
    warp.shown = warpPointSet == 1 &&
                         !ComputeIndicatorPosition(warpPointX, warpPointY, &warp.arrowX, &warp.arrowY,
                                                   &warp.arrowBearing, &warp.labelX, &warp.labelY,
                                                   &warp.justification, true)
                     ? 1
                     : 0;
    // Reported after every search, with 0 as well as 1, so the flag drops once no ground boss or
    // ground unit is near.
    if (aircraft->setGroundTargetFlag != nullptr)
        aircraft->setGroundTargetFlag(aircraft->owner, groundTargetNear ? 1 : 0);
}

void ItemIndicator::Draw()
{
    if (started == 0 || arrowImage == nullptr)
        return;
    // Swings between 0 and 0.8, while arrows that do not pulse stay at 0.5.
    const double pulseFade = highlight != 0 ? 0.4 * (1.0 + std::sin(highlightPhase)) : 0.0;
    for (int category = 0; category < kIndicatorCategoryCount; ++category)
    {
        const IndicatorRecord& record = records[category];
        if (record.shown != 1)
            continue;
        const CategoryInfo& info = kCategories[category];
        // The categories share one sprite, so its colour must be set before each draw.
        arrowImage->colorRed = info.red;
        arrowImage->colorGreen = info.green;
        arrowImage->colorBlue = info.blue;
        // Highlight 0 means none, and rows that never pulse also hold 0; without the first test
        // they would match.
        const double fade = highlight != 0 && highlight == info.pulsesOn ? pulseFade : 0.5;
        arrowImage->Draw(record.arrowX, record.arrowY, record.arrowBearing, 1.0, PlayFieldColorFade, fade);
        const char* text =
            ShowsOwnName(category) && record.hasName != 0 && record.name != nullptr ? record.name : record.label;
        // A black copy one pixel to the right and one down is drawn first, so the coloured text
        // lies over it as over a shadow.
        textRenderer->DrawTextString(text, kLabelFont, record.labelX + 1.0, record.labelY - 1.0, kScreenCoordinates,
                                     record.justification, 0.0, 0.0, 0.0, 0.5, 1.0);
        textRenderer->DrawTextString(text, kLabelFont, record.labelX, record.labelY, kScreenCoordinates,
                                     record.justification, info.red, info.green, info.blue, 0.5, 1.0);
    }
}
