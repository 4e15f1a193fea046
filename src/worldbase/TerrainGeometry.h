// Small helpers the terrain layers share: turning a map distance into a cell
// index without overflow, the visible range of a grid, the drawing state.
#pragma once

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

namespace TerrainGeometry {

// trunc(quotient) as an index below `limit`; false when it is negative, not
// a number or not below the limit (so no out-of-range conversion happens).
inline bool TruncatedIndex(double quotient, uint32_t limit, uint32_t* index)
{
    const double truncated = std::trunc(quotient);
    if (!(truncated >= 0.0 && truncated < static_cast<double>(limit)))
        return false;
    *index = static_cast<uint32_t>(truncated);
    return true;
}

// trunc(quotient) as a signed value, held within +-2^31 so that far views
// convert safely.
inline int64_t ClampedTruncation(double quotient)
{
    constexpr double kLimit = 2147483647.0;
    if (std::isnan(quotient))
        return 0;
    if (quotient > kLimit)
        return static_cast<int64_t>(kLimit);
    if (quotient < -kLimit)
        return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(std::trunc(quotient));
}

// The columns or rows a drawing visits: the computed first and last, the
// first lowered by one so that cells pushed over from their neighbours show,
// both held inside 0 ... count - 1. False when nothing of the grid is seen.
inline bool VisibleRange(int64_t first, int64_t last, uint32_t count, int64_t* from, int64_t* to)
{
    if (first < 0)
        first = 0;
    if (first >= static_cast<int64_t>(count))
        return false;
    if (first > 0)
        --first;
    if (last >= static_cast<int64_t>(count))
        last = static_cast<int64_t>(count) - 1;
    *from = first;
    *to = last;
    return true;
}

// The state the layers draw their textures in, left in place afterwards:
// blending by source alpha, the texture modulated by the vertex colour.
inline void SetBlendedTextureState()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
}

} // namespace TerrainGeometry
