// The pool of screen distortions, owned by the world and reached through its
// effects table (EffectPools.h): 13 slots, slot 0 for a large
// distortion, slots 1-4 medium, 5-12 small, each sized once by
// SetUpDistortions for the detail level (0 richest, 3 none at all). Their copy
// textures (up to 1024 x 1024) are made by MakeTextures when a game begins,
// not at start-up, where nothing distorts yet; a slot started before that
// makes its own.
//
// Callers start a distortion by a preset (1-42: size 2 - (p - 1) mod 3, type
// (p - 1) div 3) or by size and type; the in-game screen updates the pool
// every world step and draws it in a ground pass and an air pass.
#pragma once

#include <cstdint>

#include "Distortion.h"
#include "LinkedObjectList.h"
#include "ViewTransform.h"

class VideoTimer;

class DistortionList : public LinkedObjectList<Distortion>
{
public:
    // The preset a caller passes: 0 none, 1-42 a size and a type.
    using DistortionListType = int32_t;
    static constexpr uint16_t kDistortionCount = 13;
    static constexpr int32_t kLastPreset = 42;
    static constexpr int32_t kNoDistortions = 3;

    DistortionList();
    ~DistortionList();
    DistortionList(const DistortionList&) = delete;
    DistortionList& operator=(const DistortionList&) = delete;

    // `distortionsOffSetting` is the player's setting (non-zero: no distortions),
    // read live; the pool refuses to start without it.
    bool Initialize(const int32_t* distortionsOffSetting);
    bool SetUpDistortions();
    // Makes the copy texture of every slot set up; idempotent.
    void MakeTextures();
    bool StartDistortion(DistortionListType preset, double x, double y, bool groundLevel, bool* alive = nullptr,
                         double* followX = nullptr, double* followY = nullptr);
    bool StartDistortion(Distortion::DistortionSize size, Distortion::DistortionType type, double x, double y,
                         bool groundLevel, bool* alive = nullptr, double* followX = nullptr,
                         double* followY = nullptr);
    void Update(double screenScale);
    void Draw(const ViewTransform& view, double screenScale, bool airPass, bool groundPass);

    // The size set up in slot `index` for the detail level; false when the slot gets none.
    static bool SlotSizeForDetail(uint16_t index, int32_t detail, Distortion::DistortionSize* size);
    // Preset to size and type; false for 0 and for presets above 42.
    static bool PresetToSizeAndType(DistortionListType preset, Distortion::DistortionSize* size,
                                    Distortion::DistortionType* type);

    int32_t initialized = 0;
    int32_t setUp = 0;
    // 0 richest to 3 plainest.
    int32_t detailLevel = 0;
    const int32_t* distortionsOff = nullptr;
    // The world's clock, lent before Initialize and handed to every slot
    // (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;

private:
    bool DistortionsOff() const;
};
