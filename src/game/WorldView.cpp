#include "WorldView.h"
#include "World.h"

#include <algorithm>

#include "CarrierLanding.h"

#include "Collisions.h"
#include "Game.h"
#include "GameGlobals.h"
#include "PlayerAircraftList.h"
#include "VideoTimer.h"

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

bool ViewFrozen(const World& w)
{
    return w.step.gameLevelMode >= 38 && w.step.gameLevelMode <= 41;
}

} // namespace

void ControlledAircraftInsets(const World& w, double* insetX, double* insetY)
{
    const PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    double x = 64.0, y = 64.0;
    if (aircraft != nullptr && aircraft->imageHalfWidth > 0.0f && aircraft->imageHalfHeight > 0.0f)
    {
        x = aircraft->imageHalfWidth;
        y = aircraft->imageHalfHeight;
    }
    *insetX = x;
    *insetY = y;
}

namespace {

// The edge curves of both axes for the view at `scale`, with the view's limits
// they give; false, changing nothing, without a field or a scale. The curves
// are worked out again at each call, so nothing of them outlives the step.
bool EdgeCurves(World& w, double insetX, double insetY, double scale, AxisCurve* curveXOut, AxisCurve* curveYOut)
{
    World::View& view = w.view;
    const Collisions* field = &w.field;
    if (!(scale > 0.0))
        return false;
    AxisCurve& curveX = *curveXOut;
    AxisCurve& curveY = *curveYOut;
    view.shipDisplayInsetX = insetX;
    view.shipDisplayInsetY = insetY;
    curveX = AxisCurveOf(field->mapMinX, field->mapMaxX, insetX, static_cast<double>(gameAreaWidth), scale, shipX);
    curveY = AxisCurveOf(field->mapMinY, field->mapMaxY, insetY, static_cast<double>(gameAreaHeight), scale, shipY);
    view.minimumShipDisplayInsetX = curveX.minimumInset;
    view.maximumShipDisplayInsetX = curveX.maximumInset;
    view.minimumShipDisplayInsetY = curveY.minimumInset;
    view.maximumShipDisplayInsetY = curveY.maximumInset;
    view.minimumMapShipX = curveX.minimumMap;
    view.maximumMapShipX = curveX.maximumMap;
    view.minimumMapShipY = curveY.minimumMap;
    view.maximumMapShipY = curveY.maximumMap;
    view.minimumFreeShipX = curveX.minimumFree;
    view.maximumFreeShipX = curveX.maximumFree;
    view.minimumFreeShipY = curveY.minimumFree;
    view.maximumFreeShipY = curveY.maximumFree;
    view.edgeAvoidanceMinimumMapShipX = curveX.avoidMinimum;
    view.edgeAvoidanceMaximumMapShipX = curveX.avoidMaximum;
    view.edgeAvoidanceMinimumMapShipY = curveY.avoidMinimum;
    view.edgeAvoidanceMaximumMapShipY = curveY.avoidMaximum;
    return true;
}

} // namespace

void ComputeEdgeCurves(World& w, double insetX, double insetY, double scale)
{
    AxisCurve curveX, curveY;
    EdgeCurves(w, insetX, insetY, scale, &curveX, &curveY);
}

double ZoomTarget(const World& w)
{
    const World::View& view = w.view;
    if (view.shipSelectionShown != 0 || view.key7Down != 0)
        return 2.0;
    if (w.step.gameLevelMode == 40 || w.step.gameLevelMode == 41)
        return kWidestZoom;
    const int32_t m = w.step.gameLevelMode;
    if ((m >= 6 && m <= 9) || (m >= 16 && m <= 19) || (m >= 21 && m <= 24) || (m >= 26 && m <= 29))
        return 0.667;
    return 0.8;
}

void UpdateWorldView(World& w)
{
    World::View& view = w.view;
    double insetX = 64.0, insetY = 64.0;
    ControlledAircraftInsets(w, &insetX, &insetY);
    AxisCurve curveX, curveY;
    const bool curved = EdgeCurves(w, insetX, insetY, view.screenScale, &curveX, &curveY);

    PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    if (aircraft != nullptr && !ViewFrozen(w))
    {
        const double px = aircraft->x, py = aircraft->y;
        // The aircraft's view shake after a hit moves the view, not the curve.
        const double ox = aircraft->damage.hitShakeX, oy = aircraft->damage.hitShakeY;
        // Without curves (no field, no scale) the ship stays at its normal point.
        view.shipDisplayX = curved ? DisplayPoint(curveX, px, shipX) : shipX;
        view.shipDisplayY = curved ? DisplayPoint(curveY, py, shipY) : shipY;
        if (const Collisions* field = &w.field; view.screenScale > 0.0)
        {
            view.shipDisplayX = KeepMapOnScreen(view.shipDisplayX, px + ox, field->mapMinX, field->mapMaxX,
                                                static_cast<double>(gameAreaWidth), view.screenScale);
            view.shipDisplayY = KeepMapOnScreen(view.shipDisplayY, py + oy, field->mapMinY, field->mapMaxY,
                                                static_cast<double>(gameAreaHeight), view.screenScale);
        }
        ViewTransform& shown = w.viewTransform;
        shown.shipTargetDisplayX = view.shipDisplayX;
        shown.shipTargetDisplayY = view.shipDisplayY;
        shown.shipTargetX = px + ox;
        shown.shipTargetY = py + oy;
        view.backgroundXOffset = px + ox - view.shipDisplayX;
        view.backgroundYOffset = py + oy - view.shipDisplayY;
        shown.visibleAreaLeft = -view.shipDisplayX;
        shown.visibleAreaRight = view.shipDisplayX + static_cast<double>(displayAreaWidth) / view.screenScale;
        shown.visibleAreaHalfWidth = (shown.visibleAreaRight - shown.visibleAreaLeft) / 2.0;
        shown.visibleAreaBottom = -view.shipDisplayY;
        shown.visibleAreaTop = view.shipDisplayY + static_cast<double>(displayAreaHeight) / view.screenScale;
        shown.visibleAreaHalfHeight = (shown.visibleAreaTop - shown.visibleAreaBottom) / 2.0;
    }

    // The view closes in on a landing aircraft.
    FollowCarrierRunWithView(w, w.carrier);
}

double MapFillingZoom(const World& w)
{
    const Collisions* field = &w.field;
    if (!(field->mapMaxX > field->mapMinX) || !(field->mapMaxY > field->mapMinY))
        return 0.0;
    return std::max(static_cast<double>(gameAreaWidth) / (field->mapMaxX - field->mapMinX),
                    static_cast<double>(gameAreaHeight) / (field->mapMaxY - field->mapMinY));
}

void MoveZoom(World& w)
{
    World::View& view = w.view;
    view.screenScaleTarget = std::max(ZoomTarget(w), MapFillingZoom(w));
    const double dt = w.timer.FrameDuration();
    const double t = view.screenScaleTarget;
    double s = view.screenScale;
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
    view.screenScale = s;
    PlayerAircraft* aircraft = w.playerAircraftList.controlledAircraft;
    if (aircraft != nullptr)
        aircraft->SetBombSightScaling(view.screenScale);
}
