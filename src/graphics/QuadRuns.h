// Drawing many textured quads with one glDrawArrays per run of quads of one
// texture, instead of a glBegin/glEnd and a matrix per quad.
//
// DrawQuadRuns draws vertex arrays already laid out run by run (the fader
// grid builds its own runs, keeping order where pixels overlap).
// CommutingQuadBatch gathers quads whose order does not change the picture
// (additive glows: the framebuffer sums them, saturating, in any order) and
// draws them grouped by texture. OrderedQuadRuns keeps the order the quads
// were added in (blended quads that overlap) and starts a new run where the
// texture or the caller's state tag changes. The buffers of both are sized
// once for the pool they serve, so a frame allocates nothing.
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

// Quads in the order added, each with a colour per quad, drawn as runs of
// neighbours that share a texture and a state tag (the caller's name for a
// blend or texture environment, set through `applyTag` before each run).
// A full buffer draws what it holds and starts again, so order is kept
// whatever the count.
class OrderedQuadRuns
{
public:
    using ApplyTag = void (*)(uint32_t tag);

    OrderedQuadRuns(uint32_t capacity, ApplyTag applyTag);

    void Clear() { quadCount = runCount = 0; }
    // The four corners (x, y and u, v per corner, in drawing order) of one
    // quad in one colour.
    void Add(uint32_t texture, uint32_t tag, const float positions[8], const float textureCoordinates[8],
             float red, float green, float blue, float alpha);
    // Draws what was added since the last Clear and clears; leaves the
    // colour, texture coordinate, texture and tag of the last quad current,
    // as drawing them one by one in immediate mode would. Returns the number
    // of draws.
    uint32_t Draw();
    uint32_t QuadCount() const { return quadCount; }

private:
    uint32_t DrawRuns();

    uint32_t capacity;
    ApplyTag applyTag;
    uint32_t quadCount = 0, runCount = 0, drawsSinceDraw = 0;
    std::unique_ptr<float[]> positions, textureCoordinates, colours;
    std::unique_ptr<uint32_t[]> runTexture, runTag, runStart, runQuads;
    float lastColour[4] = {1, 1, 1, 1};
    float lastTextureCoordinate[2] = {0, 0};
};
