// The pixel floor of a frame: the cheapest drawing that writes the fragments
// a frame wrote, blended where the frame blended and opaque where it did not.
//
// Counting: fragments are counted with occlusion queries (GL_SAMPLES_PASSED),
// one query a stretch of drawing of one blend state. The program's calls to
// glEnable and glDisable pass through this file's versions of them (defined
// here, so include this header in ONE source file of a program): while a
// count is open, a change of GL_BLEND ends the stretch's query and begins the
// next one, and the stretch's state is kept beside it. The results are read
// after the timed drawing, so the count costs the drawing one query switch a
// change of blending, nothing more.
//
// Floor: the opaque fragments as textured quads drawn with blending off, then
// the blended fragments as textured quads blended premultiplied, each whole
// screens, one part quad of whole rows and one part row, in one draw a state.
// The texture has sprite-like pixels (colour and varied alpha), a texel a
// pixel.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <cstdint>

#include "PlatformGLContext.h"

namespace fragment_floor {

constexpr int kFloorTextureSide = 256;
// Whole screens the floor draws at most in one state, beside its part quads.
constexpr int kMaxFloorScreens = 32;
// Stretches of one blend state a count holds at most.
constexpr int kMaxStretches = 512;

struct Fragments
{
    uint64_t blended = 0;
    uint64_t opaque = 0;
    uint64_t Total() const { return blended + opaque; }
    bool operator==(const Fragments& other) const = default;
};

struct QueryCalls
{
    PFNGLGENQUERIESPROC gen = nullptr;
    PFNGLBEGINQUERYPROC begin = nullptr;
    PFNGLENDQUERYPROC end = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC result = nullptr;

    bool Load()
    {
        gen = reinterpret_cast<PFNGLGENQUERIESPROC>(platform::PlatformGLContext::GetProcAddress("glGenQueries"));
        begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(platform::PlatformGLContext::GetProcAddress("glBeginQuery"));
        end = reinterpret_cast<PFNGLENDQUERYPROC>(platform::PlatformGLContext::GetProcAddress("glEndQuery"));
        result = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(
            platform::PlatformGLContext::GetProcAddress("glGetQueryObjectuiv"));
        return gen != nullptr && begin != nullptr && end != nullptr && result != nullptr;
    }
};
inline QueryCalls queryCalls;

using CapabilityCall = void (*)(GLenum);
// The library's own glEnable and glDisable, found past this program's.
inline CapabilityCall RealEnable()
{
    static const CapabilityCall call = reinterpret_cast<CapabilityCall>(dlsym(RTLD_NEXT, "glEnable"));
    return call;
}
inline CapabilityCall RealDisable()
{
    static const CapabilityCall call = reinterpret_cast<CapabilityCall>(dlsym(RTLD_NEXT, "glDisable"));
    return call;
}

// One count: its stretches' queries (made at the first use) and states.
struct Count
{
    GLuint queries[kMaxStretches] = {};
    bool blended[kMaxStretches] = {};
    int stretches = 0;
    // More changes of blending than stretches: the drawing after the last
    // stretch went uncounted, and the count is not to be trusted.
    bool overflowed = false;

    // The fragments counted, read from the queries (waits for them).
    Fragments Read() const
    {
        Fragments fragments;
        for (int i = 0; i < stretches; ++i)
        {
            GLuint samples = 0;
            queryCalls.result(queries[i], GL_QUERY_RESULT, &samples);
            (blended[i] ? fragments.blended : fragments.opaque) += samples;
        }
        return fragments;
    }
};

// The count open, if any.
inline Count* openCount = nullptr;

inline void BeginStretch(bool blended)
{
    Count& count = *openCount;
    if (count.stretches == kMaxStretches)
    {
        count.overflowed = true;
        return;
    }
    if (count.queries[count.stretches] == 0)
        queryCalls.gen(1, &count.queries[count.stretches]);
    count.blended[count.stretches] = blended;
    queryCalls.begin(GL_SAMPLES_PASSED, count.queries[count.stretches]);
    ++count.stretches;
}

// Opens `count` (emptied) from the current blend state on; one count open at
// a time.
inline bool Begin(Count* count)
{
    if (openCount != nullptr || count == nullptr)
        return false;
    count->stretches = 0;
    count->overflowed = false;
    openCount = count;
    BeginStretch(glIsEnabled(GL_BLEND) == GL_TRUE);
    return true;
}

inline void End()
{
    if (openCount == nullptr)
        return;
    if (!openCount->overflowed)
        queryCalls.end(GL_SAMPLES_PASSED);
    openCount = nullptr;
}

// Called by the program's glEnable and glDisable before the change.
inline void BlendChanging(bool blended)
{
    if (openCount == nullptr || openCount->overflowed || openCount->blended[openCount->stretches - 1] == blended)
        return;
    queryCalls.end(GL_SAMPLES_PASSED);
    BeginStretch(blended);
}

struct FloorDrawing
{
    GLuint texture = 0;
    // Each state's quads: whole screens, a part quad of whole rows, a part row.
    static constexpr int kMaxQuads = kMaxFloorScreens + 2;
    float positions[2][kMaxQuads * 8] = {};
    float textureCoordinates[2][kMaxQuads * 8] = {};
    int width = 0, height = 0;

    void Make(int screenWidth, int screenHeight)
    {
        width = screenWidth;
        height = screenHeight;
        static uint8_t pixels[kFloorTextureSide * kFloorTextureSide * 4];
        for (int y = 0; y < kFloorTextureSide; ++y)
            for (int x = 0; x < kFloorTextureSide; ++x)
            {
                uint8_t* p = &pixels[(y * kFloorTextureSide + x) * 4];
                const int alpha = (x * 3 + y * 5) % 256;
                p[0] = static_cast<uint8_t>(x * alpha / 255);
                p[1] = static_cast<uint8_t>(y * alpha / 255);
                p[2] = static_cast<uint8_t>(((x ^ y) & 255) * alpha / 255);
                p[3] = static_cast<uint8_t>(alpha);
            }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kFloorTextureSide, kFloorTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    }

    // Quad `at` of state `state` over [0, w] x [0, h] of the screen.
    void SetQuad(int state, int at, float w, float h)
    {
        const float x[4] = {0, 0, w, w}, y[4] = {0, h, h, 0};
        for (int corner = 0; corner < 4; ++corner)
        {
            positions[state][at * 8 + corner * 2] = x[corner];
            positions[state][at * 8 + corner * 2 + 1] = y[corner];
            textureCoordinates[state][at * 8 + corner * 2] = x[corner] / kFloorTextureSide;
            textureCoordinates[state][at * 8 + corner * 2 + 1] = y[corner] / kFloorTextureSide;
        }
    }

    // The quads of `fragments` fragments in state `state`; their count.
    int SetQuads(int state, uint64_t fragments)
    {
        const uint64_t screen = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
        int quads = 0;
        uint64_t left = fragments;
        while (left >= screen && quads < kMaxFloorScreens)
        {
            SetQuad(state, quads++, static_cast<float>(width), static_cast<float>(height));
            left -= screen;
        }
        if (left >= static_cast<uint64_t>(width))
        {
            SetQuad(state, quads++, static_cast<float>(width), static_cast<float>(left / static_cast<uint64_t>(width)));
            left %= static_cast<uint64_t>(width);
        }
        if (left > 0)
            SetQuad(state, quads++, static_cast<float>(left), 1.0f);
        return quads;
    }

    // The opaque fragments, then the blended ones, over the frame as it is.
    void Draw(const Fragments& fragments)
    {
        const int opaqueQuads = SetQuads(0, fragments.opaque);
        const int blendedQuads = SetQuads(1, fragments.blended);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(1, 1, 1, 1);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        if (opaqueQuads > 0)
        {
            glDisable(GL_BLEND);
            glVertexPointer(2, GL_FLOAT, 0, positions[0]);
            glTexCoordPointer(2, GL_FLOAT, 0, textureCoordinates[0]);
            glDrawArrays(GL_QUADS, 0, opaqueQuads * 4);
        }
        if (blendedQuads > 0)
        {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glVertexPointer(2, GL_FLOAT, 0, positions[1]);
            glTexCoordPointer(2, GL_FLOAT, 0, textureCoordinates[1]);
            glDrawArrays(GL_QUADS, 0, blendedQuads * 4);
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};

} // namespace fragment_floor

// The program's glEnable and glDisable: the library's, the open count told of
// a change of blending first.
extern "C" GLAPI void GLAPIENTRY glEnable(GLenum capability)
{
    if (capability == GL_BLEND)
        fragment_floor::BlendChanging(true);
    fragment_floor::RealEnable()(capability);
}

extern "C" GLAPI void GLAPIENTRY glDisable(GLenum capability)
{
    if (capability == GL_BLEND)
        fragment_floor::BlendChanging(false);
    fragment_floor::RealDisable()(capability);
}
