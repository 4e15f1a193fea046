// The game's one OpenGL drawing context.
//
// It maps the game area (game units, 1024 x 768 in this game) onto the
// drawable: scaled to fit with the spare band showing more of the play field,
// stretched, or one pixel per unit in the centre. Other parts read its fields
// directly: the flags, the projection bounds, the drawable size, the on-screen
// game area, the scale ratios and the memory sizes.
//
// Drawing and swapping happen only while `initialized` is 1 and
// `contextDisabled` is 0; screens clear, draw and then call SwapBuffers().
#pragma once

#include <cstdint>

#include "PlatformGLContext.h"
#include "PlatformWindow.h"
#include "ViewTransform.h"

class MGLProperties;
class MWindow;

using GraphicsDevice = const platform::PlatformDisplay*;

class GLBuffer
{
public:
    static GLBuffer* glBuffer;

    // Used when the renderer does not say how much memory it has.
    static constexpr double kDefaultVideoMemoryMB = 256.0;

    GLBuffer();
    ~GLBuffer();
    GLBuffer(const GLBuffer&) = delete;
    GLBuffer& operator=(const GLBuffer&) = delete;

    bool Initialize(GraphicsDevice device, MWindow* gameWindow, uint32_t gameWidth,
                    uint32_t gameHeight, uint32_t displayW, uint32_t displayH,
                    uint32_t displayRate, bool use16Bit, bool scale, bool squarePixels,
                    bool fullScreen, bool inWindow, bool currentResolution);

    // Computes the projection bounds and the on-screen game area from the
    // game area, the drawable size and the mode flags, then loads the
    // projection when a context is current.
    void SetViewingParameters();
    void ComputeViewingParameters();
    void ConvertDisplayToGameCoordinates(int32_t x, int32_t y, int16_t* gameX, int16_t* gameY) const;

    bool GetWindowParameters();
    bool UpdateWindowParameters();
    // The rectangle becomes the whole drawing surface, and the view's visible
    // area the rectangle's size.
    bool SetBufferRectangle(ViewTransform& view, int16_t x, int16_t y, int16_t width, int16_t height);

    bool EnableVBLSynch();
    bool DisableVBLSynch();
    bool DisableContext();
    bool EnableContext();
    bool DestroyContext();
    bool SetNewWindow(MWindow* newWindow);
    bool IsExtensionSupported(const char* extensionName) const;
    int32_t ReportAGLError();

    // The window the context draws into, as a platform window that event
    // handlers can be installed on (an adopted one: it goes with the context);
    // null without a context.
    platform::Window* ContextWindow() const;
    // Swaps the buffers while the context is initialized and enabled.
    void SwapBuffers();
    // Whether a frame drawn now is worth drawing: the buffer is initialized
    // and enabled, and its window is neither hidden nor minimised.
    bool CanDraw() const { return initialized != 0 && contextDisabled == 0 && !context.IsObscured(); }

    int32_t initialized = 0;
    int32_t contextDisabled = 0;
    MGLProperties* glProperties = nullptr;
    GraphicsDevice graphicsDevice = nullptr;
    MWindow* window = nullptr;
    platform::PlatformGLContext context;
    uint32_t gameAreaWidth = 0, gameAreaHeight = 0;
    uint32_t displayWidth = 0, displayHeight = 0, displayRefreshRate = 0;
    int16_t drawableX = 0, drawableY = 0, drawableWidth = 0, drawableHeight = 0;
    int32_t bufferRectangleActive = 0;
    int16_t bufferRectangle[4] = {0, 0, 0, 0};
    int32_t use16BitGraphics = 0, scaleGraphics = 0, useSquarePixels = 0;
    int32_t useFullScreen = 0, runInWindow = 0, useCurrentResolution = 0;
    int32_t hasMultitexture = 0;
    int32_t multitextureUnits = 0;
    double videoMemoryMB = 0.0, textureMemoryMB = 0.0;
    double viewLeft = 0.0, viewBottom = 0.0, viewRight = 0.0, viewTop = 0.0;
    int16_t gameAreaLeft = 0, gameAreaTop = 0, gameAreaRight = 0, gameAreaBottom = 0;
    double displayScaleX = 1.0, displayScaleY = 1.0, gameScaleX = 1.0, gameScaleY = 1.0;
    // Whether the projection needs the scissor box that masks the spare band
    // (one-to-one mode, full screen), and the box itself.
    int32_t scissorActive = 0;
    int32_t scissorBox[4] = {0, 0, 0, 0};

private:
    void ReportRenderer();
    void ReportContext();
    void ReportPixelFormat();
    void LoadProjection() const;
    // Checks that the buffer is usable (logging why not) and sets the swap interval.
    bool SetVBLSynch(int interval);
};

extern GLBuffer glBuffer;
