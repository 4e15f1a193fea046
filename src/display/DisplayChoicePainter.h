// Draws the display choice dialog into its window: the miniature of the
// displays (coloured by their fitness for the game, the selected one framed
// and showing the game area, the main display with its menu bar), the
// information text, the popups, the check boxes and the buttons. Texts are
// drawn in DejaVu Sans (found at run time, drawn by FreeType) once UseFace()
// has opened it in the window, else in the drawing utilities' built-in 8 x 8
// bitmap face. Drawing only: it changes nothing in the dialog or the display
// control. Main thread only.
#pragma once

#include <cstdint>

class DisplayControl;
class DisplayChoiceDialog;
struct ChoiceControl;
namespace platform {
class DialogWindow;
}

class DisplayChoicePainter
{
public:
    static void Paint(const DisplayControl& control, const DisplayChoiceDialog& dialog,
                      platform::DialogWindow& window);

    // Draws a small dialog of static texts and buttons in the same look (the
    // resolution confirmation's): the face over width x height, then each
    // control; button `defaultButton` has the thick frame, `pressedButton` is
    // drawn held down (0 for none).
    static void PaintControls(const ChoiceControl* controls, int count, int width, int height, int32_t defaultButton,
                              int32_t pressedButton, platform::DialogWindow& window);

    // Opens the dialog's face in `window`; false (logged) when the font file
    // is missing, and the built-in face is used.
    static bool UseFace(platform::DialogWindow& window);
};
