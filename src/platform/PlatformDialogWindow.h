// A window the program draws itself, for its dialogs: flat shapes, lines and
// points in 8-bit colours, drawn with SDL's software renderer and shown with
// Present().
//
// Contract:
// - Create() makes a hidden document window (PlatformWindow.h, so it takes
//   event handlers and can be modal) of width x height pixels centred on the
//   rectangle given in display coordinates, and a renderer for it; false, with
//   nothing left behind, when there is no video device or no renderer.
// - The drawing calls do nothing before Create(); coordinates are the window's
//   content coordinates, y down.
// - ReadPixels() gives what was last drawn, as RGBA rows from the top.
// Main thread only.
#pragma once

#include <cstdint>

#include "PlatformPicture.h"
#include "PlatformWindow.h"

namespace platform {

class DialogWindow
{
public:
    DialogWindow() = default;
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    bool Create(const char* utf8Title, int width, int height, int areaLeft, int areaTop, int areaWidth,
                int areaHeight);
    void Destroy();
    bool IsCreated() const { return window != nullptr; }
    Window* GetWindow() const { return window; }
    bool Show();

    void SetColour(uint8_t red, uint8_t green, uint8_t blue);
    void FillRect(int left, int top, int width, int height);
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawPoint(int x, int y);
    void Present();
    bool ReadPixels(Picture& picture) const;

private:
    Window* window = nullptr;
    void* renderer = nullptr; // SDL_Renderer*
};

} // namespace platform
