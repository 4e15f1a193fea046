// Pieces the fuzz targets share: the drawing context some parsers need, the
// byte order a control byte picks, and a container of one record type.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ContainerBuilder.h"
#include "GLTestContext.h"
#include "MFile.h"
#include "ResourceContainerLayout.h"

namespace fuzz {

// A hidden OpenGL context on SDL's offscreen driver, made once per process.
inline bool DrawingContext()
{
    static const bool made = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return GLTestContext::Acquire(64, 64);
    }();
    return made;
}

// Bit 0 of a control byte: set, the shipped big-endian order; clear, the other one
// (the host's on the usual little-endian machines).
inline int OrderOf(uint8_t control)
{
    return (control & 1) ? ResourceLayout::kBigEndian : ResourceLayout::kLittleEndian;
}

// The record's words swapped as the engine sees them for a file of that order.
inline bool Foreign(int order)
{
    return order != ResourceLayout::HostByteOrder();
}

// The bytes of a whole player's file from a fuzz input: bit 2 of the control
// byte clear, `rest` itself; set, `rest` repeated up to kGrownFileSize bytes,
// so that a short input (a record header or two) makes a file as large as a
// long-kept one, and the cost of salvaging such a file shows.
constexpr size_t kGrownFileSize = 1024 * 1024;
inline std::vector<uint8_t> WholeFile(uint8_t control, const std::vector<uint8_t>& rest)
{
    if ((control & 4) == 0 || rest.empty())
        return rest;
    std::vector<uint8_t> grown;
    grown.reserve(kGrownFileSize);
    while (grown.size() < kGrownFileSize)
        grown.insert(grown.end(), rest.begin(), rest.begin() + long(std::min(rest.size(), kGrownFileSize - grown.size())));
    return grown;
}

// Puts the process-wide byte order back after a target changed it.
struct ByteOrderGuard
{
    ~ByteOrderGuard() { MFile::currentEndianness = MFile::hostEndianness; }
};

} // namespace fuzz
