// The pool of screen distortions.
//
// Not built yet: only what start-up and shutdown call is here, and each
// operation logs that the distortion list is not there yet.
#pragma once

#include <cstdint>

class DistortionList
{
public:
    static DistortionList* distortionList;

    DistortionList();
    ~DistortionList();
    DistortionList(const DistortionList&) = delete;
    DistortionList& operator=(const DistortionList&) = delete;

    // Makes the object ready.
    bool Initialize();
    // Builds the distortion presets for the detail level.
    bool SetUpDistortions();

    int32_t initialized = 0;
    // 0 richest to 3 plainest.
    int32_t detailLevel = 0;
};

extern DistortionList distortionList;
