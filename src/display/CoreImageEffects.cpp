/*
 * Redraws a region of the frame through one of ten picture filters, computed on the processor.
 * CoreImageEffectsApplyFilter copies the region into a rectangle texture, creating it and the mood
 * names on the first call, and hands it to RenderEffect. That reads the pixels back, sets up the
 * chosen filter through MoodFilter, applies it, uploads the result into the same texture and draws
 * it where the region was. The mood index and intensity stay in the global object between frames,
 * while CoreImageEffectsReset drops only the texture and names.
 */
#include "CoreImageEffects.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "MGLProperties.h"
#include "MStringLocalizer.h"

#ifndef GL_TEXTURE_RECTANGLE_EXT
#define GL_TEXTURE_RECTANGLE_EXT 0x84F5
#endif

// Entry n belongs to mood n + 1, since mood 0 has no filter. The order must match both kMoodKeys
// and the cases in MoodFilter: mood 4 is "blurry", CIGaussianBlur, and case 4 sets its radius.
const char* const CoreImageEffects::kFilterNames[kMoodCount - 1] = {
    "CIColorControls", "CISepiaTone",   "CIGloom",       "CIGaussianBlur",   "CIEdges",
    "CIEdgeWork",      "CIPixellate",   "CICrystallize", "CIBumpDistortion", "CITwirlDistortion"};

const char* const CoreImageEffects::kMoodKeys[kMoodCount] = {"normal", "happy",       "olden",   "gloomy",
                                                             "blurry", "edgy",        "artsy",   "pixelly",
                                                             "crystalline", "bloated", "twisted"};

CoreImageEffects coreImageEffects;
char filterMoodNames[CoreImageEffects::kMoodCount][256] = {};
uint32_t coreImageTextureID = 0;
int32_t coreImageX = 0, coreImageY = 0, coreImageWidth = 0, coreImageHeight = 0;

namespace {

std::vector<uint8_t> coreImageTextureData;
bool isInitialized = false;

} // namespace

CoreImageEffects::CoreImageEffects() = default;

void CoreImageEffects::SwitchToPrevFilter()
{
    // Stepping wraps at both ends, 0 to 10 here and 10 to 0 in SwitchToNextFilter, so the index
    // stays within the tables.
    filterIndex = filterIndex == 0 ? kMoodCount - 1 : filterIndex - 1;
}

void CoreImageEffects::SwitchToNextFilter()
{
    filterIndex = filterIndex + 1 >= kMoodCount ? 0 : filterIndex + 1;
}

void CoreImageEffects::CheckCoreImageAvailability()
{
    // The first answer is kept, a 0 included, and CoreImageEffectsReset does not clear it. The
    // first call must therefore come once the GL context is current and mGLProperties is set.
    if (availabilityTested)
        return;
    // Any rectangle texture extension will do ("_texture_rectangle" is part of each name).
    coreImageAvailable = glGetString(GL_VERSION) != nullptr && MGLProperties::mGLProperties != nullptr &&
                                 MGLProperties::mGLProperties->IsExtensionSupported("_texture_rectangle")
                             ? 1
                             : 0;
    availabilityTested = 1;
}

bool CoreImageEffects::MoodFilter(int32_t mood, float intensity, uint32_t width, FrameFilter* filter)
{
    // The range test comes first because it guards the index into kFilterNames, and the null test
    // guards the call to Make.
    if (mood <= 0 || mood >= kMoodCount || filter == nullptr || !filter->Make(kFilterNames[mood - 1]))
        return false;
    // Defaults go in before the mood's own values, so inputs the switch does not name hold no
    // leftovers and the values set below are not overwritten.
    filter->SetDefaults();
    const double i = intensity;
    const double w = width;
    switch (mood)
    {
    case 1:
        // At the starting intensity of 0.5 the saturation is 2.0; at 0 it is 1.0.
        filter->SetValue("inputSaturation", 2.0 * i + 1.0);
        filter->SetValue("inputBrightness", 0.0);
        filter->SetValue("inputContrast", 1.0);
        break;
    case 2: filter->SetValue("inputIntensity", 0.7 * i + 0.3); break;
    case 3:
        filter->SetValue("inputRadius", 6.0 * i + 4.0);
        filter->SetValue("inputIntensity", 0.7 * i + 0.3);
        break;
    case 4: filter->SetValue("inputRadius", 3.0 * i + 1.0); break;
    case 5: filter->SetValue("inputIntensity", 6.0 * i + 4.0); break;
    case 6: filter->SetValue("inputRadius", i + 0.25); break;
    case 7:
        filter->SetVector("inputCenter", w / 2.0, w / 2.0);
        filter->SetValue("inputScale", 8.0 * i + 2.0);
        break;
    case 8:
        filter->SetVector("inputCenter", w / 2.0, w / 2.0);
        filter->SetValue("inputRadius", 6.0 * i + 4.0);
        break;
    case 9:
        filter->SetVector("inputCenter", w / 2.0, w / 2.0);
        // The radius scales with the region so the bulge keeps its proportion: 640 pixels at
        // intensity 0.5 give 640 * 0.45 = 288.
        filter->SetValue("inputRadius", w * (0.3 * i + 0.3));
        filter->SetValue("inputScale", 0.3 * i + 0.3);
        break;
    case 10:
        filter->SetVector("inputCenter", w / 2.0, w / 2.0);
        filter->SetValue("inputRadius", w * (0.3 * i + 0.3));
        // The angle changes sign along the way: 0.2 at intensity 0, -0.5 at 0.5 and -1.2 at 1.
        filter->SetValue("inputAngle", -1.4 * i + 0.2);
        break;
    default: break;
    }
    return true;
}

void CoreImageEffects::RenderEffect(uint32_t texture, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    CheckCoreImageAvailability();
    if (!coreImageAvailable || filterIndex == 0 || width == 0 || height == 0)
        return;
    glFlush();
    contextMade = 1;

    // The copied region, read back for the processor's filters.
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    // The buffers only grow, and always together, so testing one is enough. After a larger region
    // they hold spare bytes at the end, which is why later steps go by `bytes` and not by the
    // vector's size.
    if (inputImage.size() < bytes)
    {
        inputImage.resize(bytes);
        outputImage.resize(bytes);
    }
    glBindTexture(GL_TEXTURE_RECTANGLE_EXT, texture);
    // Rows must arrive without padding, width * 4 bytes each, to fit the buffer size worked out
    // above; a row length left set elsewhere would break that.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glGetTexImage(GL_TEXTURE_RECTANGLE_EXT, 0, GL_RGBA, GL_UNSIGNED_BYTE, inputImage.data());

    // All ten filters must be made before any mood is drawn: one failure leaves the frame as it
    // was, even when the chosen filter is a different one.
    for (int32_t i = 0; i < kMoodCount - 1; ++i)
    {
        if (!filters[i].Make(kFilterNames[i]))
            return;
    }
    for (FrameFilter& filter : filters)
        filter.SetDefaults();
    // Mood 0 has returned above, so the index here is at least 0.
    FrameFilter& filter = filters[filterIndex - 1];
    MoodFilter(filterIndex, filterIntensity, width, &filter);
    if (!filter.Apply(inputImage.data(), outputImage.data(), static_cast<int32_t>(width),
                      static_cast<int32_t>(height), workspace))
        return;
    // The frame under the region is opaque: so is what replaces it.
    for (size_t i = 3; i < bytes; i += 4)
        outputImage[i] = 255;

    glEnable(GL_BLEND);
    // With every alpha at 255 this blend replaces the frame's pixels outright: source times 1 plus
    // frame times 0.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    // Goes into the texture bound above, overwriting the copied picture; the next
    // CoreImageEffectsApplyFilter copies the frame afresh.
    glTexSubImage2D(GL_TEXTURE_RECTANGLE_EXT, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                    GL_RGBA, GL_UNSIGNED_BYTE, outputImage.data());
    // Takes the colour from the texture alone, so the current GL colour cannot tint the picture.
    // GL_MODULATE, the GL default, is set again at the end.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    // Drawn in window coordinates, whatever the game's projection.
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit becomes one pixel with the viewport's own offset kept, so x and y mean the same
    // place here as in the glCopyTexImage2D call that took the region.
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const double left = x, bottom = y, right = x + width, top = y + height;
    glBegin(GL_QUADS);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(left, bottom);
    // Rectangle textures are addressed in texels, not 0 to 1, hence the plain width and height.
    // Row 0 is the lowest row copied, so it goes at the bottom.
    glTexCoord2d(width, 0.0);
    glVertex2d(right, bottom);
    glTexCoord2d(width, height);
    glVertex2d(right, top);
    glTexCoord2d(0.0, height);
    glVertex2d(left, top);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void CoreImageEffectsSwitchToPrevFilter()
{
    coreImageEffects.SwitchToPrevFilter();
}

void CoreImageEffectsSwitchToNextFilter()
{
    coreImageEffects.SwitchToNextFilter();
}

void CoreImageEffectsSetFilterIntensity(double intensity)
{
    coreImageEffects.SetFilterIntensity(intensity);
}

const char* CoreImageEffectsGetFilterMoodName()
{
    // Clamped because filterIndex is a public field. The result points into the shared table, so
    // its text changes when the names are filled in or reset.
    const int32_t index = std::clamp(coreImageEffects.GetFilterIndex(), 0, CoreImageEffects::kMoodCount - 1);
    return filterMoodNames[index];
}

void CoreImageEffectsApplyFilter(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A region that is empty or off the window's lower-left corner copies nothing.
    if (width <= 0 || height <= 0 || x < 0 || y < 0)
        return;
    coreImageX = x;
    coreImageY = y;
    coreImageWidth = width;
    coreImageHeight = height;
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_RECTANGLE_EXT);
    if (!isInitialized)
    {
        coreImageTextureData.assign(static_cast<size_t>(width) * height * 4, 0);
        GLuint name = 0;
        glGenTextures(1, &name);
        coreImageTextureID = name;
        glBindTexture(GL_TEXTURE_RECTANGLE_EXT, name);
        MGLProperties* properties = MGLProperties::mGLProperties;
        const bool ready = properties != nullptr && (properties->initialized || properties->Initialize());
        // Rectangle textures accept no repeating wrap mode and have no mipmaps, so wrapping must
        // be a clamp and the minifying filter a plain one such as GL_LINEAR.
        const GLint wrap = ready && properties->hasTextureEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
        glTexParameteri(GL_TEXTURE_RECTANGLE_EXT, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_RECTANGLE_EXT, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_RECTANGLE_EXT, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_RECTANGLE_EXT, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_RECTANGLE_EXT, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     coreImageTextureData.data());
        for (int32_t i = 0; i < CoreImageEffects::kMoodCount; ++i)
        {
            // Names are looked up only during this first call; without a localizer they stay empty
            // until CoreImageEffectsReset lets the setup run again.
            if (MStringLocalizer::stringLocalizer != nullptr)
                MStringLocalizer::stringLocalizer->CopyLocalizedString(CoreImageEffects::kMoodKeys[i],
                                                                       filterMoodNames[i], 256);
        }
        isInitialized = true;
    }
    glBindTexture(GL_TEXTURE_RECTANGLE_EXT, coreImageTextureID);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Redefines the texture at this call's size, so the region may change from frame to frame. The
    // copy is made for mood 0 too; RenderEffect then returns without drawing.
    glCopyTexImage2D(GL_TEXTURE_RECTANGLE_EXT, 0, GL_RGBA, x, y, width, height, 0);
    glBindTexture(GL_TEXTURE_RECTANGLE_EXT, coreImageTextureID);
    coreImageEffects.RenderEffect(coreImageTextureID, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                  static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // Every early return in RenderEffect still comes back here, so ordinary 2D texturing is on
    // again whether or not a mood was drawn.
    glDisable(GL_TEXTURE_RECTANGLE_EXT);
    glEnable(GL_TEXTURE_2D);
}

void CoreImageEffectsReset()
{
    if (coreImageTextureID != 0)
    {
        // Deleting needs the context that owns the texture to be current. Clearing isInitialized
        // below makes the next CoreImageEffectsApplyFilter create a new one.
        const GLuint name = coreImageTextureID;
        glDeleteTextures(1, &name);
    }
    coreImageTextureID = 0;
    coreImageTextureData.clear();
    std::memset(filterMoodNames, 0, sizeof(filterMoodNames));
    isInitialized = false;
}
