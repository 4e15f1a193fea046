/*
 * Bends the picture already on screen around a point: Draw copies a square of the frame into a
 * texture and draws it back as concentric rings whose texture radii differ from their drawn radii.
 * Initialize and one SetUpDistortion come first, then StartDistortion claims the slot, Update
 * advances the time and calls ComputeRings, and Draw uses the rings it left. Types 0 to 10 end
 * after a lifetime given by the size; types 11 to 13 run until what they follow is gone. A slot
 * without a texture still runs its time but draws nothing.
 */
#include "Distortion.h"

#include <GL/gl.h>

#include <cmath>
#include <new>

#include "GLBuffer.h"
#include "Logger.h"
#include "MGLProperties.h"
#include "PlatformGLContext.h"
#include "PlatformMemory.h"
#include "SingletonLookup.h"
#include "SpriteManager.h"
#include "VideoTimer.h"

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_UNPACK_CLIENT_STORAGE_APPLE
#define GL_UNPACK_CLIENT_STORAGE_APPLE 0x85B2
#endif

namespace {

struct SizeClass
{
    int32_t texture;
    double lifetime;
};
constexpr SizeClass kSizes[3] = {{256, 1.25}, {512, 1.75}, {1024, 2.0}};

// Ring profile per type (fractions of the full radius) and rings drawn.
struct Profile
{
    // Only this many leading radii are drawn; types 9 and 10 draw five and keep five pulse targets
    // behind them, at index k + 5.
    int rings;
    double radii[Distortion::kMaxRings];
};
constexpr Profile kProfiles[Distortion::kTypeCount] = {
    {4, {0, 0.333, 0.667, 1.0}},
    {4, {0, 0.333, 0.667, 1.0}},
    {4, {0.7, 0.8, 0.9, 1.0}},
    {6, {0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
    {6, {0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
    {6, {0.5, 0.6, 0.7, 0.8, 0.9, 1.0}},
    {10, {0.28, 0.36, 0.44, 0.52, 0.6, 0.68, 0.76, 0.84, 0.92, 1.0}},
    {5, {0, 0.1, 0.3, 0.6, 1.0}},
    {10, {0.28, 0.36, 0.44, 0.52, 0.6, 0.68, 0.76, 0.84, 0.92, 1.0}},
    {5, {0, 0.25, 0.5, 0.75, 1.0, 0.4, 0.55, 0.7, 0.85, 1.0}},
    {5, {0, 0.25, 0.5, 0.75, 1.0, 0.4, 0.55, 0.7, 0.85, 1.0}},
    {6, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
    {8, {0, 0.143, 0.286, 0.429, 0.571, 0.714, 0.857, 1.0}},
    {10, {0, 0.111, 0.222, 0.333, 0.444, 0.556, 0.667, 0.778, 0.889, 1.0}},
};

// Texture push c of the inner rings 1.. of the growing types 0-8, per unit of u.
constexpr double kPush[9][8] = {
    {-0.1, -0.05},
    {0.1, 0.05},
    {0.3, -0.3},
    {-0.3, 0.3, -0.3, 0.3},
    {0.3, -0.3, 0.3, -0.3},
    {0.3, -0.15, 0.15, -0.3},
    {0.25, -0.25, 0.25, -0.25, 0.25, -0.25, 0.25, -0.25},
    {-0.3, -0.2, -0.1},
    {0.75, -0.75, 0.75, -0.75, 0.75, -0.75, 0.75, -0.75},
};

// Waves per radius of the travelling types 11-13.
constexpr double kWaves[3] = {3.0, 4.0, 5.0};

} // namespace

Distortion::Distortion() = default;

// Clears the run but keeps the texture, the set-up and the services, so the slot can start again
// without SetUpDistortion.
void Distortion::ResetFields()
{
    objectActive = false;
    type = 0;
    x = y = scratchA = scratchB = 0.0;
    intensity = 1.0;
    startTime = fadeInEnd = fadeOutStart = endTime = lifetime = t = 0.0;
    groundLevel = 0;
    following = 0;
    followedAlive = nullptr;
    followedX = followedY = nullptr;
    followOffsetX = followOffsetY = 0.0;
    fadingOut = 0;
}

int Distortion::RingCount(DistortionType kind)
{
    return kind >= 0 && kind < kTypeCount ? kProfiles[kind].rings : 0;
}

double Distortion::LifetimeOf(DistortionSize kind)
{
    return kind >= kSmall && kind <= kLarge ? kSizes[kind].lifetime : kSizes[kMedium].lifetime;
}

bool Distortion::Initialize(const VideoTimer* clock)
{
    TRACE_FUNCTION();
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    videoTimer = clock;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("The distortion was lent no clock.");
        TRACE_FAILURE();
        return false;
    }
    glBuffer = GLBuffer::glBuffer;
    if (glBuffer == nullptr)
        LOG_ASSERT("The GLBuffer singleton was NULL.");
    glProperties = MGLProperties::mGLProperties;
    if (glProperties == nullptr)
        LOG_ASSERT("The MGLProperties singleton was NULL.");
    initialized = 1;
    return true;
}

// Works once per slot: a second call fails. When Initialize has not run yet, the clock has to be
// in videoTimer already, because it is handed on from there.
bool Distortion::SetUpDistortion(DistortionSize wanted)
{
    TRACE_FUNCTION();
    if (initialized == 0 && !Initialize(videoTimer))
    {
        TRACE_FAILURE();
        return false;
    }
    if (setUp != 0)
    {
        TRACE_FAILURE();
        return false;
    }
    pixelFormat = GL_RGB;
    bytesPerPixel = 3;
    size = wanted >= kSmall && wanted <= kLarge ? wanted : kMedium;
    textureWidth = textureHeight = kSizes[size].texture;
    halfTextureWidth = textureWidth / 2;
    halfTextureHeight = textureHeight / 2;
    // 512 pixels at a gameScaleX of 0.5 make 256 units and a half width of 128, the radius Draw
    // gives a ring of radius 1.
    const double unitsX = glBuffer != nullptr ? glBuffer->gameScaleX : 1.0;
    const double unitsY = glBuffer != nullptr ? glBuffer->gameScaleY : 1.0;
    unitWidth = textureWidth * unitsX;
    unitHeight = textureHeight * unitsY;
    halfUnitWidth = halfTextureWidth * unitsX;
    halfUnitHeight = halfTextureHeight * unitsY;

    surfaceWidth = glBuffer != nullptr ? glBuffer->drawableWidth : 0;
    surfaceHeight = glBuffer != nullptr ? glBuffer->drawableHeight : 0;
    setUp = 1;
    return true;
}

bool Distortion::MakeTexture()
{
    if (textureName != 0)
        return true;
    // Without a drawing context the slot runs without its picture (tests, the world step alone).
    if (setUp == 0 || !platform::PlatformGLContext::HasCurrentContext())
        return false;
    // The texture starts black: the parts of a square off the screen are
    // never copied into. The texture keeps its own copy, so the zeros are
    // needed for the upload only.
    const size_t bytes = static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) * bytesPerPixel;
    const platform::ZeroBlock zeros(bytes);
    if (zeros.Data() == nullptr)
        return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return false;
    textureName = name;
    glBindTexture(GL_TEXTURE_2D, name);
    // With client storage on, the driver may go on reading the caller's memory, and zeros goes out
    // of scope when this method returns.
    if (glProperties != nullptr && glProperties->hasClientStorage != 0)
        glPixelStorei(GL_UNPACK_CLIENT_STORAGE_APPLE, GL_FALSE);
    const GLint wrap =
        glProperties != nullptr && glProperties->hasTextureEdgeClamp != 0 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The default minifying filter expects mipmaps; only level 0 is made, so without this the
    // texture would be incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, textureWidth, textureHeight, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 zeros.Data());
    return true;
}

// Returns true even when nothing starts, so objectActive is what shows a start. The followed
// pointers are kept, not their values: they have to stay valid as long as the slot is active,
// because Draw reads the position and Update the alive flag.
bool Distortion::StartDistortion(DistortionType kind, double atX, double atY, bool ground, bool* alive,
                                 double* followX, double* followY)
{
    if (initialized == 0 || setUp == 0 || objectActive || kind < 0 || kind >= kTypeCount)
        return true;
    // A pool whose textures were not made beforehand makes this slot's now.
    MakeTexture();
    type = kind;
    x = atX;
    y = atY;
    groundLevel = ground ? 1 : 0;
    startTime = videoTimer->clock;
    lifetime = LifetimeOf(size);
    fadeInEnd = startTime + 1.0;
    fadeOutStart = endTime = startTime + lifetime;
    t = 0.0;
    fadingOut = 0;
    intensity = 1.0;
    for (int k = 0; k < kMaxRings; ++k)
    {
        profile[k] = kProfiles[kind].radii[k];
        ringRadii[k] = 0.0;
        textureRadii[k] = 0.0;
    }
    if (kind >= 11)
        intensity = 0.0;
    if (alive != nullptr && followX != nullptr && followY != nullptr)
    {
        following = 1;
        followedAlive = alive;
        followedX = followX;
        followedY = followY;
        // The offset keeps the starting distance: started at 90 with the followed x at 100 gives
        // 10, and when that moves to 130 Draw centres on 120.
        followOffsetX = *followX - atX;
        followOffsetY = *followY - atY;
    }
    else
    {
        following = 0;
        followedAlive = nullptr;
        followedX = followedY = nullptr;
        followOffsetX = followOffsetY = 0.0;
    }
    objectActive = true;
    return true;
}

void Distortion::Update(double screenScale)
{
    (void)screenScale;
    if (initialized == 0 || setUp == 0 || !objectActive)
        return;
    const double now = videoTimer->clock;
    // Up to type 10, t is the fraction of the lifetime that has passed; from 11 on it is a wave
    // phase that goes round once a second while intensity handles the fades.
    if (type <= 10)
    {
        if (now >= endTime)
        {
            objectActive = false;
            return;
        }
        t = (now - startTime) / lifetime;
    }
    else
    {
        if (now <= fadeInEnd)
        {
            // Seconds since the start serve directly as the intensity because the fade-in lasts
            // exactly 1 s. The alive flag is not looked at until it is over.
            intensity = now - startTime;
        }
        else if (fadingOut != 0)
        {
            if (now >= endTime)
            {
                objectActive = false;
                return;
            }
            intensity = 1.0 - (now - fadeOutStart) / (endTime - fadeOutStart);
        }
        else
        {
            intensity = 1.0;
            // Without anything to follow, the fade-out starts on the first update after the
            // fade-in, so such a run lasts about 3 s.
            if (following == 0 || followedAlive == nullptr || !*followedAlive)
            {
                fadingOut = 1;
                fadeOutStart = now;
                endTime = now + 2.0;
            }
        }
        t += videoTimer->FrameDuration();
        if (t >= 1.0)
            t -= 1.0;
    }
    ComputeRings();
}

// Fills ringRadii as fractions of the half square and textureRadii in texture units, where 0.5 is
// the edge. A texture radius of exactly 0.5 * R shows the picture unmoved; a difference from it is
// the distortion.
void Distortion::ComputeRings()
{
    const int n = RingCount(type);
    double* R = ringRadii;
    double* T = textureRadii;
    const double* P = profile;
    if (type <= 8)
    {
        // e eases the growth out and u lets the push die away. Type 0 at t = 0.5: e is 0.75, R[1]
        // about 0.250, R[2] about 0.500, and T[1] = 0.5 * (0.250 - 0.1 * 0.5 * 0.500) is about
        // 0.112 instead of 0.125, so ring 1 shows what lies nearer the centre.
        const double e = t * (2.0 - t);
        const double u = 1.0 - t;
        for (int k = 0; k < n; ++k)
            R[k] = P[k] * e > 0.0 ? P[k] * e : 0.0;
        for (int k = 1; k < n - 1; ++k)
            T[k] = 0.5 * (R[k] + kPush[type][k - 1] * u * (R[k + 1] - R[k - 1]));
    }
    else if (type <= 10)
    {
        // The pulse radii are kept beside the drawn rings, which leave the picture as it is.
        const double s = type == 9 ? (1.0 - std::cos(2.0 * M_PI * t)) * 0.5 : 1.0 - t * t;
        for (int k = 0; k < 5; ++k)
        {
            R[k] = P[k];
            T[k] = 0.5 * P[k];
            R[k + 5] = P[k] + (P[k + 5] - P[k]) * s;
        }
        return;
    }
    else
    {
        const double waves = kWaves[type - 11];
        for (int k = 0; k < n; ++k)
            R[k] = P[k];
        for (int k = 1; k < n - 1; ++k)
        {
            // The crests lie where waves * P[k] - t is whole, so they move outwards as t grows,
            // and the step of t from 1 back to 0 is a full turn and does not show.
            const double c = 0.1 * intensity * trigonometry.Cos(2.0 * M_PI * (waves * P[k] - t));
            double spread = R[k + 1] - R[k - 1];
            if (type == 13 && k == 7)
                spread = R[8] - R[7];
            else if (type == 13 && k == 8)
                spread = R[9] - R[8];
            T[k] = 0.5 * (R[k] + c * spread);
        }
    }
    // The innermost and outermost rings are never pushed, so the patch joins the unchanged screen
    // around it without a seam.
    T[0] = 0.5 * R[0];
    T[n - 1] = 0.5 * R[n - 1];
}

// The skip applies to texture and surface alike, which keeps the pixels in place. Example: left
// -20, width 256 on a surface 1024 wide gives skipX 20 and width 236; left 900 cuts 132 and leaves
// 124.
Distortion::CopyRectangle Distortion::ClipCopy(int32_t left, int32_t bottom, int32_t width, int32_t height,
                                               int32_t surfaceW, int32_t surfaceH)
{
    CopyRectangle copy;
    copy.skipX = left < 0 ? -left : 0;
    copy.skipY = bottom < 0 ? -bottom : 0;
    const int32_t cutX = left + width > surfaceW ? left + width - surfaceW : 0;
    const int32_t cutY = bottom + height > surfaceH ? bottom + height - surfaceH : 0;
    copy.width = width - copy.skipX - cutX;
    copy.height = height - copy.skipY - cutY;
    // A square wholly off the surface has nothing to copy.
    if (copy.width <= 0 || copy.height <= 0)
        copy.width = copy.height = 0;
    return copy;
}

void Distortion::Draw(const ViewTransform& view, double screenScale)
{
    if (initialized == 0 || setUp == 0 || !objectActive || textureName == 0)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    glEnable(GL_BLEND);
    // An RGB texture under a colour with alpha 1 yields alpha 1, so the patch replaces what is
    // beneath it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    double centreX = x, centreY = y;
    if (following != 0)
    {
        centreX = *followedX - followOffsetX;
        centreY = *followedY - followOffsetY;
    }
    // The zoom moves the centre only; ring sizes come from the texture's units and stay the same.
    const double sx = view.shipTargetDisplayX + screenScale * (centreX - view.shipTargetX);
    const double sy = view.shipTargetDisplayY + screenScale * (centreY - view.shipTargetY);

    const double pixelsX = glBuffer != nullptr ? glBuffer->displayScaleX : 1.0;
    const double pixelsY = glBuffer != nullptr ? glBuffer->displayScaleY : 1.0;
    const double leftPixel = sx * pixelsX, bottomPixel = sy * pixelsY;
    // Far off the surface the pixel position does not fit an int: nothing to copy then.
    if (std::fabs(leftPixel) < 1.0e8 && std::fabs(bottomPixel) < 1.0e8)
    {
        const int32_t left = static_cast<int32_t>(leftPixel) - halfTextureWidth;
        const int32_t bottom = static_cast<int32_t>(bottomPixel) - halfTextureHeight;
        const CopyRectangle copy = ClipCopy(left, bottom, textureWidth, textureHeight, surfaceWidth, surfaceHeight);
        if (copy.width > 0)
        {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            // This reads the frame as drawn so far, so whatever is to be bent must be drawn
            // before.
            glCopyTexSubImage2D(GL_TEXTURE_2D, 0, copy.skipX, copy.skipY, left + copy.skipX, bottom + copy.skipY,
                                copy.width, copy.height);
        }
    }

    const int n = RingCount(type);
    const int segments = type == 9 || type == 10 ? 64 : 32;
    // One strip serves the rings together: a ring ends on the same outer vertex, at 2 pi, on which
    // the next begins at angle 0, so the joining triangles have no area.
    glBegin(GL_TRIANGLE_STRIP);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    for (int k = 0; k + 1 < n; ++k)
    {
        if (!(ringRadii[k + 1] > 0.0))
            continue;
        for (int i = 0; i <= segments; ++i)
        {
            const double a = 2.0 * M_PI * i / segments;
            const double ca = trigonometry.Cos(a), sa = trigonometry.Sin(a);
            glTexCoord2d(0.5 + textureRadii[k] * ca, 0.5 + textureRadii[k] * sa);
            glVertex2d(sx + ca * ringRadii[k] * halfUnitWidth, sy + sa * ringRadii[k] * halfUnitHeight);
            glTexCoord2d(0.5 + textureRadii[k + 1] * ca, 0.5 + textureRadii[k + 1] * sa);
            glVertex2d(sx + ca * ringRadii[k + 1] * halfUnitWidth, sy + sa * ringRadii[k + 1] * halfUnitHeight);
        }
    }
    glEnd();
}
