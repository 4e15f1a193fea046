// Measures rendered audio: pitch by zero crossings, loudness by peak, and
// the first frame where a sound is heard. Free of any test framework.
#pragma once

#include <cstdint>
#include <vector>

#include "PlatformMixer.h"
#include "PlatformPicture.h"

namespace AudioProbe {

// Renders `frames` stereo frames from a mixer opened on the null device.
std::vector<int16_t> Render(platform::Mixer& mixer, uint32_t frames);

// One side (0 left, 1 right) of interleaved stereo frames.
std::vector<int16_t> Side(const std::vector<int16_t>& stereo, int side);

// Frequency in Hz of a periodic signal, from its rising zero crossings
// between the first and the last one.
double Frequency(const std::vector<int16_t>& samples, uint32_t rate);

int32_t Peak(const std::vector<int16_t>& samples);

// Index of the first sample whose magnitude exceeds `threshold`; -1 when none.
int64_t FirstHeard(const std::vector<int16_t>& samples, int32_t threshold = 64);

// `frames` frames of a sine of `frequency` Hz at `rate` Hz and `amplitude` (16-bit scale), interleaved
// over `channels` (the right channel, when there is one, at half the amplitude).
std::vector<int16_t> Sine(double frequency, uint32_t rate, uint32_t frames, uint32_t channels, double amplitude);

// One strip per signal (interleaved stereo, left drawn above right), each
// `width` pixels wide for its whole length: a picture to look at.
platform::Picture Waveforms(const std::vector<std::vector<int16_t>>& signals, uint32_t width = 800);

} // namespace AudioProbe
