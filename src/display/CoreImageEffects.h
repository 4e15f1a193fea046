// Frame moods: a region of the finished frame is copied into a texture, passed
// through one picture filter (FrameFilters.h) and drawn back over the frame.
//
// Eleven moods, mood 0 ("normal") drawing nothing. One intensity, 0.5 at
// start, shapes every mood's filter values, each linear in it. The one object
// is the global `coreImageEffects`; the name entry screen steps through the
// moods and sets the intensity. Main thread, with the game's GL context current.
#pragma once

#include <cstdint>
#include <vector>

#include "FrameFilters.h"

class CoreImageEffects
{
public:
    static constexpr int32_t kMoodCount = 11;
    // The filter names of moods 1 to 10, in mood order.
    static const char* const kFilterNames[kMoodCount - 1];
    // The name keys of the eleven moods.
    static const char* const kMoodKeys[kMoodCount];

    CoreImageEffects();

    void SwitchToPrevFilter();
    void SwitchToNextFilter();
    int32_t GetFilterIndex() const { return filterIndex; }
    // Stored as given: an intensity outside 0 to 1 carries on through the formulas.
    void SetFilterIntensity(double intensity) { filterIntensity = static_cast<float>(intensity); }
    // The frame filters need a current GL context with rectangle textures.
    void CheckCoreImageAvailability();
    // Draws the current mood of the texture's picture over the region (window
    // coordinates, lower-left corner first).
    void RenderEffect(uint32_t texture, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

    // Gives `filter` the filter of `mood` with its values for `intensity` on a
    // region `width` pixels wide; false for mood 0 or a mood out of range.
    static bool MoodFilter(int32_t mood, float intensity, uint32_t width, FrameFilter* filter);

    int32_t coreImageAvailable = 0;
    int32_t availabilityTested = 0;
    int32_t contextMade = 0;
    // The region's pixels as copied, and as filtered.
    std::vector<uint8_t> inputImage;
    std::vector<uint8_t> outputImage;
    FrameFilter filters[kMoodCount - 1];
    int32_t filtersCreated = 0;
    int32_t filterIndex = 0;
    float filterIntensity = 0.5f;

private:
    FrameFilter::Workspace workspace;
};

extern CoreImageEffects coreImageEffects;

// The localised mood names, empty until the first CoreImageEffectsApplyFilter.
extern char filterMoodNames[CoreImageEffects::kMoodCount][256];
extern uint32_t coreImageTextureID;
extern int32_t coreImageX, coreImageY, coreImageWidth, coreImageHeight;

void CoreImageEffectsSwitchToPrevFilter();
void CoreImageEffectsSwitchToNextFilter();
void CoreImageEffectsSetFilterIntensity(double intensity);
const char* CoreImageEffectsGetFilterMoodName();
// Copies the region of the frame drawn so far and draws the current mood over it.
void CoreImageEffectsApplyFilter(int32_t x, int32_t y, int32_t width, int32_t height);
// Test seam: forgets the frame texture (deleting it) and the names, as before the first call.
void CoreImageEffectsReset();
