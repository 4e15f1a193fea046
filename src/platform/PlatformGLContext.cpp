/*
 * Owns an SDL window with its OpenGL context and can show a plain picture in it. Create starts
 * video, makes the window, takes over a kept spare context or makes a new one, and lists the
 * object; Destroy undoes this. Shared by all objects are the last error text, the spare context
 * and the list of live contexts, through which a window's picture is found. CopyPictureToWindow
 * stores the pixels and draws them, RedrawKeptPicture draws them again, and Attach ends that
 * because the caller then draws for itself.
 */
#include "PlatformGLContext.h"

#include "PlatformVideo.h"

#include <SDL.h>
#include <GL/gl.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

namespace platform {

namespace {

// GLX_MESA_query_renderer, asked through the loader so that nothing links GLX.
constexpr int kGLXRendererAcceleratedMESA = 0x8186;
// This one answers in megabytes, unlike the kilobytes of the NVX query below.
constexpr int kGLXRendererVideoMemoryMESA = 0x8187;
using QueryRendererIntegerFn = int (*)(int attribute, unsigned int* value);

// GL_NVX_gpu_memory_info: total memory in kilobytes.
constexpr GLenum kGPUMemoryTotalNVX = 0x9048;

// One text for all objects. LastError returns a pointer to this buffer, so a later failure changes
// what the caller sees there.
char lastError[256] = "";

// Called before any cleaning up, since further SDL calls may replace the text SDL_GetError
// returns.
void RememberError(const char* what)
{
    std::snprintf(lastError, sizeof lastError, "%s: %s", what, SDL_GetError());
}

// Needs a current context: without one glGetString gives null and the answer is false.
bool ExtensionListed(const char* name)
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr)
        return false;
    size_t length = std::strlen(name);
    for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + 1, name))
    {
        // The list is separated by spaces and one name can begin another, so a hit counts only as
        // a whole word: "GL_EXT_texture" must not match inside "GL_EXT_texture3D". The search then
        // goes on behind the false hit.
        bool starts = (p == list || p[-1] == ' ');
        bool ends = (p[length] == '\0' || p[length] == ' ');
        if (starts && ends)
            return true;
    }
    return false;
}

// Null means that the question cannot be asked, and callers then go on without an answer.
QueryRendererIntegerFn GLXQuery()
{
    // Only the X11 driver runs on GLX; under EGL a GLX entry point must not be called.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return nullptr;
    return reinterpret_cast<QueryRendererIntegerFn>(
        SDL_GL_GetProcAddress("glXQueryCurrentRendererIntegerMESA"));
}

// Requests above 24 depth bits ask for 24 (see SetContextAttributes).
int AskedDepthBits(int depthBits)
{
    return depthBits > 24 ? 24 : depthBits;
}

// The colour bits Create() asks for: 16, or else 32.
int AskedColorBits(int colorBits)
{
    return colorBits == 16 ? 16 : 32;
}

// A context waiting for the next Create. The bits are stored as AskedColorBits and AskedDepthBits
// give them, so one kept for 32 depth bits is stored with 24 and also fits a request for 24.
struct KeptContext
{
    SDL_GLContext context = nullptr;
    int colorBits = 0;
    int depthBits = 0;
} spare;

// The kept context when it was made for these bits, no longer kept; a kept
// context of other bits is deleted.
SDL_GLContext TakeSpareContext(int colorBits, int depthBits)
{
    if (spare.context == nullptr)
        return nullptr;
    SDL_GLContext taken = nullptr;
    if (spare.colorBits == AskedColorBits(colorBits) && spare.depthBits == AskedDepthBits(depthBits))
        taken = spare.context;
    else
        SDL_GL_DeleteContext(spare.context);
    // Forgotten here, so the caller owns the context it gets. StopVideo answers the StartVideo of
    // KeepSpareContext; Create has made its own start before it calls this.
    spare = KeptContext{};
    StopVideo();
    return taken;
}

// The contexts alive now, so that a window's kept picture can be found by
// its window (CopyPictureToWindow, RedrawKeptPicture).
constexpr int kMaxLiveContexts = 8;
// Holds plain pointers, so an object must leave the list before it goes; Destroy sees to that. A
// ninth context finds no slot and still works, but pictures cannot be sent to its window.
PlatformGLContext* liveContexts[kMaxLiveContexts] = {};

void Register(PlatformGLContext* glContext)
{
    // Create has already called Destroy, which clears the object's slot, so it takes one slot even
    // where earlier ones have become free.
    for (PlatformGLContext*& slot : liveContexts)
        if (slot == nullptr || slot == glContext)
        {
            slot = glContext;
            return;
        }
}

void Unregister(PlatformGLContext* glContext)
{
    for (PlatformGLContext*& slot : liveContexts)
        if (slot == glContext)
            slot = nullptr;
}

// The largest side of a kept picture: well above any drawable of this game,
// low enough that a wrong size cannot ask for gigabytes.
constexpr int kMaxPictureSide = 16384;

// Pixels in memory as alpha, red, green, blue: a 32-bit word of blue, green,
// red, alpha from the high byte down on a little-endian host, from the low
// byte up on a big-endian one.
constexpr GLenum kPictureType =
    std::endian::native == std::endian::little ? GL_UNSIGNED_INT_8_8_8_8 : GL_UNSIGNED_INT_8_8_8_8_REV;

} // namespace

int CentredOrigin(int origin, int extent, int size)
{
    // A window of 640 on a display 1920 wide that starts at 0 gets 0 + (1920 - 640) / 2 = 640. One
    // larger than the display gets an origin before it and hangs over both sides about equally.
    return origin + (extent - size) / 2;
}

PlatformGLContext::~PlatformGLContext()
{
    Destroy();
}

bool PlatformGLContext::EnsureVideo()
{
    if (!StartVideo())
    {
        RememberError("SDL video could not start");
        return false;
    }
    return true;
}

// Each failure after the video start gives back what was made so far, newest first, and leaves the
// object empty with the reason in lastError.
bool PlatformGLContext::Create(const GLContextRequest& request)
{
    // An object holds one window at most, so the earlier one goes first.
    Destroy();
    lastError[0] = '\0';
    if (!EnsureVideo())
        return false;

    // Set before the window is made, because SDL uses these attributes to choose the window's
    // pixel format.
    SetContextAttributes(request.colorBits, request.depthBits);

    Uint32 flags = SDL_WINDOW_OPENGL;
    int x = request.x, y = request.y;
    int width = static_cast<int>(request.width), height = static_cast<int>(request.height);
    if (request.fullScreen)
    {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(request.display, &bounds) != 0)
        {
            RememberError("The display could not be found");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        x = bounds.x;
        y = bounds.y;
        // No size asked for means the desktop's own size without a change of mode. A given size
        // asks for a real display mode, which is chosen once the window exists.
        if (width <= 0 || height <= 0)
        {
            width = bounds.w;
            height = bounds.h;
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
        else
            flags |= SDL_WINDOW_FULLSCREEN;
    }
    else
    {
        if (request.hidden)
            flags |= SDL_WINDOW_HIDDEN;
        // Replaces the x and y of the request. An empty size is left for the check below.
        if (request.centred && width > 0 && height > 0)
        {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(request.display, &bounds) != 0)
            {
                RememberError("The display could not be found");
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                return false;
            }
            x = CentredOrigin(bounds.x, bounds.w, width);
            y = CentredOrigin(bounds.y, bounds.h, height);
        }
    }
    if (width <= 0 || height <= 0)
    {
        // Written directly, as no SDL call has failed and SDL_GetError would have nothing fitting
        // to say.
        std::snprintf(lastError, sizeof lastError, "The drawable size %dx%d is empty", width, height);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }

    SDL_Window* sdlWindow = SDL_CreateWindow(request.title, x, y, width, height, flags);
    if (sdlWindow == nullptr)
    {
        RememberError("The window could not be created");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of SDL_WINDOW_FULLSCREEN, so all its bits are
    // compared; a test for any of them would be true for both kinds.
    if (request.fullScreen && (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP)
    {
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        wanted.refresh_rate = static_cast<int>(request.refreshRate);
        SDL_DisplayMode closest{};
        // Finding no close mode is not an error: the window then keeps the mode SDL gave it.
        if (SDL_GetClosestDisplayMode(request.display, &wanted, &closest) != nullptr)
            SDL_SetWindowDisplayMode(sdlWindow, &closest);
    }
    // The spare context no longer belongs to the store after this call, so the failure path below
    // deletes it like a new one.
    SDL_GLContext sdlContext = TakeSpareContext(request.colorBits, request.depthBits);
    const bool adopted = sdlContext != nullptr;
    if (!adopted)
        sdlContext = SDL_GL_CreateContext(sdlWindow);
    if (sdlContext == nullptr)
    {
        RememberError("The OpenGL context could not be created");
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (SDL_GL_MakeCurrent(sdlWindow, sdlContext) != 0)
    {
        RememberError("The OpenGL context could not be made current");
        SDL_GL_DeleteContext(sdlContext);
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (adopted)
    {
        // A context takes its first drawable's size as its viewport and
        // scissor box: the kept one took its probe window's.
        int drawableWidth = 0, drawableHeight = 0;
        SDL_GL_GetDrawableSize(sdlWindow, &drawableWidth, &drawableHeight);
        glViewport(0, 0, drawableWidth, drawableHeight);
        glScissor(0, 0, drawableWidth, drawableHeight);
    }
    // The members are set after the last step that can fail, so a context in the object means that
    // Create succeeded.
    window = sdlWindow;
    context = sdlContext;
    fullScreen = request.fullScreen;
    Register(this);
    return true;
}

// May be called again or on an object that was never created: the list and the picture are cleared
// in any case, and the rest is skipped without a context.
void PlatformGLContext::Destroy()
{
    Unregister(this);
    picture.clear();
    // clear alone would keep the memory of the largest picture shown.
    picture.shrink_to_fit();
    pictureWidth = pictureHeight = 0;
    pictureShown = false;
    if (context == nullptr)
        return;
    // Let go only when it is this one, so another object's current context stays current.
    if (SDL_GL_GetCurrentContext() == context)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    context = nullptr;
    window = nullptr;
    fullScreen = false;
    // Answers the video start that Create made for this window.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool PlatformGLContext::Attach()
{
    if (context == nullptr)
        return false;
    // A context is current for one thread, so this has to be called on the thread that draws.
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), static_cast<SDL_GLContext>(context)) != 0)
    {
        RememberError("The OpenGL context could not be made current");
        return false;
    }
    // The caller draws the window again from now on.
    pictureShown = false;
    return true;
}

bool PlatformGLContext::Detach()
{
    if (context == nullptr)
        return false;
    // When another context is current there is nothing to let go, and the result is still true.
    if (SDL_GL_GetCurrentContext() == context)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window), nullptr);
    return true;
}

void PlatformGLContext::Swap()
{
    if (window != nullptr)
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

bool PlatformGLContext::SetSwapInterval(int interval)
{
    if (context == nullptr)
        return false;
    // SDL applies the interval to the current context, so the object must be attached before this
    // call.
    if (SDL_GL_SetSwapInterval(interval) != 0)
    {
        RememberError("The swap interval could not be set");
        return false;
    }
    return true;
}

bool PlatformGLContext::SetFullScreenMode(uint32_t width, uint32_t height, uint32_t refreshRate)
{
    if (window == nullptr)
        return false;
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    SDL_DisplayMode wanted{};
    wanted.w = static_cast<int>(width);
    wanted.h = static_cast<int>(height);
    wanted.refresh_rate = static_cast<int>(refreshRate);
    SDL_DisplayMode closest{};
    // The display the window is on now, which need not be the one it was created on.
    int display = SDL_GetWindowDisplayIndex(sdlWindow);
    // The mode is set before the switch to full screen, so that the switch uses it. Without a
    // close mode the switch is still made.
    if (display >= 0 && SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr)
        SDL_SetWindowDisplayMode(sdlWindow, &closest);
    if (SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN) != 0)
    {
        RememberError("Full screen could not be restored");
        return false;
    }
    return true;
}

bool PlatformGLContext::IsObscured() const
{
    if (window == nullptr)
        return false;
    // Tells of hidden and minimised windows; a window merely covered by others does not count.
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(window)) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

bool PlatformGLContext::GetDrawableSize(int& width, int& height) const
{
    if (window == nullptr)
        return false;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window), &width, &height);
    // The sizes are written even when the result is false, so the caller must look at the result
    // first.
    return width > 0 && height > 0;
}

bool PlatformGLContext::GetWindowBounds(int& x, int& y, int& width, int& height) const
{
    if (window == nullptr)
        return false;
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    // The size is that of the drawable, in pixels, while x and y are the window's position.
    SDL_GL_GetDrawableSize(sdlWindow, &width, &height);
    return width > 0 && height > 0;
}

bool PlatformGLContext::QueryPixelFormat(GLPixelFormatReport& report) const
{
    // SDL reports on the current context, so the answers would describe another one if this
    // object's were not current.
    if (context == nullptr || SDL_GL_GetCurrentContext() != context)
        return false;
    int value = 0;
    if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value) == 0)
        report.doubleBuffer = value != 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &report.redBits);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &report.greenBits);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &report.blueBits);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &report.alphaBits);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &report.depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &report.stencilBits);
    if (QueryRendererIntegerFn query = GLXQuery())
    {
        unsigned int accelerated = 0;
        if (query(kGLXRendererAcceleratedMESA, &accelerated))
        {
            // Set apart from the answer itself, so the caller can tell a software renderer from a
            // driver that gave no answer.
            report.haveAccelerated = true;
            report.accelerated = accelerated != 0;
        }
    }
    return true;
}

// Asks the Mesa query first, then the NVX extension; false when neither gives a size above zero.
// Any current context will do, not just one made here.
bool PlatformGLContext::QueryVideoMemory(uint64_t& bytes)
{
    if (SDL_GL_GetCurrentContext() == nullptr)
        return false;
    if (QueryRendererIntegerFn query = GLXQuery())
    {
        unsigned int megabytes = 0;
        if (query(kGLXRendererVideoMemoryMESA, &megabytes) && megabytes > 0)
        {
            // Widened before multiplying: 4096 megabytes are 4294967296 bytes, one more than 32
            // bits can hold.
            bytes = static_cast<uint64_t>(megabytes) * 1024 * 1024;
            return true;
        }
    }
    if (ExtensionListed("GL_NVX_gpu_memory_info"))
    {
        GLint kilobytes = 0;
        glGetIntegerv(kGPUMemoryTotalNVX, &kilobytes);
        // Checked because a failed query leaves no usable value in the variable.
        if (glGetError() == GL_NO_ERROR && kilobytes > 0)
        {
            bytes = static_cast<uint64_t>(kilobytes) * 1024;
            return true;
        }
    }
    return false;
}

const char* PlatformGLContext::LastError()
{
    return lastError;
}

void PlatformGLContext::ClearLastError()
{
    lastError[0] = '\0';
}

bool PlatformGLContext::HasCurrentContext()
{
    // Video is checked first, so SDL is not asked about contexts while its video part is down.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr;
}

void* PlatformGLContext::CurrentContext()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GL_GetCurrentContext() : nullptr;
}

void* PlatformGLContext::GetProcAddress(const char* name)
{
    // The functions come from the driver that SDL's video part has loaded, so without video there
    // is nowhere to look.
    if (name == nullptr || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    return SDL_GL_GetProcAddress(name);
}

bool PlatformGLContext::KeepDriverLoaded()
{
    // SDL counts the loads of the OpenGL library. The one made here is not given back, so the
    // driver stays loaded when the last window closes. Later calls return at once after a success,
    // and a failure is tried again.
    static bool kept = false;
    if (!kept && EnsureVideo() && SDL_GL_LoadLibrary(nullptr) == 0)
        kept = true;
    return kept;
}

void PlatformGLContext::SetContextAttributes(int colorBits, int depthBits)
{
    // Attributes last until they are changed, so those of an earlier request are cleared first.
    SDL_GL_ResetAttributes();
    // DrawKeptPicture relies on the matrix stacks, glPushAttrib and glDrawPixels, which a core
    // profile does not have.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (AskedColorBits(colorBits) == 16)
    {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
    }
    else
    {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    }
    // Most drivers offer 24 depth bits at most; ask for what the caller wants
    // but no more than 24, so a 32-bit request does not fail on them.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, AskedDepthBits(depthBits));
}

// Takes ownership of the context: it is kept for a later Create, or deleted when video cannot be
// started. An earlier spare is deleted first.
void PlatformGLContext::KeepSpareContext(void* context, int colorBits, int depthBits)
{
    // Handing in the kept context again must change nothing; otherwise DropSpareContext would
    // delete the very context being kept.
    if (context == nullptr || context == spare.context)
        return;
    DropSpareContext();
    // The spare holds a video start of its own while it waits without a window; TakeSpareContext
    // and DropSpareContext give it back.
    if (!StartVideo())
    {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        return;
    }
    spare.context = static_cast<SDL_GLContext>(context);
    spare.colorBits = AskedColorBits(colorBits);
    spare.depthBits = AskedDepthBits(depthBits);
}

// Only looks: the context stays in the store and must not be deleted by the caller. Null when
// nothing is kept or the bits differ.
void* PlatformGLContext::SpareContext(int colorBits, int depthBits)
{
    const bool same = spare.colorBits == AskedColorBits(colorBits) && spare.depthBits == AskedDepthBits(depthBits);
    return same ? spare.context : nullptr;
}

void PlatformGLContext::DropSpareContext()
{
    if (spare.context == nullptr)
        return;
    SDL_GL_DeleteContext(spare.context);
    spare = KeptContext{};
    StopVideo();
}

// Copies the picture, so the caller's pixels may go after the call, and shows it in the window
// whose handle is port. That window must belong to a live context of this class.
bool PlatformGLContext::CopyPictureToWindow(void* port, const uint8_t* pixels, int width, int height, int rowBytes)
{
    // Pixels take four bytes, and the row is divided rather than the width multiplied, which
    // cannot overflow: a width of 100 needs 400 bytes a row, since 399 / 4 is 99. Longer rows are
    // allowed, and negative ones fail here too.
    if (port == nullptr || pixels == nullptr || width <= 0 || height <= 0 || width > kMaxPictureSide ||
        height > kMaxPictureSide || rowBytes / 4 < width)
    {
        std::snprintf(lastError, sizeof lastError, "The picture of %dx%d pixels, %d bytes a row, cannot be shown",
                      width, height, rowBytes);
        return false;
    }
    PlatformGLContext* owner = nullptr;
    for (PlatformGLContext* live : liveContexts)
        if (live != nullptr && live->window == port)
            owner = live;
    if (owner == nullptr)
    {
        std::snprintf(lastError, sizeof lastError, "No drawing context draws into the window");
        return false;
    }
    // Cleared before the copy, so a failure from here on leaves no half-changed picture to be
    // redrawn.
    owner->pictureShown = false;
    const size_t rowSize = static_cast<size_t>(width) * 4;
    const size_t size = rowSize * static_cast<size_t>(height);
    // The buffer grows but does not shrink between pictures, so repeated ones of the same size
    // need no new memory. The width and height say how much of it is in use.
    if (owner->picture.size() < size)
    {
        try
        {
            owner->picture.resize(size);
        }
        catch (const std::bad_alloc&)
        {
            std::snprintf(lastError, sizeof lastError, "No memory for a picture of %dx%d pixels", width, height);
            return false;
        }
    }
    // Kept in OpenGL's order: the bottom row first.
    for (int row = 0; row < height; ++row)
        std::memcpy(owner->picture.data() + static_cast<size_t>(height - 1 - row) * rowSize,
                    pixels + static_cast<size_t>(row) * static_cast<size_t>(rowBytes), rowSize);
    owner->pictureWidth = width;
    owner->pictureHeight = height;
    owner->pictureShown = owner->DrawKeptPicture();
    return owner->pictureShown;
}

bool PlatformGLContext::RedrawKeptPicture(uint32_t windowNumber)
{
    // SDL gives no window the number 0. It is also what SDL_GetWindowID returns on failure, so it
    // must not match.
    if (windowNumber == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    for (PlatformGLContext* live : liveContexts)
        if (live != nullptr && live->pictureShown && live->window != nullptr &&
            SDL_GetWindowID(static_cast<SDL_Window*>(live->window)) == windowNumber)
            return live->DrawKeptPicture();
    return false;
}

// Draws the stored picture at the top left of the window on black, shows it, and gives the caller
// back its own context and state.
bool PlatformGLContext::DrawKeptPicture()
{
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    // Remembered before the switch, because the caller may be in the middle of drawing with
    // another context or window.
    SDL_GLContext const previousContext = SDL_GL_GetCurrentContext();
    SDL_Window* const previousWindow = SDL_GL_GetCurrentWindow();
    if (SDL_GL_MakeCurrent(sdlWindow, static_cast<SDL_GLContext>(context)) != 0)
    {
        RememberError("The OpenGL context could not be made current");
        return false;
    }
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(sdlWindow, &drawableWidth, &drawableHeight);

    // Whatever state the caller's drawing left is put back afterwards.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // The attribute stack saves which matrix is selected but not the matrices themselves, so both
    // are pushed. With both set to identity, -1 to 1 spans the drawable.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (GLenum capability : {GLenum(GL_SCISSOR_TEST), GLenum(GL_BLEND), GLenum(GL_TEXTURE_1D), GLenum(GL_TEXTURE_2D),
                              GLenum(GL_DEPTH_TEST), GLenum(GL_ALPHA_TEST), GLenum(GL_STENCIL_TEST), GLenum(GL_FOG),
                              GLenum(GL_LIGHTING), GLenum(GL_COLOR_LOGIC_OP), GLenum(GL_DITHER)})
        glDisable(capability);
    // Named only where the renderer has rectangle textures: elsewhere the
    // name is an error the caller's next error check would find.
    if (ExtensionListed("GL_ARB_texture_rectangle") || ExtensionListed("GL_EXT_texture_rectangle") ||
        ExtensionListed("GL_NV_texture_rectangle"))
        glDisable(GL_TEXTURE_RECTANGLE_ARB);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glDrawBuffer(GL_BACK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glPixelZoom(1.0f, 1.0f);
    glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
    // The lower-left corner of the drawable, then up to where the picture's
    // bottom row goes so that its top row meets the drawable's top edge (a
    // bitmap moves the raster position without testing where it lands).
    glRasterPos2f(-1.0f, -1.0f);
    // In a drawable 600 high a picture of 480 rows moves up by 120, fills rows 120 to 599 and
    // leaves the lowest 120 black. For a taller picture the move is negative and its lowest rows
    // fall outside.
    glBitmap(0, 0, 0.0f, 0.0f, 0.0f, static_cast<GLfloat>(drawableHeight - pictureHeight), nullptr);
    glDrawPixels(pictureWidth, pictureHeight, GL_BGRA, kPictureType, picture.data());
    // The matrices are popped before the attributes, so that glPopAttrib comes last and restores
    // the caller's matrix mode after these changes to it.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    SDL_GL_SwapWindow(sdlWindow);

    // With no context current before, none is left current. If this very context and window were
    // current, nothing has to be switched.
    if (previousContext == nullptr)
        SDL_GL_MakeCurrent(sdlWindow, nullptr);
    else if (previousContext != context || previousWindow != sdlWindow)
        SDL_GL_MakeCurrent(previousWindow, previousContext);
    return true;
}

// Starts video just for the count and gives the start back, so it can be asked before any window
// exists. An SDL error counts as no displays.
int PlatformGLContext::DisplayCount()
{
    if (!EnsureVideo())
        return 0;
    int count = SDL_GetNumVideoDisplays();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return count < 0 ? 0 : count;
}

} // namespace platform
