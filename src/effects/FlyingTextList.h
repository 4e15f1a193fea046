// The pool of flying texts (one of the world's effects, lent through
// EffectPools): the animated text lines of the briefing,
// credits and scores screens. A screen starts its lines with
// StartFlyingText, runs the pool's Update each frame and draws every active
// text with FlyingText::Draw. The pool has 1000 slots; like every pool it
// holds at most 999 live texts at once. Starting allocates nothing.
#pragma once

#include <cstdint>

#include "FlyingText.h"
#include "LinkedObjectList.h"
#include "OverlayServices.h"

class VideoTimer;

class FlyingTextList : public LinkedObjectList<FlyingText>
{
public:
    static constexpr uint16_t kFlyingTextCount = 1000;

    FlyingTextList();
    ~FlyingTextList();
    FlyingTextList(const FlyingTextList&) = delete;
    FlyingTextList& operator=(const FlyingTextList&) = delete;

    // `particles` stands for the particle pool that sliding texts trail into;
    // the texts come in from the edges of the view's visible area.
    bool Initialize(const ParticleOperations* particles, const ViewTransform& view);
    // The world's generator, lent before Initialize (none: the pool's own).
    LentGenerator random;
    // The world's clock, lent before Initialize and handed to every text
    // (none: the pool is not made ready). Between games the loop moves it by
    // the frames, so a screen's texts fly on.
    const VideoTimer* videoTimer = nullptr;
    // False when the list is not ready or no slot is free.
    bool StartFlyingText(FlyingTextType type, const char* text, double targetX, double targetY,
                         TextRendererFontType font, TextRendererJustification justification, double red,
                         double green, double blue, double fade, double scale, double shadowOffset, double delay);

    int32_t initialized = 0;
};
