// Draws the display choice dialog into its window: the miniature of the
// displays (coloured by their fitness for the game, the selected one framed
// and showing the game area, the main display with its menu bar), the
// information text, the popups, the check boxes and the buttons, in the
// drawing utilities' built-in 8 x 8 bitmap face. Drawing only: it changes
// nothing in the dialog or the display control. Main thread only.
#pragma once

#include <cstdint>

class DisplayControl;
class DisplayChoiceDialog;
namespace platform {
class DialogWindow;
}

class DisplayChoicePainter
{
public:
    static void Paint(const DisplayControl& control, const DisplayChoiceDialog& dialog,
                      platform::DialogWindow& window);

    // Width in pixels of `text` in the bitmap face.
    static int TextWidth(const char* text);
};
