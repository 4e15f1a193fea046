/*
 * Turns lists of textured quads into fixed-function OpenGL vertex-array draws, grouped so that
 * quads sharing a texture need one bind. DrawQuadRuns takes finished arrays; CommutingQuadBatch
 * stores quads as added and regroups them by texture when drawn; OrderedQuadRuns writes straight
 * into its draw arrays and groups only neighbours. All three draw through DrawQuads and first
 * flush the sprite batch, so that earlier sprites stay underneath. The two classes finish by
 * setting the current colour to that of the last quad added, since drawing from a colour array
 * leaves it undefined.
 */
#include "QuadRuns.h"

#include <GL/gl.h>

#include <cstring>

#include "SpriteQuadBatch.h"

namespace {

// Quads of one glDrawArrays at most. A software renderer's vertex stage
// goes over every vertex of a draw each time it empties its vertex buffer
// while quads that cross the window's edge are clipped, so one long draw
// costs it more than its length (a pool of particles 5 ms a frame); the
// same quads in the same order in draws of this many give the same picture.
constexpr uint32_t kQuadsPerDraw = 64;

// Both arguments count quads; OpenGL gets vertices, four per quad. With first 10 and count 150 the
// draws start at vertices 40, 296 and 552 and cover 64, 64 and 22 quads.
void DrawQuads(uint32_t first, uint32_t count)
{
    for (uint32_t done = 0; done < count; done += kQuadsPerDraw)
    {
        const uint32_t quads = count - done < kQuadsPerDraw ? count - done : kQuadsPerDraw;
        glDrawArrays(GL_QUADS, static_cast<GLint>((first + done) * 4), static_cast<GLsizei>(quads * 4));
    }
}

} // namespace

// The arrays are read from the caller's memory during the draws, so they must stay unchanged until
// this returns, and no buffer object may be bound to GL_ARRAY_BUFFER. The last run's texture stays
// bound.
void DrawQuadRuns(const float* positions, const float* textureCoordinates, const float* colours,
                  const uint32_t* runTexture, const uint32_t* runStart, const uint32_t* runQuads, uint32_t runCount)
{
    // Sprites gathered before these quads go under them.
    sprite_quad_batch::Flush();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions);
    glTexCoordPointer(2, GL_FLOAT, 0, textureCoordinates);
    glColorPointer(4, GL_FLOAT, 0, colours);
    for (uint32_t run = 0; run < runCount; ++run)
    {
        glBindTexture(GL_TEXTURE_2D, runTexture[run]);
        DrawQuads(runStart[run], runQuads[run]);
    }
    // An array left enabled would make a later glDrawArrays read through these pointers, perhaps
    // after their memory is gone.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The run arrays have room for one run per quad, the worst case, when no two quads share a
// texture. Colours are kept once per quad (4 floats) and spread to the four corners (16 floats)
// only for drawing.
CommutingQuadBatch::CommutingQuadBatch(uint32_t capacity)
    : capacity(capacity), quadTexture(new uint32_t[capacity]), quadRun(new uint32_t[capacity]),
      quadPositions(new float[capacity * 8]), quadTextureCoordinates(new float[capacity * 8]),
      quadColours(new float[capacity * 4]), runTexture(new uint32_t[capacity]), runStart(new uint32_t[capacity]),
      runQuads(new uint32_t[capacity]), vertexPositions(new float[capacity * 8]),
      vertexTextureCoordinates(new float[capacity * 8]), vertexColours(new float[capacity * 16])
{
}

bool CommutingQuadBatch::Add(uint32_t texture, const float positions[8], const float textureCoordinates[8],
                             float red, float green, float blue, float alpha)
{
    if (quadCount >= capacity)
        return false;
    quadTexture[quadCount] = texture;
    std::memcpy(&quadPositions[quadCount * 8], positions, 8 * sizeof(float));
    std::memcpy(&quadTextureCoordinates[quadCount * 8], textureCoordinates, 8 * sizeof(float));
    float* colour = &quadColours[quadCount * 4];
    colour[0] = red;
    colour[1] = green;
    colour[2] = blue;
    colour[3] = alpha;
    ++quadCount;
    return true;
}

// A counting sort by texture: count the quads of each run, turn the counts into starts, then copy
// each quad to its place. Textures 7, 9, 7 give runs of 2 and 1 quads starting at 0 and 2, and the
// quads land at places 0, 2 and 1. The quads stay in the batch afterwards; Clear drops them.
uint32_t CommutingQuadBatch::Draw()
{
    if (quadCount == 0)
        return 0;
    // One run per texture, in the order the textures first appear; a pool
    // draws few sheets, so the search is short.
    uint32_t runCount = 0;
    for (uint32_t q = 0; q < quadCount; ++q)
    {
        uint32_t run = 0;
        while (run < runCount && runTexture[run] != quadTexture[q])
            ++run;
        if (run == runCount)
        {
            runTexture[run] = quadTexture[q];
            runQuads[run] = 0;
            ++runCount;
        }
        quadRun[q] = run;
        ++runQuads[run];
    }
    // The counts are zeroed once the starts are known, because the next loop uses them as fill
    // positions; when it ends they hold the full counts again.
    uint32_t start = 0;
    for (uint32_t run = 0; run < runCount; ++run)
    {
        runStart[run] = start;
        start += runQuads[run];
        runQuads[run] = 0;
    }
    for (uint32_t q = 0; q < quadCount; ++q)
    {
        const uint32_t run = quadRun[q];
        const uint32_t at = runStart[run] + runQuads[run]++;
        std::memcpy(&vertexPositions[at * 8], &quadPositions[q * 8], 8 * sizeof(float));
        std::memcpy(&vertexTextureCoordinates[at * 8], &quadTextureCoordinates[q * 8], 8 * sizeof(float));
        for (int corner = 0; corner < 4; ++corner)
            std::memcpy(&vertexColours[at * 16 + corner * 4], &quadColours[q * 4], 4 * sizeof(float));
    }
    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    DrawQuadRuns(vertexPositions.get(), vertexTextureCoordinates.get(), vertexColours.get(), runTexture.get(),
                 runStart.get(), runQuads.get(), runCount);
    // Grouping can draw another quad last: with textures 7, 9, 7 the run of 9 ends the drawing,
    // but 7 must be left bound.
    const float* last = &quadColours[(quadCount - 1) * 4];
    glColor4f(last[0], last[1], last[2], last[3]);
    glBindTexture(GL_TEXTURE_2D, quadTexture[quadCount - 1]);
    return runCount;
}

// A capacity of 0 is raised to 1 so that Add has room for a quad after emptying the buffer. The
// arrays are sized from the member, not the parameter, so the member must stay declared before
// them.
OrderedQuadRuns::OrderedQuadRuns(uint32_t capacity, ApplyTag applyTag)
    : capacity(capacity > 0 ? capacity : 1), applyTag(applyTag), positions(new float[this->capacity * 8]),
      textureCoordinates(new float[this->capacity * 8]), colours(new float[this->capacity * 16]),
      runTexture(new uint32_t[this->capacity]), runTag(new uint32_t[this->capacity]),
      runStart(new uint32_t[this->capacity]), runQuads(new uint32_t[this->capacity])
{
}

void OrderedQuadRuns::Add(uint32_t texture, uint32_t tag, const float quadPositions[8],
                          const float quadTextureCoordinates[8], float red, float green, float blue, float alpha)
{
    // A full buffer is drawn only when another quad arrives, so Add itself may issue OpenGL calls
    // and needs the caller's drawing state already set. The runs drawn here are counted towards
    // the result of the next Draw.
    if (quadCount == capacity)
    {
        drawsSinceDraw += DrawRuns();
        quadCount = runCount = 0;
    }
    // Only the last run is compared, which keeps the order: textures A, B, A make three runs. The
    // test for no runs comes first because there is no previous run to read then.
    if (runCount == 0 || runTexture[runCount - 1] != texture || runTag[runCount - 1] != tag)
    {
        runTexture[runCount] = texture;
        runTag[runCount] = tag;
        runStart[runCount] = quadCount;
        runQuads[runCount] = 0;
        ++runCount;
    }
    ++runQuads[runCount - 1];
    std::memcpy(&positions[quadCount * 8], quadPositions, 8 * sizeof(float));
    std::memcpy(&textureCoordinates[quadCount * 8], quadTextureCoordinates, 8 * sizeof(float));
    float* colour = &colours[quadCount * 16];
    for (int corner = 0; corner < 4; ++corner)
    {
        colour[corner * 4] = red;
        colour[corner * 4 + 1] = green;
        colour[corner * 4 + 2] = blue;
        colour[corner * 4 + 3] = alpha;
    }
    ++quadCount;
}

uint32_t OrderedQuadRuns::DrawRuns()
{
    if (quadCount == 0)
        return 0;
    sprite_quad_batch::Flush();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions.get());
    glTexCoordPointer(2, GL_FLOAT, 0, textureCoordinates.get());
    glColorPointer(4, GL_FLOAT, 0, colours.get());
    for (uint32_t run = 0; run < runCount; ++run)
    {
        // Called for every run, even when only the texture changed; a null callback leaves the
        // caller's state in place for all runs.
        if (applyTag != nullptr)
            applyTag(runTag[run]);
        glBindTexture(GL_TEXTURE_2D, runTexture[run]);
        DrawQuads(runStart[run], runQuads[run]);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // What immediate mode leaves current after the last corner.
    std::memcpy(lastColour, &colours[(quadCount - 1) * 16 + 12], sizeof lastColour);
    // The fourth corner starts at float 6 of the quad's 8 here, and at float 12 of its 16 colour
    // floats. Both are copied out because Add may refill the buffers before Draw needs the values.
    std::memcpy(lastTextureCoordinate, &textureCoordinates[(quadCount - 1) * 8 + 6], sizeof lastTextureCoordinate);
    return runCount;
}

uint32_t OrderedQuadRuns::Draw()
{
    // Worked out before the counters are reset. With nothing drawn, the current colour and texture
    // coordinate are left alone.
    const bool any = quadCount > 0 || drawsSinceDraw > 0;
    const uint32_t draws = drawsSinceDraw + DrawRuns();
    drawsSinceDraw = 0;
    quadCount = runCount = 0;
    if (any)
    {
        // The arrays leave the current colour and texture coordinate
        // undefined; set them to the last quad's, as its own corners would.
        glColor4fv(lastColour);
        glTexCoord2fv(lastTextureCoordinate);
    }
    return draws;
}
