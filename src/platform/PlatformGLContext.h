// The game's OpenGL drawing surface: one window with an OpenGL compatibility
// context (fixed-function pipeline, OpenGL 1.x calls work on it).
//
// Contract:
// - Create() makes a window and a context and makes the context current.
//   Full screen: a full-screen window on the given display, in the given mode
//   (0 width/height/rate keep the display's current mode). Windowed: a window
//   whose drawable is width x height at (x, y) in global coordinates, or,
//   asked `centred`, centred on the given display (CentredOrigin).
//   Software renderers (Mesa llvmpipe) are accepted: nothing is refused for
//   lack of acceleration. A failure leaves nothing behind and returns false.
// - Swap() swaps the buffers; SetSwapInterval(1) waits for the retrace, 0 does
//   not. A driver that cannot change the interval answers false.
// - Detach() leaves the context alive but no longer current, Attach() makes it
//   current again (the drawing context's disable/enable pair).
// - GetDrawableSize() gives the drawable in pixels, GetWindowBounds() the
//   window's content area in global coordinates.
// - QueryVideoMemory() asks the renderer how much memory it has, in bytes:
//   GLX_MESA_query_renderer under X11, GL_NVX_gpu_memory_info where listed.
//   When the renderer does not tell, it answers false and the caller uses its
//   default.
// - QueryPixelFormat() reports what the context was given (double buffer,
//   depth and colour bits, whether the renderer is hardware accelerated where
//   that is known). Properties the old pixel formats had and that have no
//   equivalent here (renderer mode bits, client storage) are not reported.
// - A context made before the game's only to look at the renderer (the
//   display probe's) is kept rather than deleted: KeepSpareContext() takes it
//   with the colour and depth bits it was made for (SetContextAttributes()
//   with those bits before its window was made), and the next Create() whose
//   request asks for the same bits makes it current on its own window instead
//   of making a context (a context costs milliseconds of the start-up). Its
//   viewport and scissor box are then set to the drawable, as a new
//   context's are. A Create() that asks for other bits, or DropSpareContext(),
//   deletes it. A kept context holds a reference on SDL's video, so it stays
//   valid until it is taken or dropped.
// - HasCurrentContext() tells whether any context of this layer is current on
//   the calling thread; without one, sprite sheets keep their metadata only.
// - A window here keeps nothing of what was drawn into it: uncovered, it
//   shows garbage until it is drawn again. CopyPictureToWindow() shows a
//   picture in a context's window and keeps it there: each time the window
//   system asks for the window to be drawn again (the platform's "exposed"
//   event, which DispatchPendingEvents hands to RedrawKeptPicture), the
//   context draws it again, current or not, and swaps. Attach() gives the
//   window back to the caller's drawing (the picture is no longer shown on
//   its own; its memory is kept for the next picture), Destroy() frees it.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// The display a drawing context runs on (the old platform's graphics device).
struct PlatformDisplay
{
    int index = 0;
};

struct GLContextRequest
{
    bool fullScreen = false;
    int display = 0;                 // display index for full screen
    int x = 0, y = 0;                // windowed: top-left of the drawable, global coordinates
    bool centred = false;            // windowed: centred on `display` instead of at (x, y)
    uint32_t width = 0;              // windowed: drawable size; full screen: display mode
    uint32_t height = 0;
    uint32_t refreshRate = 0;        // full screen: mode refresh rate in hertz, 0 for any
    int colorBits = 32;              // 32 or 16
    int depthBits = 32;              // requested depth buffer; lower is accepted
    bool hidden = false;             // windowed: create without showing
    const char* title = "Orvex Saltra";
};

// Where a window of `size` pixels starts to stand centred on a display edge
// from `origin` of `extent` pixels: half the difference past the origin,
// truncated toward zero (a window wider than its display starts left of it).
int CentredOrigin(int origin, int extent, int size);

struct GLPixelFormatReport
{
    bool haveAccelerated = false;
    bool accelerated = false;
    bool doubleBuffer = false;
    int redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0, depthBits = 0, stencilBits = 0;
};

class PlatformGLContext
{
public:
    PlatformGLContext() = default;
    ~PlatformGLContext();
    PlatformGLContext(const PlatformGLContext&) = delete;
    PlatformGLContext& operator=(const PlatformGLContext&) = delete;

    bool Create(const GLContextRequest& request);
    void Destroy();
    bool IsCreated() const { return context != nullptr; }
    bool IsFullScreen() const { return fullScreen; }

    bool Attach();
    bool Detach();
    void Swap();
    bool SetSwapInterval(int interval);
    bool SetFullScreenMode(uint32_t width, uint32_t height, uint32_t refreshRate);

    // True while the context's window is hidden or minimised: nothing drawn
    // into it could be seen. False without a window.
    bool IsObscured() const;

    // The context's window as PlatformWindow.h names a window's port (null
    // before Create): AdoptWindow turns it into a Window for event handlers.
    void* WindowPort() const { return window; }
    bool GetDrawableSize(int& width, int& height) const;
    bool GetWindowBounds(int& x, int& y, int& width, int& height) const;
    bool QueryPixelFormat(GLPixelFormatReport& report) const;
    static bool QueryVideoMemory(uint64_t& bytes);

    // Text of the last error of the platform layer ("" when none).
    static const char* LastError();
    static void ClearLastError();
    static bool HasCurrentContext();
    // The context current on the calling thread, as an opaque handle (null
    // when none): callers keep GL objects of their own per context by it.
    static void* CurrentContext();
    // The address of a GL entry point beyond OpenGL 1.x, null when the
    // driver does not have it (or no video subsystem is up). Whether the
    // current context may call it is the caller's check (version, extension).
    static void* GetProcAddress(const char* name);
    // Keeps the video subsystem, and with it the GL driver, loaded until the
    // process ends (leak reports can then name the driver's own allocations).
    static bool KeepDriverLoaded();
    // The OpenGL attributes Create() sets for a request of these colour and
    // depth bits; a window made after this call can show such a context.
    static void SetContextAttributes(int colorBits, int depthBits);
    // Keeps `context` (not current; made after SetContextAttributes(colorBits,
    // depthBits)) for the next Create() of the same bits; a context kept
    // before is deleted unless it is this one.
    static void KeepSpareContext(void* context, int colorBits, int depthBits);
    // The kept context when it was made for these bits (it stays kept), else null.
    static void* SpareContext(int colorBits, int depthBits);
    static void DropSpareContext();
    static int DisplayCount();

    // Shows `pixels` in the window `port` (what WindowPort() gives) from the
    // drawable's top-left corner, and keeps showing them until Attach():
    // `height` rows from the top edge down, `rowBytes` apart, `width` pixels
    // of 4 bytes each in the order alpha, red, green, blue. The rest of the
    // drawable turns black. The memory for the picture is made once and
    // reused by later pictures of no larger size. False, with nothing kept,
    // when no context of this layer draws into `port`, for an empty picture,
    // rows shorter than `width` pixels, or when the memory cannot be had.
    static bool CopyPictureToWindow(void* port, const uint8_t* pixels, int width, int height, int rowBytes);
    // Draws the kept picture of the window with the platform's number
    // `windowNumber` again; false when that window shows none.
    static bool RedrawKeptPicture(uint32_t windowNumber);
    // Whether this context's window shows a kept picture now.
    bool ShowsKeptPicture() const { return pictureShown; }


private:
    static bool EnsureVideo();

    // Makes the context current on its window, draws the kept picture, swaps
    // and makes current again what was current before.
    bool DrawKeptPicture();

    void* window = nullptr;   // SDL_Window*
    void* context = nullptr;  // SDL_GLContext
    bool fullScreen = false;
    // The picture CopyPictureToWindow keeps: rows from the bottom edge up
    // (OpenGL's order), alpha, red, green, blue.
    std::vector<uint8_t> picture;
    int pictureWidth = 0, pictureHeight = 0;
    bool pictureShown = false;
};

} // namespace platform
