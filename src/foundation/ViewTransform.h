// The view of a world: the visible area of the play field in screen
// coordinates (y grows upwards) and the world point the view follows, with
// the screen point at which it is shown. A world point (x, y) is shown at
//   x + shipTargetDisplayX - shipTargetX,  y + shipTargetDisplayY - shipTargetY.
// A plain value: the world owns one and works it out once per frame shown;
// whatever draws or culls on the play field is handed it by the world.
#pragma once

struct ViewTransform
{
    double visibleAreaLeft = 0.0;
    double visibleAreaRight = 128.0;
    double visibleAreaBottom = 0.0;
    double visibleAreaTop = 128.0;
    double visibleAreaHalfWidth = 64.0;
    double visibleAreaHalfHeight = 64.0;
    double shipTargetX = 0.0;
    double shipTargetY = 0.0;
    double shipTargetDisplayX = 0.0;
    double shipTargetDisplayY = 0.0;

    // The screen point of a world point.
    double ScreenX(double worldX) const { return worldX + shipTargetDisplayX - shipTargetX; }
    double ScreenY(double worldY) const { return worldY + shipTargetDisplayY - shipTargetY; }
    // Whether a circle of the radius around the screen point reaches into the
    // visible area (touching an edge is not enough).
    bool Reaches(double screenX, double screenY, double radius) const
    {
        return visibleAreaLeft < screenX + radius && screenX - radius < visibleAreaRight &&
               visibleAreaBottom < screenY + radius && screenY - radius < visibleAreaTop;
    }
    // The visible area becomes a whole drawing surface of the size, from the
    // origin, drawn one to one.
    void SetVisibleArea(double width, double height)
    {
        visibleAreaLeft = 0;
        visibleAreaRight = width;
        visibleAreaBottom = 0;
        visibleAreaTop = height;
        visibleAreaHalfWidth = width / 2.0;
        visibleAreaHalfHeight = height / 2.0;
    }

    bool operator==(const ViewTransform&) const = default;
};
