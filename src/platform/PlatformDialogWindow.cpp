/*
 * Draws a dialog's shapes and text into an SDL window through a software renderer. Create makes
 * the window and then its renderer; Destroy gives up both, along with the font, and also runs at
 * the start of Create and from the destructor. Drawing goes to the renderer and reaches the screen
 * at Present. Text is converted from Mac Roman to UTF-8, then measured or rasterised through the
 * entry points that FontLibrary returns.
 */
#include "PlatformDialogWindow.h"

#include "PlatformFontLibrary.h"
#include "PlatformText.h"

#include <SDL.h>

#include <string>

namespace platform {

namespace {

SDL_Renderer* Renderer(void* renderer)
{
    return static_cast<SDL_Renderer*>(renderer);
}

TTF_Font* Font(void* font)
{
    return static_cast<TTF_Font*>(font);
}

// Stops at the first NUL or after count bytes, whichever comes first, so the text need not be
// terminated: 5 bytes holding "Hi", a NUL and two more give a length of 2.
std::string Utf8(const char* macRoman, size_t count)
{
    size_t length = 0;
    while (length < count && macRoman[length] != '\0')
        ++length;
    return MacRomanToUtf8(std::string(macRoman, length));
}

} // namespace

DialogWindow::~DialogWindow()
{
    Destroy();
}

bool DialogWindow::Create(const char* utf8Title, int width, int height, int areaLeft, int areaTop, int areaWidth,
                          int areaHeight)
{
    // A second Create replaces the first window, and the face chosen with UseFont goes with it.
    Destroy();
    int32_t error = kNoError;
    // Half the spare space goes on each side: a 400 wide window in a 1000 wide area starting at
    // 100 lands at 100 + 300 = 400. A window larger than the area gets a negative offset and
    // overhangs both sides.
    const int left = areaLeft + (areaWidth - width) / 2;
    const int top = areaTop + (areaHeight - height) / 2;
    window = CreateDocumentWindow(utf8Title, left, top, width, height, error);
    if (window == nullptr)
        return false;
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(WindowPort(window));
    // The software renderer draws into the window's own surface: no second
    // OpenGL context beside the game's, and its pixels can be read back.
    renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr)
    {
        // The window is undone too, so IsCreated() never reports a window that has no renderer.
        DisposeWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

void DialogWindow::Destroy()
{
    CloseFont();
    if (renderer != nullptr)
        SDL_DestroyRenderer(Renderer(renderer));
    // Clearing the pointers lets Destroy run again, as the destructor does after an explicit call,
    // without releasing anything twice.
    renderer = nullptr;
    if (window != nullptr)
        DisposeWindow(window);
    window = nullptr;
}

bool DialogWindow::Show()
{
    if (window == nullptr)
        return false;
    ShowWindow(window);
    SDL_RaiseWindow(static_cast<SDL_Window*>(WindowPort(window)));
    return true;
}

void DialogWindow::SetColour(uint8_t red, uint8_t green, uint8_t blue)
{
    // Kept besides the renderer's own draw colour because text does not use that one: DrawText
    // passes these bytes as the ink.
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
    if (renderer != nullptr)
        SDL_SetRenderDrawColor(Renderer(renderer), red, green, blue, 255);
}

void DialogWindow::FillRect(int left, int top, int width, int height)
{
    if (renderer == nullptr || width <= 0 || height <= 0)
        return;
    const SDL_Rect rect{left, top, width, height};
    SDL_RenderFillRect(Renderer(renderer), &rect);
}

void DialogWindow::DrawLine(int x1, int y1, int x2, int y2)
{
    if (renderer != nullptr)
        SDL_RenderDrawLine(Renderer(renderer), x1, y1, x2, y2);
}

void DialogWindow::DrawPoint(int x, int y)
{
    if (renderer != nullptr)
        SDL_RenderDrawPoint(Renderer(renderer), x, y);
}

void DialogWindow::Present()
{
    if (renderer != nullptr)
        SDL_RenderPresent(Renderer(renderer));
}

bool DialogWindow::ReadPixels(Picture& picture) const
{
    if (renderer == nullptr)
        return false;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(Renderer(renderer), &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    // The buffer must have its full size before SDL writes into it. Rows are packed at four bytes
    // a pixel, so a 640 wide picture has a pitch of 2560.
    picture.Resize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    return SDL_RenderReadPixels(Renderer(renderer), nullptr, SDL_PIXELFORMAT_ABGR8888, picture.pixels.data(),
                                width * 4) == 0;
}

bool DialogWindow::UseFont(const char* path, int pixelSize)
{
    // The old face goes before the arguments are checked, so a failed call leaves no face rather
    // than the previous one.
    CloseFont();
    if (path == nullptr || path[0] == '\0' || pixelSize <= 0)
        return false;
    const FontEntryPoints* ttf = FontLibrary();
    if (ttf == nullptr || ttf->Init() != 0)
        return false;
    font = ttf->OpenFont(path, pixelSize);
    if (font == nullptr)
    {
        // An open font holds one Init; with no font to hold it, it is given back here instead of
        // in CloseFont.
        ttf->Quit();
        return false;
    }
    ttf->SetFontHinting(Font(font), TTF_HINTING_LIGHT);
    return true;
}

const char* DialogWindow::FontLibraryFailure()
{
    return FontLibraryFailureSoFar().c_str();
}

void DialogWindow::CloseFont()
{
    // A font is only ever opened through the library.
    if (font == nullptr)
        return;
    const FontEntryPoints* ttf = FontLibrary();
    // The face is closed before Quit, which may shut down the library it belongs to.
    ttf->CloseFont(Font(font));
    font = nullptr;
    ttf->Quit();
}

int DialogWindow::TextWidth(const char* macRoman, size_t count) const
{
    if (font == nullptr || macRoman == nullptr || count == 0)
        return 0;
    int width = 0, height = 0;
    if (FontLibrary()->SizeUTF8(Font(font), Utf8(macRoman, count).c_str(), &width, &height) != 0)
        return 0;
    return width;
}

int DialogWindow::LineHeight() const
{
    return font != nullptr ? FontLibrary()->FontHeight(Font(font)) : 0;
}

int DialogWindow::DrawText(int x, int y, const char* macRoman, size_t count)
{
    if (font == nullptr || renderer == nullptr || macRoman == nullptr || count == 0 || macRoman[0] == '\0')
        return 0;
    const SDL_Color ink{colour[0], colour[1], colour[2], 255};
    SDL_Surface* surface = FontLibrary()->RenderUTF8_Blended(Font(font), Utf8(macRoman, count).c_str(), ink);
    if (surface == nullptr)
        return 0;
    const int width = surface->w;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Renderer(renderer), surface);
    if (texture != nullptr)
    {
        // The target takes the surface's own size, so the glyphs are copied unscaled.
        const SDL_Rect target{x, y, surface->w, surface->h};
        SDL_RenderCopy(Renderer(renderer), texture, nullptr, &target);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
    return width;
}

} // namespace platform
