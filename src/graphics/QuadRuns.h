// Drawing many textured quads with one glDrawArrays per run of quads of one
// texture, instead of a glBegin/glEnd and a matrix per quad.
//
// DrawQuadRuns draws vertex arrays already laid out run by run (the fader
// grid builds its own runs, keeping order where pixels overlap).
// CommutingQuadBatch gathers quads whose order does not change the picture
// (additive glows: the framebuffer sums them, saturating, in any order) and
// draws them grouped by texture. Its buffers are sized once for the pool it
// serves, so a frame allocates nothing.
#pragma once

#include <cstdint>
#include <memory>

// Positions and texture coordinates: 8 floats per quad; colours: 16 floats
// per quad (one RGBA per corner). Run r starts at quad runStart[r] and holds
// runQuads[r] quads of texture runTexture[r]. The caller sets the blend and
// texture environment; the client arrays are off again afterwards.
void DrawQuadRuns(const float* positions, const float* textureCoordinates, const float* colours,
                  const uint32_t* runTexture, const uint32_t* runStart, const uint32_t* runQuads, uint32_t runCount);

class CommutingQuadBatch
{
public:
    explicit CommutingQuadBatch(uint32_t capacity);

    void Clear() { quadCount = 0; }
    // Adds one quad (corners as SpriteImage::QuadCorners gives them) in one
    // colour; false, adding nothing, when the batch is full.
    bool Add(uint32_t texture, const float positions[8], const float textureCoordinates[8], float red,
             float green, float blue, float alpha);
    uint32_t QuadCount() const { return quadCount; }
    // Draws the quads, one draw per texture, with the blend state the caller
    // set; leaves current the colour and texture of the last quad added, as
    // drawing them one by one would. Returns the number of draws.
    uint32_t Draw();

private:
    uint32_t capacity;
    uint32_t quadCount = 0;
    // Per quad in the order added.
    std::unique_ptr<uint32_t[]> quadTexture;
    std::unique_ptr<uint32_t[]> quadRun;
    std::unique_ptr<float[]> quadPositions, quadTextureCoordinates, quadColours;
    // Per run (one per texture).
    std::unique_ptr<uint32_t[]> runTexture, runStart, runQuads;
    // The arrays drawn: the quads run by run.
    std::unique_ptr<float[]> vertexPositions, vertexTextureCoordinates, vertexColours;
};
