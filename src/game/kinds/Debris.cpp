#include "KindRow.h"

using namespace kind_row;

namespace {

constexpr auto kDebris = [](auto& w) { return w.effects.debris; };

// Its making ready, clearing and starting.

void Lend(World& w)
{
    w.effects.debris->effects = &w.effects;
}

void Wire(World& w)
{
    w.effects.debris->tables = w.tables;
    w.effects.debris->Initialize(&w.tables->conversions);
}

// The time on the world's clock.
double GameClock(const World& w)
{
    return w.timer.clock;
}

// The debris in flight flies on from the game clock as it stands now (after
// a timer reset its times would lie far from the clock).
void RetimeDebris(World& w)
{
    DebrisList& debris = *w.effects.debris;
    const double now = GameClock(w);
    for (Debris* piece = debris.GetFirstLinkedObject(); piece != nullptr; piece = debris.GetNextLinkedObject())
        if (piece->objectActive && piece->state != Debris::kDebrisStateLanded)
        {
            piece->startTime = static_cast<float>(now);
            piece->endTime = static_cast<float>(now + piece->lifetime);
        }
    debris.Update();
}

void Empty(World& w)
{
    RetimeDebris(w);
}

} // namespace

constinit const WorldKind world_kinds::Debris = {
    .name = "debris",
    .pool = PoolOf<kDebris>,
    .lend = Lend,
    .wire = {30, Wire},
    .reset = {160, Clear<kDebris>},
    .empty = {160, Empty},
    .resume = {20, Empty},
    .stepPhase = StepPhase::AfterPrompts,
    .step = Update<kDebris>,
    .shown = HasObjects<kDebris>,
    .glows = {DrawLayer::OverAir, 20, "debris glows", true, Glows<kDebris>},
    .bodies = {DrawLayer::OverAir, 21, "debris", true, Bodies<kDebris>},
};
