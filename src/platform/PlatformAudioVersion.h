// The version of the game's own sound output (the mixer and its voices), in
// the four-byte form the sound players check: the major number, then the
// minor and bug-fix numbers four bits each, the release stage and the
// pre-release number.
//
// Major version 3 is the level the players are written for: stereo voices
// with a volume word, queued waits and sounds, and end-of-sound callbacks.
#pragma once

#include <cstdint>

namespace platform {

struct NumVersion
{
    uint8_t majorRev = 0;
    uint8_t minorAndBugRev = 0;  // minor number in the high four bits, bug-fix number in the low four
    uint8_t stage = 0;
    uint8_t nonRelRev = 0;
};

// The release stage of a final release.
constexpr uint8_t kFinalStage = 0x80;

// The sound output's version: 3.0.0, final.
constexpr NumVersion kAudioVersion{3, 0x00, kFinalStage, 0};

} // namespace platform
