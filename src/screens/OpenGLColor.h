// A colour as the dialogs and the drawing functions pass it: red, green, blue
// and a fourth value, each 0 to 1. Flat fills take the fourth value as a
// blending alpha (0 opaque); the text renderer takes it as a transparency
// (0 draws the text in full).
#pragma once

struct OpenGLColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;
};
