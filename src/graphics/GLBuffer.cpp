/*
 * Owns the game's OpenGL context and maps the game area onto the drawable. Initialize creates the
 * context, finds the drawable size, loads the projection and logs what the driver reports; the
 * initialized flag is set only after that. ComputeViewingParameters turns the game and drawable
 * sizes into projection bounds, a pixel rectangle and a scissor box, which LoadProjection and
 * ConvertDisplayToGameCoordinates then use. DisableContext and EnableContext detach and reattach
 * the same context, and swaps and swap intervals are refused in between. DestroyContext ends the
 * cycle, after which Initialize may run again.
 */
#include "GLBuffer.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>

#include "GLUtilities.h"
#include "Logger.h"
#include "MGLProperties.h"

GLBuffer* GLBuffer::glBuffer = nullptr;
// Constructing this global object fills the static pointer above. The pointer has a constant
// initializer, so it cannot be reset to null after the constructor has run.
GLBuffer glBuffer;

namespace {

// For the log only: the mask keeps the low 31 bits, so the number is never negative under %d, but
// two different pointers can show the same one.
int32_t PointerNumber(const void* pointer)
{
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(pointer) & 0x7FFFFFFF);
}

// Writes the text as it stands, so callers bring their own line breaks.
void WriteRaw(const char* text)
{
    if (LoggerActive())
        Logger::logger->WriteToLogFile(text);
}

void WriteRule(int length)
{
    std::string rule(static_cast<size_t>(length), '-');
    rule += "\n";
    WriteRaw(rule.c_str());
}

} // namespace

GLBuffer::GLBuffer()
{
    // Inside the class the name means the static pointer, not the global object. A further
    // instance would take the pointer over.
    glBuffer = this;
}

GLBuffer::~GLBuffer() = default;

bool GLBuffer::Initialize(GraphicsDevice device, MWindow* gameWindow, uint32_t gameWidth,
                          uint32_t gameHeight, uint32_t displayW, uint32_t displayH,
                          uint32_t displayRate, bool use16Bit, bool scale, bool squarePixels,
                          bool fullScreen, bool inWindow, bool currentResolution)
{
    TRACE_FUNCTION();
    gameAreaWidth = gameWidth;
    gameAreaHeight = gameHeight;
    displayWidth = displayW;
    displayHeight = displayH;
    displayRefreshRate = displayRate;
    use16BitGraphics = use16Bit;
    scaleGraphics = scale;
    useSquarePixels = squarePixels;
    useFullScreen = fullScreen;
    runInWindow = inWindow;
    useCurrentResolution = currentResolution;
    LOG_FORMAT("New graphics device handle ... %d.", device != nullptr ? device->index : -1);
    LOG_FORMAT("New window reference ......... %d.", PointerNumber(gameWindow));
    LOG_FORMAT("New game area width .......... %d.", static_cast<int>(gameWidth));
    LOG_FORMAT("New game area height ......... %d.", static_cast<int>(gameHeight));
    LOG_FORMAT("New display width ............ %d.", static_cast<int>(displayW));
    LOG_FORMAT("New display height ........... %d.", static_cast<int>(displayH));
    LOG_FORMAT("New display refresh rate ..... %d.", static_cast<int>(displayRate));
    LOG_FORMAT("New use 16 bit graphics ...... %d.", use16Bit ? 1 : 0);
    LOG_FORMAT("New scale graphics ........... %d.", scale ? 1 : 0);
    LOG_FORMAT("New use square pixels ........ %d.", squarePixels ? 1 : 0);
    LOG_FORMAT("New use full screen .......... %d.", fullScreen ? 1 : 0);
    LOG_FORMAT("New run in window ............ %d.", inWindow ? 1 : 0);
    LOG_FORMAT("New use current resolution ... %d.", currentResolution ? 1 : 0);

    if (initialized)
    {
        // Refused without the failure line: the caller only asked twice.
        LOG_MESSAGE("The OpenGL buffer has already been initialized.");
        return false;
    }
    if (device == nullptr)
    {
        LOG_MESSAGE("The graphics device handle submitted was NULL.");
        TRACE_FAILURE();
        return false;
    }
    graphicsDevice = device;
    // Only a windowed start needs a window; full screen goes on with a null one.
    if (gameWindow == nullptr && !fullScreen)
    {
        LOG_MESSAGE("The window reference submitted was NULL.");
        TRACE_FAILURE();
        return false;
    }
    window = gameWindow;
    glProperties = MGLProperties::mGLProperties;
    // Which renderer the memory sizes came from is forgotten with every start.
    videoMemoryMB = 0.0;
    textureMemoryMB = 0.0;

    // The window stands for the game window: the drawable is the display
    // size the display control chose, or the game area when it gave none;
    // a window stands centred on the chosen display.
    platform::GLContextRequest request;
    request.fullScreen = fullScreen;
    request.centred = !fullScreen;
    request.display = device->index;
    request.width = displayW != 0 ? displayW : gameWidth;
    request.height = displayH != 0 ? displayH : gameHeight;
    request.refreshRate = displayRate;
    // One flag sets both depths, so 16 bit graphics also ask for a 16 bit depth buffer.
    request.colorBits = use16Bit ? 16 : 32;
    request.depthBits = use16Bit ? 16 : 32;
    if (!context.Create(request))
    {
        ReportAGLError();
        LOG_MESSAGE(fullScreen ? "The call to aglSetFullScreen failed." : "Could not create context.");
        TRACE_FAILURE();
        return false;
    }
    if (fullScreen)
    {
        LOG_MESSAGE("The call to aglSetFullScreen() was successful.");
        int w = 0, h = 0;
        // The size is asked of the context rather than copied from the request, so the projection
        // follows the surface that is really there.
        context.GetDrawableSize(w, h);
        drawableX = 0;
        drawableY = 0;
        drawableWidth = static_cast<int16_t>(w);
        drawableHeight = static_cast<int16_t>(h);
        LOG_MESSAGE("Set the current context to the created OpenGL context.");
    }
    else
    {
        LOG_MESSAGE("Set the current context to the created OpenGL context.");
        LOG_FORMAT("Set the current drawable to the window port of window %d.", PointerNumber(gameWindow));
        if (!GetWindowParameters())
        {
            // The context exists by now but initialized is still 0, so it is released here before
            // the start is given up.
            context.Destroy();
            LOG_MESSAGE("Could not obtain the window parameters.");
            TRACE_FAILURE();
            return false;
        }
        LOG_MESSAGE("Got the window parameters successfully.");
    }

    // The order matters: the projection needs the drawable size found above, and ReportPixelFormat
    // reads the memory sizes from ReportRenderer and the multitexture flag from ReportContext.
    ReportRenderer();
    SetViewingParameters();
    ReportContext();
    ReportPixelFormat();

    initialized = 1;
    contextDisabled = 0;
    if (!runInWindow && gameAreaWidth != 0 && gameAreaHeight != 0)
    {
        // The two pairs are reciprocals: a 1280 wide display with a 640 wide game area gives a
        // display scale of 2 and a game scale of 0.5. The tests keep a zero size from becoming a
        // divisor.
        displayScaleX = static_cast<double>(displayWidth) / gameAreaWidth;
        displayScaleY = static_cast<double>(displayHeight) / gameAreaHeight;
        gameScaleX = displayWidth != 0 ? static_cast<double>(gameAreaWidth) / displayWidth : 1.0;
        gameScaleY = displayHeight != 0 ? static_cast<double>(gameAreaHeight) / displayHeight : 1.0;
    }
    else
    {
        displayScaleX = displayScaleY = gameScaleX = gameScaleY = 1.0;
    }
    if (glProperties != nullptr)
        glProperties->Initialize();
    return true;
}

void GLBuffer::ReportRenderer()
{
    // One renderer: the one the context runs on. Its mode bits (depth,
    // stencil, colour, accumulation and buffer modes) have no equivalent here.
    std::string rule(128, '-');
    rule += "\n\n";
    WriteRaw(rule.c_str());
    WriteRaw("OpenGL renderer 1\n");
    platform::GLPixelFormatReport format;
    // The line is left out when the platform cannot tell, rather than claiming NO.
    if (context.QueryPixelFormat(format) && format.haveAccelerated)
        WriteRaw(format.accelerated ? "OpenGL hardware acceleration .... YES\n"
                                    : "OpenGL hardware acceleration .... NO\n");
    uint64_t bytes = 0;
    if (platform::PlatformGLContext::QueryVideoMemory(bytes))
    {
        // The platform gives one figure, which serves for video and texture memory alike:
        // 268435456 bytes become 256.0 MB.
        videoMemoryMB = static_cast<double>(bytes) / 1024.0 / 1024.0;
        textureMemoryMB = videoMemoryMB;
        LOG_FORMAT("OpenGL video memory ............. %llu", static_cast<unsigned long long>(bytes));
        LOG_FORMAT("                                  %0.1f MB", videoMemoryMB);
        LOG_FORMAT("OpenGL texture memory ........... %llu", static_cast<unsigned long long>(bytes));
        LOG_FORMAT("                                  %0.1f MB", textureMemoryMB);
    }
    else
    {
        // The assumed size goes into the same fields as a measured one, so ReportPixelFormat later
        // logs it like a reported amount.
        videoMemoryMB = kDefaultVideoMemoryMB;
        textureMemoryMB = kDefaultVideoMemoryMB;
        LOG_FORMAT("The renderer does not report its memory; assuming %0.1f MB.", videoMemoryMB);
    }
    WriteRaw("Renderer mode bits are not available on this platform.\n\n");
    WriteRule(128);
    WriteRaw("\n");
}

void GLBuffer::ReportContext()
{
    // glGetString can return null, and appending that to a string is undefined, so each line is
    // written only when there is text.
    if (const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR)))
        WriteRaw((std::string("OpenGL vendor ........... ") + vendor + "\n").c_str());
    if (const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
        WriteRaw((std::string("OpenGL renderer ......... ") + renderer + "\n").c_str());
    if (const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION)))
        WriteRaw((std::string("OpenGL version .......... ") + version + "\n").c_str());
    hasMultitexture = IsExtensionSupported("GL_ARB_multitexture") ? 1 : 0;
    WriteExtensionListToLog(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

void GLBuffer::ReportPixelFormat()
{
    platform::GLPixelFormatReport format;
    if (context.QueryPixelFormat(format))
    {
        if (format.haveAccelerated)
            WriteRaw(format.accelerated ? "OpenGL pixel format accelerated .............. YES\n"
                                        : "OpenGL pixel format accelerated .............. NO\n");
        WriteRaw(format.doubleBuffer ? "OpenGL pixel format double buffer ............ YES\n"
                                     : "OpenGL pixel format double buffer ............ NO\n");
        WriteRaw(context.IsFullScreen() ? "OpenGL pixel format full screen .............. YES\n"
                                        : "OpenGL pixel format full screen .............. NO\n");
        LOG_FORMAT("OpenGL pixel format colour bits .............. %d/%d/%d/%d", format.redBits,
                   format.greenBits, format.blueBits, format.alphaBits);
        LOG_FORMAT("OpenGL pixel format depth bits ............... %d", format.depthBits);
    }
    // The limit keeps the cast within int: 4096 MB would be 4294967296 bytes and is logged as
    // 2147483647, while 1024 MB passes unchanged as 1073741824.
    LOG_FORMAT("OpenGL pixel format video memory ............. %d", static_cast<int>(videoMemoryMB * 1024 * 1024 > 2147483647.0 ? 2147483647 : videoMemoryMB * 1024 * 1024));
    LOG_FORMAT("OpenGL pixel format texture memory ........... %d", static_cast<int>(textureMemoryMB * 1024 * 1024 > 2147483647.0 ? 2147483647 : textureMemoryMB * 1024 * 1024));
    LOG_FORMAT("Number of devices for this pixel format ...... %d", 1);
    if (hasMultitexture)
    {
        // Starts at 0 because a failing query leaves the variable untouched.
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        multitextureUnits = units;
        LOG_FORMAT("Number of multitexture units ................. %d", multitextureUnits);
    }
    else
        LOG_MESSAGE("This video card does not have multitexture capability.");
    WriteRaw("\n");
    ReportAGLError();
    WriteRaw("\n");
    WriteRule(64);
}

// Only calculates and makes no GL call. The view bounds are the game coordinates at the edges of
// the drawable; the game area bounds are the pixels the game covers inside it.
void GLBuffer::ComputeViewingParameters()
{
    const double gw = gameAreaWidth, gh = gameAreaHeight;
    const double dw = drawableWidth, dh = drawableHeight;
    // Cleared on every run, since only the unscaled full-screen case below sets it again.
    scissorActive = 0;
    if (gw <= 0 || gh <= 0 || dw <= 0 || dh <= 0)
    {
        // Nothing to map: keep a one-to-one view of whatever is there.
        viewLeft = viewBottom = 0.0;
        viewRight = gw;
        viewTop = gh;
        gameAreaLeft = gameAreaTop = 0;
        gameAreaRight = drawableWidth;
        gameAreaBottom = drawableHeight;
        return;
    }
    if (scaleGraphics && useSquarePixels)
    {
        if (dw / dh >= gw / gh)
        {
            // The drawable is wider than the game, so height sets the scale and bars go left and
            // right. For 640 by 480 on 1920 by 1080, spare is 480 and s is 2.25; the view runs
            // from about -106.7 to 746.7 and the game covers pixels 240 to 1680.
            double spare = dw - dh * gw / gh;
            double s = dh / gh;
            viewLeft = -(spare / 2) / s;
            viewRight = gw + (spare / 2) / s;
            viewBottom = 0.0;
            viewTop = gh;
            gameAreaLeft = static_cast<int16_t>(std::trunc(spare / 2));
            gameAreaTop = 0;
            gameAreaRight = static_cast<int16_t>(std::trunc(dw - spare / 2));
            gameAreaBottom = drawableHeight;
        }
        else
        {
            // The drawable is taller in proportion, so width sets the scale. For 640 by 480 on
            // 1280 by 1024, spare is 64 and s is 2; the view runs from -16 to 496 and the game
            // covers rows 32 to 992.
            double spare = dh - dw * gh / gw;
            double s = dw / gw;
            viewLeft = 0.0;
            viewRight = gw;
            viewBottom = -(spare / 2) / s;
            viewTop = gh + (spare / 2) / s;
            gameAreaLeft = 0;
            gameAreaTop = static_cast<int16_t>(std::trunc(spare / 2));
            gameAreaRight = drawableWidth;
            gameAreaBottom = static_cast<int16_t>(std::trunc(dh - spare / 2));
        }
    }
    else if (scaleGraphics)
    {
        // Each axis is stretched on its own to fill the drawable, so the picture is distorted when
        // the proportions differ.
        viewLeft = 0.0;
        viewRight = gw;
        viewBottom = 0.0;
        viewTop = gh;
        gameAreaLeft = gameAreaTop = 0;
        gameAreaRight = drawableWidth;
        gameAreaBottom = drawableHeight;
    }
    else
    {
        // One game unit is one pixel, with the game centred. For 640 by 480 on 1024 by 768, ex is
        // 384 and the view runs from -192 to 832. A drawable smaller than the game makes ex or ey
        // negative and crops the edges evenly.
        double ex = dw - gw, ey = dh - gh;
        viewLeft = -ex / 2;
        viewRight = gw + ex / 2;
        viewBottom = -ey / 2;
        viewTop = gh + ey / 2;
        gameAreaLeft = static_cast<int16_t>(std::trunc(ex / 2));
        gameAreaTop = static_cast<int16_t>(std::trunc(ey / 2));
        gameAreaRight = static_cast<int16_t>(gameAreaLeft + gameAreaWidth);
        gameAreaBottom = static_cast<int16_t>(gameAreaTop + gameAreaHeight);
        if (!runInWindow && (gw < dw || gh < dh))
        {
            scissorActive = 1;
            // View units are pixels in this case, so the negated bounds are the distance from the
            // lower left corner, where glScissor counts from: 192 and 144 in the example above.
            scissorBox[0] = static_cast<int32_t>(std::trunc(-viewLeft));
            scissorBox[1] = static_cast<int32_t>(std::trunc(-viewBottom));
            scissorBox[2] = static_cast<int32_t>(gameAreaWidth);
            scissorBox[3] = static_cast<int32_t>(gameAreaHeight);
        }
    }
}

void GLBuffer::LoadProjection() const
{
    // The viewport spans the whole drawable because the view bounds already include the bars;
    // narrowing it as well would shrink the picture twice.
    glViewport(0, 0, drawableWidth, drawableHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(viewLeft, viewRight, viewBottom, viewTop, -1.0, 1.0);
    if (scissorActive)
    {
        // Masks the band around the centred game area; never switched off here.
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    }
    // Leaves the modelview matrix selected and reset, so transformations made afterwards do not
    // alter the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void GLBuffer::SetViewingParameters()
{
    // The bounds are worked out even without a context, so coordinate conversion has values to
    // use; the GL calls wait for a current context, without which they are undefined.
    ComputeViewingParameters();
    if (context.IsCreated() && platform::PlatformGLContext::HasCurrentContext())
        LoadProjection();
}

void GLBuffer::ConvertDisplayToGameCoordinates(int32_t x, int32_t y, int16_t* gameX,
                                               int16_t* gameY) const
{
    // A game area with no extent (before the first projection) maps nothing.
    const int spanX = gameAreaRight - gameAreaLeft;
    const int spanY = gameAreaBottom - gameAreaTop;
    if (spanX == 0 || spanY == 0)
    {
        if (gameX != nullptr)
            *gameX = 0;
        if (gameY != nullptr)
            *gameY = 0;
        return;
    }
    // Scales by game size over covered pixels after taking off the bar. With rows 32 to 992
    // showing 480 units, sy is 0.5 and row 512 gives 240. Nothing is clamped, so row 0 in the bar
    // gives -16, and y is not flipped. Either output pointer may be null.
    const double sx = static_cast<double>(gameAreaWidth) / spanX;
    const double sy = static_cast<double>(gameAreaHeight) / spanY;
    if (gameX != nullptr)
        *gameX = static_cast<int16_t>(std::trunc(sx * x - sx * gameAreaLeft));
    if (gameY != nullptr)
        *gameY = static_cast<int16_t>(std::trunc(sy * y - sy * gameAreaTop));
}

bool GLBuffer::GetWindowParameters()
{
    TRACE_FUNCTION();
    if (window == nullptr)
    {
        LOG_MESSAGE("The window reference is still NULL.");
        TRACE_FAILURE();
        return false;
    }
    int x = 0, y = 0, w = 0, h = 0;
    if (!context.GetWindowBounds(x, y, w, h))
    {
        LOG_MESSAGE("The window bounds could not be obtained.");
        TRACE_FAILURE();
        return false;
    }
    // The fields change only after the query has succeeded, so a failure keeps the previous
    // position and size.
    drawableX = static_cast<int16_t>(x);
    drawableY = static_cast<int16_t>(y);
    drawableWidth = static_cast<int16_t>(w);
    drawableHeight = static_cast<int16_t>(h);
    LOG_FORMAT("Obtained window x ........ %d.", x);
    LOG_FORMAT("Obtained window y ........ %d.", y);
    LOG_FORMAT("Obtained window width .... %d.", w);
    LOG_FORMAT("Obtained window height ... %d.", h);
    return true;
}

bool GLBuffer::UpdateWindowParameters()
{
    TRACE_FUNCTION();
    // Refreshes the drawable's position and size only. The projection keeps the old size until
    // SetViewingParameters is called.
    bool result = GetWindowParameters();
    if (!result)
        TRACE_FAILURE();
    return result;
}

bool GLBuffer::SetBufferRectangle(ViewTransform& view, int16_t x, int16_t y, int16_t width, int16_t height)
{
    TRACE_FUNCTION();
    bufferRectangleActive = 1;
    if (width < 1 || height < 1)
    {
        LOG_MESSAGE("Buffer width or height are less than 1.");
        TRACE_FAILURE();
        return false;
    }
    bufferRectangle[0] = x;
    // Turns a distance from the top into GL's distance from the bottom: in a drawable 768 high, y
    // 100 with height 200 gives 468.
    bufferRectangle[1] = static_cast<int16_t>(drawableHeight - y - height);
    bufferRectangle[2] = width;
    bufferRectangle[3] = height;
    if (!context.IsCreated() || !platform::PlatformGLContext::HasCurrentContext())
    {
        LOG_MESSAGE("Could not enable the AGL_BUFFER_RECT mode.");
        ReportAGLError();
        TRACE_FAILURE();
        return false;
    }
    // The rectangle becomes the whole drawing surface: the viewport and the
    // scissor box confine drawing to it, with a one-to-one projection.
    glViewport(bufferRectangle[0], bufferRectangle[1], width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(bufferRectangle[0], bufferRectangle[1], width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The view is told the new extent, so that it agrees with the projection just loaded.
    view.SetVisibleArea(width, height);
    return true;
}

bool GLBuffer::SetVBLSynch(int interval)
{
    if (!initialized)
    {
        LOG_MESSAGE("The OpenGL buffer object is not initialized.");
        return false;
    }
    if (contextDisabled)
    {
        LOG_MESSAGE("The OpenGL buffer object is disabled.");
        return false;
    }
    // A refusal by the driver is only logged. True therefore means that the context was ready and
    // the interval was requested, not that it took effect.
    if (!context.SetSwapInterval(interval))
        LOG_FORMAT("The driver did not accept a swap interval of %d.", interval);
    return true;
}

bool GLBuffer::EnableVBLSynch()
{
    TRACE_FUNCTION();
    // An interval of 1 makes each swap wait for a vertical retrace; DisableVBLSynch passes 0 so
    // that swaps do not wait.
    if (!SetVBLSynch(1))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool GLBuffer::DisableVBLSynch()
{
    TRACE_FUNCTION();
    if (!SetVBLSynch(0))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool GLBuffer::DisableContext()
{
    TRACE_FUNCTION();
    if (!initialized)
    {
        LOG_MESSAGE("The OpenGL buffer object is not initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (contextDisabled)
    {
        LOG_MESSAGE("The OpenGL buffer object was already disabled.");
        TRACE_FAILURE();
        return false;
    }
    // The context is detached but not destroyed, so EnableContext can attach it again. The flag
    // also makes SwapBuffers do nothing meanwhile.
    contextDisabled = 1;
    context.Detach();
    return true;
}

bool GLBuffer::EnableContext()
{
    TRACE_FUNCTION();
    if (!initialized)
    {
        LOG_MESSAGE("The OpenGL buffer object is not initialized.");
        TRACE_FAILURE();
        return false;
    }
    if (!contextDisabled)
    {
        LOG_MESSAGE("The OpenGL buffer object was never disabled.");
        TRACE_FAILURE();
        return false;
    }
    // Attaching comes first, because the projection loaded further down needs a current context.
    if (!context.Attach())
    {
        LOG_MESSAGE("The current context could not be set.");
        ReportAGLError();
        TRACE_FAILURE();
        return false;
    }
    if (useFullScreen)
    {
        LOG_MESSAGE("Re-enabling original fullscreen context with aglSetFullScreen().");
        if (!context.SetFullScreenMode(displayWidth, displayHeight, displayRefreshRate))
        {
            LOG_MESSAGE("Could not restart full screen mode.");
            TRACE_FAILURE();
            return false;
        }
    }
    else
        LOG_MESSAGE("Re-enable original context.");
    // Uses the drawable size already stored; a changed window has to be measured before this call,
    // as SetNewWindow does.
    SetViewingParameters();
    // Cleared last, so after a failed step the buffer still counts as disabled and the call can be
    // repeated.
    contextDisabled = 0;
    return true;
}

bool GLBuffer::DestroyContext()
{
    TRACE_FUNCTION();
    // The result is only kept for the return value, and destruction goes ahead regardless. False
    // means that the context was not enabled beforehand, for instance because DisableContext had
    // already been called, not that it still exists.
    bool disabled = DisableContext();
    context.Destroy();
    contextDisabled = 1;
    initialized = 0;
    if (!disabled)
    {
        LOG_MESSAGE("Could not first disable the OpenGL context.");
        TRACE_FAILURE();
        return false;
    }
    return true;
}

platform::Window* GLBuffer::ContextWindow() const
{
    return platform::AdoptWindow(context.WindowPort());
}

bool GLBuffer::SetNewWindow(MWindow* newWindow)
{
    TRACE_FUNCTION();
    window = newWindow;
    // Only a disabled buffer is brought back here, and measuring comes first so that EnableContext
    // projects onto the new window's size. In other states just the pointer changes. The result is
    // true in each case and says nothing about whether enabling worked.
    if (initialized && contextDisabled)
    {
        GetWindowParameters();
        EnableContext();
    }
    return true;
}

bool GLBuffer::IsExtensionSupported(const char* extensionName) const
{
    // A name with a space could match across two neighbouring entries of the space-separated list,
    // so it is refused.
    if (extensionName == nullptr || extensionName[0] == '\0' || std::strchr(extensionName, ' ') != nullptr)
        return false;
    if (!platform::PlatformGLContext::HasCurrentContext())
        return false;
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (list == nullptr)
        return false;
    const size_t length = std::strlen(extensionName);
    for (const char* p = std::strstr(list, extensionName); p != nullptr;
         p = std::strstr(p + length, extensionName))
    {
        // A hit counts only as a whole word: GL_EXT_texture is also found inside GL_EXT_texture3D,
        // where the next character is 3, and the search goes on. Testing for the list start first
        // avoids reading before the string.
        bool starts = (p == list || p[-1] == ' ');
        bool ends = (p[length] == '\0' || p[length] == ' ');
        if (starts && ends)
            return true;
    }
    return false;
}

int32_t GLBuffer::ReportAGLError()
{
    WriteRaw("\n");
    // The leading colons select the global function; without them the method would call itself
    // without end.
    const int32_t code = ::ReportAGLError();
    WriteRaw("\n");
    return code;
}

void GLBuffer::SwapBuffers()
{
    // Does nothing without an enabled context, so a frame loop may go on calling it while the
    // buffer is disabled.
    if (initialized && !contextDisabled)
        context.Swap();
}
