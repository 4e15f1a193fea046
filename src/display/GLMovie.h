// Movie playback into a texture.
//
// One instance, the global `glMovie`, reached through `GLMovie::glMovie`. It
// plays one movie file at a time inside the OpenGL scene: the platform's movie
// decoder draws each picture into a pixel buffer of the object's own (bytes A,
// R, G, B), every drawn frame loads the buffer into one texture and draws it
// as a quad fitted into the display area and centred, its vertex alpha
// carrying a one-second fade-out at the end. The movie's sound plays through
// the mixer's song stream.
//
// Every operation returns a flag and logs why it failed. Everything runs on
// the main thread with the game's GL context current.
#pragma once

#include <cstdint>

#include "MPath.h"
#include "PlatformMovieDecoder.h"

class GLBuffer;
class MGLProperties;
class VideoTimer;

// The quad a movie of `width` x `height` pixels takes inside the box: its
// proportions kept, filling the box in one direction and centred in the other.
// False (quad untouched) for an empty movie or box.
bool FitMovieQuad(int32_t width, int32_t height, double boxLeft, double boxBottom, double boxRight, double boxTop,
                  double* left, double* bottom, double* right, double* top);

// The texture a movie of `width` x `height` pixels needs: rectangle mode keeps
// the size (width rounded up to a multiple of 8) and counts texture
// coordinates in texels; otherwise the sides grow to powers of two and the
// extents are fractions.
struct MovieTextureGeometry
{
    uint32_t width = 0;
    uint32_t height = 0;
    double extentS = 0.0;
    double extentT = 0.0;
    uint32_t bufferSize = 0;  // width x height x 4 + 32 for the alignment
};
bool ComputeMovieTextureGeometry(int32_t width, int32_t height, bool rectangleTextures,
                                 MovieTextureGeometry* geometry);

class GLMovie
{
public:
    static GLMovie* glMovie;
    static constexpr double kFadeSeconds = 1.0;

    GLMovie();
    ~GLMovie();
    GLMovie(const GLMovie&) = delete;
    GLMovie& operator=(const GLMovie&) = delete;

    bool Initialize();
    bool OpenMovie(const char* folder, const char* subfolder, const char* file);
    bool PrepareMovie();
    bool StartCurrentMovie();
    bool UpdateCurrentMovie();
    bool DrawCurrentMovie();
    bool FadeCurrentMovie();
    bool IsCurrentMovieDone();
    bool IsCurrentMovieFaded();
    bool RestartMovie();
    bool StopCurrentMovie();
    bool CloseMovie();

    // The decoder behind the open movie (tests look at its clock and sound).
    const platform::MovieDecoder& Decoder() const { return movie; }
    // Test seam: the mixer the movie's sound goes to (null: the process's).
    void UseMixer(platform::Mixer* mixer) { movie.SetMixer(mixer); }

    int32_t initialized = 0;
    VideoTimer* frameTimer = nullptr;
    GLBuffer* drawingContext = nullptr;
    MGLProperties* glProperties = nullptr;
    int32_t movieOpen = 0;
    int32_t done = 0;
    int32_t loop = 0;
    int32_t faded = 0;
    MPath movieFolder;
    char folderName[256] = {};
    char subfolderName[256] = {};
    char fileName[256] = {};
    int32_t movieWidth = 0;
    int32_t movieHeight = 0;
    double textureExtentS = 0.0;
    double textureExtentT = 0.0;
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    uint8_t* bufferAllocated = nullptr;
    uint8_t* bufferStart = nullptr;
    uint32_t bufferSize = 0;
    uint32_t textureTarget = 0;
    uint32_t textureName = 0;
    double areaLeft = 0.0, areaBottom = 0.0, areaRight = 0.0, areaTop = 0.0;
    double areaCenterX = 0.0, areaCenterY = 0.0;
    double quadLeft = 0.0, quadBottom = 0.0, quadRight = 0.0, quadTop = 0.0;
    double targetLeft = 0.0, targetBottom = 0.0, targetRight = 0.0, targetTop = 0.0;
    int32_t useTarget = 0;
    double fadeStart = 0.0;
    double alpha = 1.0;
    int32_t rectangleTexturesAvailable = 0;
    int32_t clientStorageAvailable = 0;

private:
    // The refusals every operation after opening starts with.
    bool Usable();
    // Gives back what a preparation took: the decoder, the buffer and the texture.
    void ReleaseMovie();
    bool Upload();
    void FitQuad();

    platform::MovieDecoder movie;
};

extern GLMovie glMovie;
