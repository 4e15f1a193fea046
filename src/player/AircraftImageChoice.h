// Which image and frame shows an aircraft at a roll or loop angle: the
// choice the player's aircraft and the enemy aircraft share. An aircraft's
// images are a level-flight image, a rolling image (the banked frames:
// positive rolls first, frame 0 nearest to level, then the negative ones), a
// full-roll image (the rest of the turn beyond the largest bank) and a
// looping image (the pitch angles of a loop).
#pragma once

#include <cstdint>

namespace aircraft_images {

enum ImageSet : uint32_t
{
    kImageSetNone = 0,
    kImageSetNormal = 1,
    kImageSetRolling = 2,
    kImageSetFullRoll = 3,
    kImageSetLooping = 4
};

struct Choice
{
    ImageSet set = kImageSetNone;
    uint32_t frame = 0;
};

// A frame number from a running position: 0 below 1 (or not a number), at
// most 65535, so that no angle or step converts a value an integer cannot hold.
inline uint32_t FrameIndex(double position)
{
    if (!(position > 0.0))
        return 0;
    return position >= 65535.0 ? 65535u : static_cast<uint32_t>(position);
}

// The frame `angle` reaches in steps of `step` degrees; 0 without a step.
inline uint32_t FrameOfAngle(double angle, double step)
{
    return step > 0.0 ? FrameIndex(angle / step) : 0u;
}

// The image for a roll angle (degrees, already within [-maxBank, maxBank]
// without a full-roll image and within [-180, 180] with one); the level
// image's own frame is the caller's (its animation).
inline Choice ChooseRollImage(double roll, double maxBank, double step, double halfStep, uint32_t rollingFrameCount,
                              bool fullRoll)
{
    if (fullRoll && roll > maxBank)
        return {kImageSetFullRoll, FrameOfAngle(roll - maxBank, step)};
    if (fullRoll && roll < -maxBank)
        return {kImageSetFullRoll, FrameOfAngle(roll + 360.0 - maxBank, step)};
    if (roll < -halfStep)
        return {kImageSetRolling, rollingFrameCount / 2 + FrameOfAngle(-roll - halfStep - 0.01, step)};
    if (roll > halfStep)
        return {kImageSetRolling, FrameOfAngle(roll - halfStep - 0.01, step)};
    return {kImageSetNormal, 0};
}

// The image for a loop angle (degrees in [0, 360]): the level image near 0
// and 360 or without a looping image, else the looping image's frame.
inline Choice ChooseLoopImage(double loop, double step, double halfStep, bool hasLoopingImage)
{
    if (!hasLoopingImage || (loop >= 0.0 && loop <= halfStep) || (loop > 360.0 - halfStep && loop <= 360.0))
        return {kImageSetNormal, 0};
    return {kImageSetLooping, FrameOfAngle(loop - halfStep, step)};
}

} // namespace aircraft_images
