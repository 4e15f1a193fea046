/*
 * Supplies an aircraft, a particle system and target pools that tests can fill and inspect. Each
 * fake exposes a table of plain function pointers. The aircraft and particle tables carry the
 * object's own address, which comes back as the first argument and is cast to reach its fields, so
 * the object must stay in place while its table is in use.
 */
#include "WorldFakes.h"

#include "VideoTimer.h"

namespace {

// The pool callback ignores its first argument and cannot capture, so it finds the instance here.
// Keep one FakePools alive at a time.
FakePools* fakePools = nullptr;

} // namespace

FakeAircraft::FakeAircraft()
    : operations{
          this,
          [](void* owner, double* atX, double* atY) {
              const FakeAircraft* aircraft = static_cast<const FakeAircraft*>(owner);
              if (!aircraft->present)
                  return false;
              *atX = aircraft->x;
              *atY = aircraft->y;
              return true;
          },
          [](void* owner, double seconds, bool force) {
              FakeAircraft* aircraft = static_cast<FakeAircraft*>(owner);
              // An absent aircraft records nothing; without a clock the entry gets time 0.
              if (aircraft->present)
                  aircraft->invincibilities.push_back(
                      {seconds, force, aircraft->clock != nullptr ? aircraft->clock->clock : 0.0});
          },
          [](void* owner, int32_t flag) {
              FakeAircraft* aircraft = static_cast<FakeAircraft*>(owner);
              if (aircraft->present)
                  aircraft->groundTarget = flag;
          }}
{
}

FakeAircraft::~FakeAircraft() = default;

FakeParticles::FakeParticles()
    : operations{this,
                 [](void* pool, int32_t kind, double x, double y, double, double, double, int32_t) {
                     static_cast<FakeParticles*>(pool)->started.push_back({kind, 1, x, y, 0.0, 0.0});
                 },
                 [](void* pool, int32_t kind, int32_t count, double x, double y, double, double velocityX,
                    double velocityY) {
                     static_cast<FakeParticles*>(pool)->started.push_back({kind, count, x, y, velocityX, velocityY});
                 }}
{
}

FakeParticles::~FakeParticles() = default;

// Adds up particles, not calls: a single start plus a burst of 12 gives 13.
int FakeParticles::Count(int32_t kind) const
{
    int total = 0;
    for (const Started& s : started)
        if (s.kind == kind)
            total += s.count;
    return total;
}

FakePools::FakePools()
    : sources{[](const void*, IndicatorTargetSource source, IndicatorTargetVisitor visit, void* context) {
          for (const IndicatorTarget& target : fakePools->pools[source])
              visit(context, target);
      }}
{
    fakePools = this;
}

FakePools::~FakePools()
{
    fakePools = nullptr;
}
