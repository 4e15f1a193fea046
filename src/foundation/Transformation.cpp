#include "Transformation.h"

double Transformation::visibleAreaLeft = 0.0;
double Transformation::visibleAreaRight = 128.0;
double Transformation::visibleAreaBottom = 0.0;
double Transformation::visibleAreaTop = 128.0;
double Transformation::visibleAreaHalfWidth = 64.0;
double Transformation::visibleAreaHalfHeight = 64.0;
double Transformation::shipTargetX = 0.0;
double Transformation::shipTargetY = 0.0;
double Transformation::shipTargetDisplayX = 0.0;
double Transformation::shipTargetDisplayY = 0.0;

Transformation transformation;
