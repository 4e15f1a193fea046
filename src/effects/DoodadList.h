// The pool of doodads (one of the world's effects, lent through
// EffectPools): 100 decorations lying on the play field, started
// where a projectile ends. The world step runs the pool's Update; the frame
// draws every linked doodad right after the map's tile layers; the game's mode
// start empties the pool and passes the visible area's size.
#pragma once

#include <cstdint>

#include "Doodad.h"
#include "LinkedObjectList.h"
#include "ViewTransform.h"
#include "Trigonometry.h"

class SpriteImage;
class VideoTimer;

class DoodadList : public LinkedObjectList<Doodad>
{
public:
    static constexpr uint16_t kDoodadCount = 100;

    DoodadList();
    ~DoodadList();
    DoodadList(const DoodadList&) = delete;
    DoodadList& operator=(const DoodadList&) = delete;

    // The view every doodad's stay is measured against (kept, not copied: it
    // must outlive the pool's use).
    bool Initialize(const ViewTransform& view);
    // The size of the view's visible area, which a doodad's stay is measured by.
    void InitializeScreenSize(const ViewTransform& view);
    bool StartDoodad(SpriteImage* image, double x, double y, bool persistent, double lifetime,
                     Doodad** started = nullptr);
    // Ends every doodad at once (the game's mode start).
    void ClearDoodads();

    int32_t initialized = 0;
    // The world's clock, lent before Initialize and handed to every doodad
    // (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    // The world's generator, lent before Initialize (none: the pool's own).
    LentGenerator random;
    Trigonometry trigonometry;
};
