// The old names of the view's numbers, kept while their users move to the
// world's view (ViewTransform.h): each names the member of the program's one
// world's view of the same name (bound in World.cpp). They carry no data of
// their own.
#pragma once

class Transformation
{
public:
    static double& visibleAreaLeft;
    static double& visibleAreaRight;
    static double& visibleAreaBottom;
    static double& visibleAreaTop;
    static double& visibleAreaHalfWidth;
    static double& visibleAreaHalfHeight;
    static double& shipTargetX;
    static double& shipTargetY;
    static double& shipTargetDisplayX;
    static double& shipTargetDisplayY;

    Transformation() {}
    ~Transformation() {}

    bool Initialize() { return true; }
};

extern Transformation transformation;
