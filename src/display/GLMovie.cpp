/*
 * Plays one movie at a time as a textured quad in the GL scene. Opening resolves folder, subfolder
 * and file, opens the decoder, picks a texture shape the GL can take, and gives the decoder a
 * pixel buffer that is also the source of the texture uploads. From then on a frame consists of an
 * update, in which the decoder draws into that buffer, followed by a draw, which uploads and shows
 * it. The draw also notices the end of the movie and either restarts it or runs the fade through
 * done, faded, fadeStart and alpha. Closing, or a preparation that fails, gives decoder, texture
 * and buffer back together.
 */
#include "GLMovie.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "GLBuffer.h"
#include "Logger.h"
#include "MFile.h"
#include "MGLProperties.h"
#include "SingletonLookup.h"
#include "VideoTimer.h"

#ifndef GL_TEXTURE_RECTANGLE_EXT
// Fallback for GL headers that do not declare the rectangle target.
#define GL_TEXTURE_RECTANGLE_EXT 0x84F5
#endif

// Set by constant initialization, before any constructor runs, so the pointer stored by the
// constructor of the global object is not overwritten by this null.
GLMovie* GLMovie::glMovie = nullptr;
GLMovie glMovie;

namespace {

// The field is taken as an array reference, so sizeof gives 256 and not the size of a pointer. A
// longer name is cut to 255 characters and still ends in a zero.
void CopyName(char (&field)[256], const char* name)
{
    std::snprintf(field, sizeof(field), "%s", name);
}

// Doubles from 1 until the value is covered: 636 gives 1024, 512 stays 512, and 0 or 1 gives 1.
// The value must not exceed 2^31, since the next shift would turn side into 0 and the loop would
// not end.
uint32_t PowerOfTwoNotBelow(uint32_t value)
{
    uint32_t side = 1;
    while (side < value)
        side <<= 1;
    return side;
}

// The pixel type that reads the buffer's bytes A, R, G, B as alpha, red, green
// and blue with the format GL_BGRA on this host.
GLenum MoviePixelType()
{
    // Read as one 32-bit word the bytes are 0xAARRGGBB on a big-endian host, with blue, the first
    // component of GL_BGRA, in the low bits, which is the _REV order. On a little-endian host the
    // word is 0xBBGGRRAA, with blue in the high bits.
    return MFile::hostEndianness == MFile::kBigEndian ? GL_UNSIGNED_INT_8_8_8_8_REV : GL_UNSIGNED_INT_8_8_8_8;
}

} // namespace

bool FitMovieQuad(int32_t width, int32_t height, double boxLeft, double boxBottom, double boxRight, double boxTop,
                  double* left, double* bottom, double* right, double* top)
{
    const double boxWidth = boxRight - boxLeft;
    const double boxHeight = boxTop - boxBottom;
    // Written as !(x > 0.0) so that a NaN side is refused together with zero and negative ones.
    if (width <= 0 || height <= 0 || !(boxWidth > 0.0) || !(boxHeight > 0.0))
        return false;
    // The smaller ratio is the one at which both sides still fit. A 640 x 480 movie in a box of
    // 1024 x 600 from the origin has ratios 1.6 and 1.25; 1.25 gives 800 x 600, so left is 112 and
    // right is 912.
    const double scale = std::min(boxWidth / width, boxHeight / height);
    const double centerX = (boxLeft + boxRight) * 0.5;
    const double centerY = (boxBottom + boxTop) * 0.5;
    *left = centerX - scale * width / 2.0;
    *right = centerX + scale * width / 2.0;
    *bottom = centerY - scale * height / 2.0;
    *top = centerY + scale * height / 2.0;
    return true;
}

bool ComputeMovieTextureGeometry(int32_t width, int32_t height, bool rectangleTextures,
                                 MovieTextureGeometry* geometry)
{
    // A refusal leaves the geometry as the caller passed it.
    if (width <= 0 || height <= 0 || width > platform::MovieDecoder::kMaxSide ||
        height > platform::MovieDecoder::kMaxSide)
        return false;
    const uint32_t w = static_cast<uint32_t>(width);
    const uint32_t h = static_cast<uint32_t>(height);
    if (rectangleTextures)
    {
        // Adding 7 and clearing the low three bits rounds up: 636 becomes 640, and 640 stays 640.
        geometry->width = (w + 7) & ~7u;
        geometry->height = h;
        // The extents stop at the picture's true size, so the padding columns are not stretched
        // into the quad.
        geometry->extentS = w;
        geometry->extentT = h;
    }
    else
    {
        geometry->width = PowerOfTwoNotBelow(w);
        geometry->height = PowerOfTwoNotBelow(h);
        // For 636 x 480 the texture is 1024 x 512, and the extents are 636 / 1024 = 0.62109375 and
        // 480 / 512 = 0.9375.
        geometry->extentS = static_cast<double>(w) / geometry->width;
        geometry->extentT = static_cast<double>(h) / geometry->height;
    }
    // Four bytes a pixel; the 32 spare bytes leave room to move the start up by as much as 31. A
    // 640 x 480 texture needs 1228832 bytes.
    geometry->bufferSize = geometry->width * geometry->height * 4 + 32;
    return true;
}

GLMovie::GLMovie()
{
    // Inside the class the plain name means the static pointer, not the global object of the same
    // name.
    glMovie = this;
}

GLMovie::~GLMovie()
{
    // If another instance has registered itself since, its pointer is left alone.
    if (glMovie == this)
        glMovie = nullptr;
}

// Collects the three objects the movie works with and takes a copy of the view rectangle, so a
// later change of the view does not reach the area. A second call is refused with false and
// changes nothing.
bool GLMovie::Initialize()
{
    TRACE_FUNCTION();
    if (initialized)
    {
        LOG_MESSAGE("The OpenGL movie has already been initialized.");
        TRACE_FAILURE();
        return false;
    }
    // The chain stops at the first object that cannot be obtained. initialized is then still 0, so
    // the call can be repeated later.
    if (!ObtainSingleton(frameTimer, VideoTimer::videoTimer, "Could not set up VideoTimer singleton pointer.") ||
        !ObtainSingleton(drawingContext, GLBuffer::glBuffer, "Could not set up GLBuffer singleton pointer.") ||
        !ObtainSingleton(glProperties, MGLProperties::mGLProperties,
                         "Could not set up MGLProperties singleton pointer."))
    {
        TRACE_FAILURE();
        return false;
    }
    areaLeft = drawingContext->viewLeft;
    areaBottom = drawingContext->viewBottom;
    areaRight = drawingContext->viewRight;
    areaTop = drawingContext->viewTop;
    areaCenterX = (areaLeft + areaRight) * 0.5;
    areaCenterY = (areaBottom + areaTop) * 0.5;
    initialized = 1;
    useTarget = 0;
    loop = 0;
    return true;
}

// Runs the lookups in order and gives up at the first that fails. Each name is recorded once its
// own step has succeeded, so after a failure the later name fields still hold what they held
// before.
bool GLMovie::OpenMovie(const char* folder, const char* subfolder, const char* file)
{
    TRACE_FUNCTION();
    if (!initialized)
        Initialize();
    if (!initialized)
    {
        LOG_MESSAGE("The object is not initialized.");
        TRACE_FAILURE();
        return false;
    }
    // The old movie is closed before the new names are looked at, so even a call refused for a
    // null name ends it.
    if (movieOpen)
    {
        LOG_MESSAGE("There is an initialized movie already.");
        CloseMovie();
    }
    const char* nullText = folder == nullptr      ? "Movie directory name was NULL."
                           : subfolder == nullptr ? "Movie subdirectory name was NULL."
                           : file == nullptr      ? "Movie file name was NULL."
                                                  : nullptr;
    if (nullText != nullptr)
    {
        LOG_MESSAGE(nullText);
        TRACE_FAILURE();
        return false;
    }
    if (!movieFolder.InitializePathToApplicationDirectory(folder))
    {
        LOG_FORMAT("Could not initialize path to application directory \"%s\".", folder);
        TRACE_FAILURE();
        return false;
    }
    CopyName(folderName, folder);
    LOG_FORMAT("Successfully found application directory \"%s\".", folder);
    if (!movieFolder.MoveDownOneDirectory(subfolder))
    {
        LOG_FORMAT("Could not initialize path to subdirectory \"%s\".", subfolder);
        TRACE_FAILURE();
        return false;
    }
    CopyName(subfolderName, subfolder);
    LOG_FORMAT("Successfully found subdirectory \"%s\".", subfolder);
    if (!movieFolder.FileExists(file))
    {
        LOG_FORMAT("Could not find movie file \"%s\".", file);
        TRACE_FAILURE();
        return false;
    }
    // PrepareMovie finds the file through this copy, so it has to be filled before that call.
    CopyName(fileName, file);
    LOG_FORMAT("Successfully found movie file \"%s\".", file);
    if (!PrepareMovie())
    {
        LOG_FORMAT("Could not prepare movie file \"%s\".", file);
        TRACE_FAILURE();
        return false;
    }
    // Has to follow PrepareMovie, which sets the movie's width and height.
    FitQuad();
    return true;
}

// The quad is always fitted into the display area. With useTarget set, the target rectangle is
// fitted as well and replaced by the result: a 640 x 480 movie in a target of 400 x 400 from the
// origin leaves 400 x 300, from 50 to 350 in height. Without it the target simply follows the
// quad.
void GLMovie::FitQuad()
{
    FitMovieQuad(movieWidth, movieHeight, areaLeft, areaBottom, areaRight, areaTop, &quadLeft, &quadBottom,
                 &quadRight, &quadTop);
    if (useTarget)
    {
        double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
        if (FitMovieQuad(movieWidth, movieHeight, targetLeft, targetBottom, targetRight, targetTop, &left, &bottom,
                         &right, &top))
        {
            targetLeft = left;
            targetBottom = bottom;
            targetRight = right;
            targetTop = top;
        }
    }
    else
    {
        targetLeft = quadLeft;
        targetBottom = quadBottom;
        targetRight = quadRight;
        targetTop = quadTop;
    }
}

// The decoder is closed first because it holds a pointer into the buffer freed below. A texture
// name of 0 is skipped and a null buffer is harmless to delete, so this also serves a preparation
// that stopped halfway.
void GLMovie::ReleaseMovie()
{
    movie.Close();
    if (textureName != 0)
    {
        const GLuint name = textureName;
        glDeleteTextures(1, &name);
        textureName = 0;
    }
    delete[] bufferAllocated;
    bufferAllocated = nullptr;
    bufferStart = nullptr;
    bufferSize = 0;
}

// Takes decoder, buffer and texture in that order and needs movieFolder and fileName already set.
// Leaving through fail undoes all three; movieOpen is set only at the end, so Usable refuses a
// half-prepared movie.
bool GLMovie::PrepareMovie()
{
    TRACE_FUNCTION();
    FSSpec spec;
    if (!movieFolder.GetFileFSSpec(fileName, &spec))
    {
        LOG_FORMAT("Could not get FSSpec for movie file \"%s\".", fileName);
        TRACE_FAILURE();
        return false;
    }
    // Whatever fails below gives back what was taken before it.
    auto fail = [this, &orvexTraceScope_](int line) {
        ReleaseMovie();
        // The caller passes its own __LINE__, so the trace names the check that failed and not
        // this lambda.
        orvexTraceScope_.Fail(line);
        return false;
    };
    if (!movie.Open(platform::FSSpecPath(spec).c_str()))
    {
        LOG_FORMAT("Got error %d trying to open the movie file.", movie.LastError());
        return fail(__LINE__);
    }
    movieWidth = movie.Width();
    movieHeight = movie.Height();
    if (movieWidth <= 0 || movieHeight <= 0)
    {
        LOG_FORMAT("The movie's picture box of %d x %d pixels is empty.", movieWidth, movieHeight);
        return fail(__LINE__);
    }

    // Properties that cannot be initialized do not fail the movie: both capabilities then read 0
    // and the power-of-two GL_TEXTURE_2D path is taken.
    bool propertiesReady = glProperties->initialized != 0 || glProperties->Initialize();
    rectangleTexturesAvailable = propertiesReady && glProperties->hasTextureRectangle ? 1 : 0;
    clientStorageAvailable = propertiesReady && glProperties->hasClientStorage ? 1 : 0;
    const bool rectangle = rectangleTexturesAvailable != 0;
    MovieTextureGeometry geometry;
    ComputeMovieTextureGeometry(movieWidth, movieHeight, rectangle, &geometry);
    textureTarget = rectangle ? GL_TEXTURE_RECTANGLE_EXT : GL_TEXTURE_2D;
    textureWidth = geometry.width;
    textureHeight = geometry.height;
    textureExtentS = geometry.extentS;
    textureExtentT = geometry.extentT;

    bufferSize = geometry.bufferSize;
    // Cleared: the margins the movie never draws stay transparent black.
    bufferAllocated = new (std::nothrow) uint8_t[bufferSize]();
    if (bufferAllocated == nullptr)
    {
        LOG_FORMAT("Could not allocate %d bytes for movie texture buffer.", static_cast<int>(bufferSize));
        return fail(__LINE__);
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(bufferAllocated);
    // Rounds the start up to a multiple of 32: an address with remainder 8 moves up by 24. The
    // outer mask turns the 32 of an already aligned address into 0. bufferAllocated keeps the
    // original pointer, the one delete[] needs.
    bufferStart = bufferAllocated + ((32 - (address & 31)) & 31);
    // A row spans the whole texture width, not the movie's, so 636 pixels padded to 640 give rows
    // of 2560 bytes. This matches the uploads, which read full texture rows.
    if (!movie.SetTarget(bufferStart, static_cast<int32_t>(textureWidth), static_cast<int32_t>(textureHeight),
                         static_cast<int32_t>(textureWidth * 4)))
    {
        LOG_MESSAGE("Could not create a new graphics world from a pointer.");
        return fail(__LINE__);
    }

    if (rectangle)
        glDisable(GL_TEXTURE_2D);
    glEnable(textureTarget);
    GLuint name = 0;
    glGenTextures(1, &name);
    // Stored before the zero test so that ReleaseMovie sees the name; a zero there means nothing
    // to delete.
    textureName = name;
    LOG_FORMAT("Generated new texture identifier: %d", static_cast<int>(name));
    if (name == 0)
    {
        LOG_ASSERT("Generated texture ID was unexpectedly zero.");
        LOG_ERROR_SUMMARY("There was a problem assigning a texture identifier for the movie.  Texture identifier was zero!");
        glDisable(textureTarget);
        // The early exit puts GL_TEXTURE_2D back just as the normal end does.
        if (rectangle)
            glEnable(GL_TEXTURE_2D);
        return fail(__LINE__);
    }
    glBindTexture(textureTarget, name);
    if (clientStorageAvailable)
        glTexParameterf(textureTarget, GL_TEXTURE_PRIORITY, 0.0f);
    // Without clamping, linear filtering at the edges could blend in texels from the opposite
    // side.
    glTexParameteri(textureTarget, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(textureTarget, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(textureTarget, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps; with level 0 alone, a GL_TEXTURE_2D texture
    // would be incomplete and not be applied.
    glTexParameteri(textureTarget, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The buffer's rows are packed; say so rather than rely on whoever drew last.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // Allocates the storage once. Upload later replaces the pixels in place, so its size, format
    // and pixel type must agree with these.
    glTexImage2D(textureTarget, 0, GL_RGBA8, static_cast<GLsizei>(textureWidth), static_cast<GLsizei>(textureHeight),
                 0, GL_BGRA, MoviePixelType(), bufferStart);

    done = 0;
    faded = 0;
    movieOpen = 1;
    fadeStart = 0.0;
    alpha = 1.0;
    glDisable(textureTarget);
    if (rectangle)
        glEnable(GL_TEXTURE_2D);
    return true;
}

bool GLMovie::Usable()
{
    if (!initialized)
    {
        LOG_MESSAGE("The object is not initialized.");
        return false;
    }
    if (!movieOpen)
    {
        LOG_MESSAGE("The movie has not been initialized.");
        return false;
    }
    return true;
}

bool GLMovie::StartCurrentMovie()
{
    TRACE_FUNCTION();
    if (!Usable())
    {
        TRACE_FAILURE();
        return false;
    }
    // The decoder is given VideoTimer::GetCurrentTime() in every call that takes a time, which
    // keeps its start, update, rewind and stop on one clock.
    movie.Start(VideoTimer::GetCurrentTime());
    return true;
}

// To be called before DrawCurrentMovie in a frame, or the draw shows the previous picture again. A
// decoder error is logged and returned, but the movie stays open.
bool GLMovie::UpdateCurrentMovie()
{
    if (!Usable())
        return false;
    if (!movie.Task(VideoTimer::GetCurrentTime()))
    {
        LOG_FORMAT("Got error %d trying to call MoviesTask().", movie.LastError());
        return false;
    }
    return true;
}

// Replaces the whole texture, margins included. It relies on the caller having bound the texture
// and set the unpack state.
bool GLMovie::Upload()
{
    glTexSubImage2D(textureTarget, 0, 0, 0, static_cast<GLsizei>(textureWidth), static_cast<GLsizei>(textureHeight),
                    GL_BGRA, MoviePixelType(), bufferStart);
    return true;
}

// Draws first and moves the end-of-movie state on afterwards, so a change of alpha shows in the
// next frame. After the end it goes on drawing what the buffer holds, which is what fades.
bool GLMovie::DrawCurrentMovie()
{
    if (!Usable())
        return false;
    const bool rectangle = textureTarget == GL_TEXTURE_RECTANGLE_EXT;
    if (rectangle)
        glDisable(GL_TEXTURE_2D);
    glEnable(textureTarget);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(textureTarget, textureName);
    // The decoder has drawn the due picture into the buffer during the
    // update; the upload takes it as it stands.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    Upload();

    const float s = static_cast<float>(textureExtentS);
    const float t = static_cast<float>(textureExtentT);
    const float left = static_cast<float>(useTarget ? targetLeft : quadLeft);
    const float right = static_cast<float>(useTarget ? targetRight : quadRight);
    const float bottom = static_cast<float>(useTarget ? targetBottom : quadBottom);
    const float top = static_cast<float>(useTarget ? targetTop : quadTop);
    glBegin(GL_QUADS);
    glColor4d(1.0, 1.0, 1.0, alpha);
    // The buffer's first row is the top of the picture, so t = 0 belongs to the top edge and the
    // full extent to the bottom.
    glTexCoord2f(0.0f, t);
    glVertex2f(left, bottom);
    glColor4d(1.0, 1.0, 1.0, alpha);
    glTexCoord2f(s, t);
    glVertex2f(right, bottom);
    glColor4d(1.0, 1.0, 1.0, alpha);
    glTexCoord2f(s, 0.0f);
    glVertex2f(right, top);
    glColor4d(1.0, 1.0, 1.0, alpha);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(left, top);
    glEnd();
    glDisable(textureTarget);
    if (rectangle)
        glEnable(GL_TEXTURE_2D);

    if (!done)
    {
        done = movie.IsDone() ? 1 : 0;
        if (done)
        {
            // RestartMovie clears done, so a looping movie that reaches its end starts no fade.
            // FadeCurrentMovie can still fade it, because it sets done itself.
            if (loop)
            {
                RestartMovie();
                return true;
            }
            faded = 0;
            alpha = 1.0;
            // The fade is timed by frameTimer->clock at both ends, not by the time given to the
            // decoder.
            fadeStart = frameTimer->clock;
        }
    }
    else if (!faded)
    {
        const double now = frameTimer->clock;
        // With fadeStart 20.0, a clock of 20.25 gives alpha 0.75, and 21.0 sets faded. Elapsed
        // seconds can be subtracted directly because kFadeSeconds is 1.0. At the end alpha keeps
        // its last value, so the finish is told by faded and not by alpha reaching 0.
        if (now >= fadeStart + kFadeSeconds)
            faded = 1;
        else
            alpha = 1.0 - (now - fadeStart);
    }
    return true;
}

// Starts the fade before the movie's end by setting done, which sends the next draws into the fade
// branch. The decoder is not stopped, so updates can still change the picture while it fades.
bool GLMovie::FadeCurrentMovie()
{
    TRACE_FUNCTION();
    if (!Usable())
    {
        TRACE_FAILURE();
        return false;
    }
    if (done)
    {
        LOG_MESSAGE("The movie is already fading.");
        TRACE_FAILURE();
        return false;
    }
    if (faded)
    {
        LOG_MESSAGE("The movie is already faded.");
        TRACE_FAILURE();
        return false;
    }
    done = 1;
    faded = 0;
    fadeStart = frameTimer->clock;
    return true;
}

// Also true once FadeCurrentMovie was called, even if the decoder has not reached the end. Without
// an open movie the answer is false.
bool GLMovie::IsCurrentMovieDone()
{
    return Usable() && done != 0;
}

bool GLMovie::IsCurrentMovieFaded()
{
    return Usable() && faded != 0;
}

bool GLMovie::RestartMovie()
{
    TRACE_FUNCTION();
    if (!Usable())
    {
        TRACE_FAILURE();
        return false;
    }
    const bool rewound = movie.Rewind(VideoTimer::GetCurrentTime());
    // Cleared even when the rewind failed, so the next draw asks the decoder again whether it is
    // at the end.
    done = 0;
    if (!rewound)
    {
        LOG_FORMAT("Got error %d trying to call GoToBeginningOfMovie().", movie.LastError());
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// Keeps the movie open with its buffer and texture, so it can still be drawn or started again.
bool GLMovie::StopCurrentMovie()
{
    TRACE_FUNCTION();
    if (!Usable())
    {
        TRACE_FAILURE();
        return false;
    }
    movie.Stop(VideoTimer::GetCurrentTime());
    return true;
}

bool GLMovie::CloseMovie()
{
    TRACE_FUNCTION();
    if (!Usable())
    {
        TRACE_FAILURE();
        return false;
    }
    movie.Stop(VideoTimer::GetCurrentTime());
    // From here on the other operations are refused, before the resources they use are released.
    movieOpen = 0;
    // The texture goes with the movie: every preparation makes a new one.
    ReleaseMovie();
    return true;
}
