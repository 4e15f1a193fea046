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
// - UseFont() opens a TrueType face (FreeType through SDL2_ttf, opened at run
//   time: PlatformFontLibrary.h) for the text calls; false, and no face, when
//   the file or the library cannot be opened (FontLibraryFailure() says why
//   of the library, empty when it opened or was not needed yet). Texts are Mac
//   Roman; DrawText() draws in the current colour with the top of the face's
//   line box at y and gives the width drawn. Without a face they do nothing.
// Main thread only.
#pragma once

#include <cstddef>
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

    bool UseFont(const char* path, int pixelSize);
    static const char* FontLibraryFailure();
    bool HasFont() const { return font != nullptr; }
    int TextWidth(const char* macRoman, size_t count) const;
    int LineHeight() const;
    int DrawText(int x, int y, const char* macRoman, size_t count);

private:
    void CloseFont();

    Window* window = nullptr;
    void* renderer = nullptr; // SDL_Renderer*
    void* font = nullptr;     // TTF_Font*
    uint8_t colour[3] = {0, 0, 0};
};

} // namespace platform
