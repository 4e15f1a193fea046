// The alert and progress overlays: small dialogs over the screen that raised
// them. The alert (AlertMode, dialog 32001) shows a message with an OK button
// (control 0) and waits for it; the progress overlay (ProgressMode, dialog
// 32002) shows a message while an online operation is pending and has no
// button: only the raising screen's poll ends it. The raising call makes the
// overlay dialog current in the overlay slots and requests the mode; the
// raising screen's controls stay behind the veil. Closing sets both
// requestedMode and currentMode back to the raising mode, so that screen
// continues on the next fire without its start function and without a fade.
#pragma once

#include <cstdint>
#include <string>

struct World;
struct ModeLoop;

// A message holds at most this many characters; a longer one is cut.
constexpr int kOverlayMessageLength = 255;

// Breaks a message into lines no wider than `width` in `font` by turning the
// spaces where lines end into line feeds (the length stays); a word wider
// than the line keeps a line of its own. `measure` gives the width of the
// first `count` characters of a text.
void WrapOverlayMessage(char* text, double width, double (*measure)(const char* text, int32_t count));
// Breaks every word of `text` wider than `width` (a path, mostly) into pieces
// that fit, each on a line of its own: after the last '/' that fits, or where
// the line is full when none does. WrapOverlayMessage then wraps the rest.
std::string BreakLongWords(const std::string& text, double width,
                           double (*measure)(const char* text, int32_t count));

void DisplayAlert(ModeLoop& loop, const char* text);
void Alert(ModeLoop& loop, World& w);
// What DisplayAlert does besides the dialog and the message; the mode loop
// never calls it (the alert has no start function).
void AlertStart(ModeLoop& loop);

void DisplayProgress(ModeLoop& loop, const char* text);
void Progress(ModeLoop& loop, World& w);
// What DisplayProgress does besides the dialog and the message; never called by the loop.
void ProgressStart(ModeLoop& loop);
void EndProgress(ModeLoop& loop);
