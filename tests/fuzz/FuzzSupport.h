// Pieces the fuzz targets share: the drawing context some parsers need, the
// byte order a control byte picks, and a container of one record type.
#pragma once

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

// Puts the process-wide byte order back after a target changed it.
struct ByteOrderGuard
{
    ~ByteOrderGuard() { MFile::currentEndianness = MFile::hostEndianness; }
};

} // namespace fuzz
