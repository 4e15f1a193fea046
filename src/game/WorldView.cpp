#include "WorldView.h"
#include "World.h"

#include <algorithm>

#include "CarrierLanding.h"

#include "Collisions.h"
#include "Game.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "PlayerAircraftList.h"
#include "Transformation.h"
#include "VideoTimer.h"

double& screenScale = world.view.screenScale;
double& screenScaleTarget = world.view.screenScaleTarget;
int32_t& key7Down = world.view.key7Down;
double& shipDisplayInsetX = world.view.shipDisplayInsetX;
double& shipDisplayInsetY = world.view.shipDisplayInsetY;
double& minimumShipDisplayInsetX = world.view.minimumShipDisplayInsetX;
double& minimumShipDisplayInsetY = world.view.minimumShipDisplayInsetY;
double& maximumShipDisplayInsetX = world.view.maximumShipDisplayInsetX;
double& maximumShipDisplayInsetY = world.view.maximumShipDisplayInsetY;
double& minimumMapShipX = world.view.minimumMapShipX;
double& maximumMapShipX = world.view.maximumMapShipX;
double& minimumMapShipY = world.view.minimumMapShipY;
double& maximumMapShipY = world.view.maximumMapShipY;
double& minimumFreeShipX = world.view.minimumFreeShipX;
double& maximumFreeShipX = world.view.maximumFreeShipX;
double& minimumFreeShipY = world.view.minimumFreeShipY;
double& maximumFreeShipY = world.view.maximumFreeShipY;
double& edgeAvoidanceMinimumMapShipX = world.view.edgeAvoidanceMinimumMapShipX;
double& edgeAvoidanceMaximumMapShipX = world.view.edgeAvoidanceMaximumMapShipX;
double& edgeAvoidanceMinimumMapShipY = world.view.edgeAvoidanceMinimumMapShipY;
double& edgeAvoidanceMaximumMapShipY = world.view.edgeAvoidanceMaximumMapShipY;
double& backgroundXOffset = world.view.backgroundXOffset;
double& backgroundYOffset = world.view.backgroundYOffset;
double& backgroundAreaWidth = world.view.backgroundAreaWidth;
double& backgroundAreaHeight = world.view.backgroundAreaHeight;
double& shipDisplayX = world.view.shipDisplayX;
double& shipDisplayY = world.view.shipDisplayY;
const uint32_t* mapDetailSetting = nullptr;

namespace {

// One axis of the edge curves: a parabola from the free boundary (the normal
// display point, zero slope) to the display inset where the ship stands at
// its inset from the map edge.
struct AxisCurve
{
    double minimumInset = 0, maximumInset = 0;
    double minimumMap = 0, maximumMap = 0;
    double minimumFree = 0, maximumFree = 0;
    double avoidMinimum = 0, avoidMaximum = 0;
    double minA = 0, minB = 0, minC = 0, maxA = 0, maxB = 0, maxC = 0;
};

AxisCurve AxisCurveOf(double low, double high, double inset, double area, double scale, double normal)
{
    AxisCurve curve;
    curve.minimumInset = inset * scale;
    curve.maximumInset = area - inset * scale;
    curve.minimumMap = low + inset;
    curve.maximumMap = high - inset;
    curve.minimumFree = low + area / scale;
    curve.maximumFree = high - area / scale;
    if (curve.maximumFree < curve.minimumFree)
        curve.minimumFree = curve.maximumFree = (curve.minimumFree + curve.maximumFree) / 2.0;
    curve.avoidMinimum = low + 8.0 * inset;
    curve.avoidMaximum = high - 8.0 * inset;
    // A free boundary on the map limit has no curve (it would divide by zero).
    const double leftSpan = curve.minimumFree - curve.minimumMap;
    const double rightSpan = curve.maximumFree - curve.maximumMap;
    curve.minA = leftSpan != 0.0 ? (curve.minimumInset - normal) / (leftSpan * leftSpan) : 0.0;
    curve.minB = -2.0 * curve.minA * curve.minimumFree;
    curve.minC = normal + curve.minA * curve.minimumFree * curve.minimumFree;
    curve.maxA = rightSpan != 0.0 ? (curve.maximumInset - normal) / (rightSpan * rightSpan) : 0.0;
    curve.maxB = -2.0 * curve.maxA * curve.maximumFree;
    curve.maxC = normal + curve.maxA * curve.maximumFree * curve.maximumFree;
    return curve;
}

double DisplayPoint(const AxisCurve& curve, double p, double normal)
{
    if (p < curve.minimumFree)
        return (curve.minA * p + curve.minB) * p + curve.minC;
    if (p > curve.maximumFree)
        return (curve.maxA * p + curve.maxB) * p + curve.maxC;
    return normal;
}

AxisCurve curveX, curveY;

// The display point of one axis moved, where it must be, so that the map
// covers the screen: the curves above keep its edges off screen only while
// the map spans two screens or more, and a view shake pushes them further.
// A map narrower than the screen is centred on it.
double KeepMapOnScreen(double display, double target, double low, double high, double area, double scale)
{
    const double shown = (high - low) * scale;
    if (shown <= area)
        return (area - shown) / 2.0 + (target - low) * scale;
    const double least = area - (high - target) * scale; // the far edge on the screen's far edge
    const double most = (target - low) * scale;          // the near edge on the screen's near edge
    return std::clamp(display, least, most);
}

bool ViewFrozen()
{
    return gameLevelMode >= 38 && gameLevelMode <= 41;
}

} // namespace

void ControlledAircraftInsets(double* insetX, double* insetY)
{
    const PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    const PlayerAircraft* aircraft = pool != nullptr ? pool->controlledAircraft : nullptr;
    double x = 64.0, y = 64.0;
    if (aircraft != nullptr && aircraft->imageHalfWidth > 0.0f && aircraft->imageHalfHeight > 0.0f)
    {
        x = aircraft->imageHalfWidth;
        y = aircraft->imageHalfHeight;
    }
    *insetX = x;
    *insetY = y;
}

void ComputeEdgeCurves(double insetX, double insetY, double scale)
{
    const Collisions* field = Collisions::collisions;
    if (field == nullptr || !(scale > 0.0))
        return;
    shipDisplayInsetX = insetX;
    shipDisplayInsetY = insetY;
    curveX = AxisCurveOf(field->mapMinX, field->mapMaxX, insetX, static_cast<double>(gameAreaWidth), scale, shipX);
    curveY = AxisCurveOf(field->mapMinY, field->mapMaxY, insetY, static_cast<double>(gameAreaHeight), scale, shipY);
    minimumShipDisplayInsetX = curveX.minimumInset;
    maximumShipDisplayInsetX = curveX.maximumInset;
    minimumShipDisplayInsetY = curveY.minimumInset;
    maximumShipDisplayInsetY = curveY.maximumInset;
    minimumMapShipX = curveX.minimumMap;
    maximumMapShipX = curveX.maximumMap;
    minimumMapShipY = curveY.minimumMap;
    maximumMapShipY = curveY.maximumMap;
    minimumFreeShipX = curveX.minimumFree;
    maximumFreeShipX = curveX.maximumFree;
    minimumFreeShipY = curveY.minimumFree;
    maximumFreeShipY = curveY.maximumFree;
    edgeAvoidanceMinimumMapShipX = curveX.avoidMinimum;
    edgeAvoidanceMaximumMapShipX = curveX.avoidMaximum;
    edgeAvoidanceMinimumMapShipY = curveY.avoidMinimum;
    edgeAvoidanceMaximumMapShipY = curveY.avoidMaximum;
}

double ZoomTarget()
{
    if (currentMode == ShipSelectScreenMode || key7Down != 0)
        return 2.0;
    if (gameLevelMode == 40 || gameLevelMode == 41)
        return kWidestZoom;
    const int32_t m = gameLevelMode;
    if ((m >= 6 && m <= 9) || (m >= 16 && m <= 19) || (m >= 21 && m <= 24) || (m >= 26 && m <= 29))
        return 0.667;
    return 0.8;
}

void UpdateWorldView()
{
    double insetX = 64.0, insetY = 64.0;
    ControlledAircraftInsets(&insetX, &insetY);
    ComputeEdgeCurves(insetX, insetY, screenScale);

    const PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    PlayerAircraft* aircraft = pool != nullptr ? pool->controlledAircraft : nullptr;
    if (aircraft != nullptr && !ViewFrozen())
    {
        const double px = aircraft->x, py = aircraft->y;
        // The aircraft's view shake after a hit moves the view, not the curve.
        const double ox = aircraft->hitShakeX, oy = aircraft->hitShakeY;
        shipDisplayX = DisplayPoint(curveX, px, shipX);
        shipDisplayY = DisplayPoint(curveY, py, shipY);
        if (const Collisions* field = Collisions::collisions; field != nullptr && screenScale > 0.0)
        {
            shipDisplayX = KeepMapOnScreen(shipDisplayX, px + ox, field->mapMinX, field->mapMaxX,
                                           static_cast<double>(gameAreaWidth), screenScale);
            shipDisplayY = KeepMapOnScreen(shipDisplayY, py + oy, field->mapMinY, field->mapMaxY,
                                           static_cast<double>(gameAreaHeight), screenScale);
        }
        Transformation::shipTargetDisplayX = shipDisplayX;
        Transformation::shipTargetDisplayY = shipDisplayY;
        Transformation::shipTargetX = px + ox;
        Transformation::shipTargetY = py + oy;
        backgroundXOffset = px + ox - shipDisplayX;
        backgroundYOffset = py + oy - shipDisplayY;
        Transformation::visibleAreaLeft = -shipDisplayX;
        Transformation::visibleAreaRight = shipDisplayX + static_cast<double>(displayAreaWidth) / screenScale;
        Transformation::visibleAreaHalfWidth =
            (Transformation::visibleAreaRight - Transformation::visibleAreaLeft) / 2.0;
        Transformation::visibleAreaBottom = -shipDisplayY;
        Transformation::visibleAreaTop = shipDisplayY + static_cast<double>(displayAreaHeight) / screenScale;
        Transformation::visibleAreaHalfHeight =
            (Transformation::visibleAreaTop - Transformation::visibleAreaBottom) / 2.0;
    }

    // The view closes in on a landing aircraft.
    FollowCarrierRunWithView();
}

double MapFillingZoom()
{
    const Collisions* field = Collisions::collisions;
    if (field == nullptr || !(field->mapMaxX > field->mapMinX) || !(field->mapMaxY > field->mapMinY))
        return 0.0;
    return std::max(static_cast<double>(gameAreaWidth) / (field->mapMaxX - field->mapMinX),
                    static_cast<double>(gameAreaHeight) / (field->mapMaxY - field->mapMinY));
}

void MoveZoom()
{
    screenScaleTarget = std::max(ZoomTarget(), MapFillingZoom());
    const double dt = VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->FrameDuration() : 0.01;
    const double t = screenScaleTarget;
    double s = screenScale;
    if (t > s)
    {
        s = s + dt * (1.25 * t - s);
        if (s > t)
            s = t;
    }
    else if (t < s)
    {
        s = s - dt * (s - 0.8 * t);
        if (s < t)
            s = t;
    }
    screenScale = s;
    const PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    PlayerAircraft* aircraft = pool != nullptr ? pool->controlledAircraft : nullptr;
    if (aircraft != nullptr)
        aircraft->SetBombSightScaling(screenScale);
}
