// Sprite quads gathered into vertex arrays instead of a glBegin/glEnd and a
// matrix each.
//
// While a SpriteQuadBatch::Scope lives, SpriteImage's quads are not drawn at
// once: each is taken with the state it would have been drawn in (texture,
// blend function, texture environment, colour, model-view matrix) and added,
// in order, to runs that share a texture and that state; the runs are drawn
// when the scope ends or when anything else draws through vertex arrays
// (QuadRuns flushes the batch first). Every state the quads' drawing sets is
// still set as it goes, so code after a sprite draw finds the state it always
// did; only the pixels come later. A flush restores whatever state it changes.
//
// A scope is for drawing that makes nothing else of GL draw in between, or
// calls Flush before it does: other drawing (glBegin, glRect) would land under
// quads added before it. The projection must not change inside a scope.
// Quads in a state the batch does not carry (scissor or alpha test on, a
// blend function or environment outside its tables) are drawn at once, what
// the batch holds first.
//
// The buffers are made once, at the first scope; a full batch draws what it
// holds and goes on. Main thread only.
#pragma once

#include <cstdint>

namespace sprite_quad_batch {

class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Whether scopes gather quads (on unless switched off): the benchmarks and
// tests draw the same frame both ways.
void Allow(bool gather);
// Whether quads are being gathered.
bool Gathering();
// Adds the quad (x0, y0) - (x1, y1) with texture box (u0, v0) - (u1, v1),
// placed by `local` (a 2 x 3 affine map: x' = a x + c y + e, y' = b x + d y +
// f, as {a, b, c, d, e, f}) inside the current model-view matrix, in the
// current colour, blend function and environment, with `texture`; false
// when the batch does not take it (nothing gathering, or a state it does not
// carry), and the caller draws it itself.
bool Add(uint32_t texture, const double local[6], double x0, double y0, double x1, double y1, double u0, double v0,
         double u1, double v1);
// Draws what the batch holds.
void Flush();

} // namespace sprite_quad_batch
