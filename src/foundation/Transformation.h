// The view statics: the visible area of the play field in screen coordinates
// (y grows upwards) and the world point the view follows, with the screen point
// at which it is shown. Shared by every Transformation object; they carry no
// data of their own. A world point (x, y) is shown at
//   x + shipTargetDisplayX - shipTargetX,  y + shipTargetDisplayY - shipTargetY.
#pragma once

class Transformation
{
public:
    static double visibleAreaLeft;
    static double visibleAreaRight;
    static double visibleAreaBottom;
    static double visibleAreaTop;
    static double visibleAreaHalfWidth;
    static double visibleAreaHalfHeight;
    static double shipTargetX;
    static double shipTargetY;
    static double shipTargetDisplayX;
    static double shipTargetDisplayY;

    Transformation() {}
    ~Transformation() {}

    bool Initialize() { return true; }
};

extern Transformation transformation;
