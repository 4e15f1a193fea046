// The colour mode of a sprite draw, always passed with an intensity f (a
// double, normally 0 to 1). SpriteImage turns each value into a texture
// environment, a blend function and a current colour before drawing the quad;
// modes 3 to 9 draw the quad twice (the tinted frame, then a flash of the
// frame's own colours times 1 - f). A value above 25 sets no state and draws
// with whatever earlier drawing left.
#pragma once

enum PlayFieldTransform : int
{
    PlayFieldNormal = 0,
    PlayFieldShadow = 1,
    PlayFieldDarken = 2,
    PlayFieldFlashWhite = 3,
    PlayFieldFlashRed = 4,
    PlayFieldFlashGreen = 5,
    PlayFieldFlashBlue = 6,
    PlayFieldFlashYellow = 7,
    PlayFieldFlashCyan = 8,
    PlayFieldFlashMagenta = 9,
    PlayFieldFade = 10,
    PlayFieldTintRed = 11,
    PlayFieldTintGreen = 12,
    PlayFieldTintBlue = 13,
    PlayFieldTintYellow = 14,
    PlayFieldTintCyan = 15,
    PlayFieldTintMagenta = 16,
    PlayFieldFadeTintRed = 17,
    PlayFieldFadeTintGreen = 18,
    PlayFieldFadeTintBlue = 19,
    PlayFieldFadeTintYellow = 20,
    PlayFieldFadeTintCyan = 21,
    PlayFieldFadeTintMagenta = 22,
    PlayFieldGlow = 23,
    PlayFieldColorFade = 24,
    PlayFieldColorGlow = 25
};
