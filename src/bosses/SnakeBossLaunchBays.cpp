// A snake boss's launch bays: their timing, the warning over a bay and the
// launch into the enemy aircraft pool.
#include "SnakeBossLaunchBays.h"

#include "BaseSprite.h"
#include "Carrier.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "RandomNumber.h"
#include "SnakeBoss.h"
#include "SpriteImage.h"

using namespace SnakeBossLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;

} // namespace

// Places the bays from the boss's current heading and the body's front, so both have to be set
// before this runs. Unused slots get zero times and no image, yet they are placed as well.
void SnakeBossLaunchBays::Start(SnakeBoss& boss, double now)
{
    const SnakeBossPropertiesResource& r = boss.properties;
    const double heading = boss.motion.heading;
    warningDuration = 0.1 * r.launchInterval;
    for (uint32_t i = 0; i < kSlots; i++)
    {
        if (r.launchBayUsed[i] == 1)
        {
            // The random part spreads the first launches, so the bays don't all open together.
            // With an interval of 10 and a draw of 0.5, the warning starts at now + 15 and the
            // launch follows at now + 16.
            warningStart[i] = now + r.launchInterval * (1.0 + boss.random->Unit());
            launchTime[i] = warningStart[i] + warningDuration;
            const EnemyAircraftManager* manager = boss.enemyAircraftManager;
            // The aircraft's images are asked for only after its record is found. A bay without
            // either keeps a null image, which DrawWarnings skips, while its launch timing runs on
            // unchanged.
            const EnemyAircraftImages* aircraft =
                manager != nullptr && manager->GetAircraftRecord(r.launchBayAircraftIndex[i]) != nullptr
                    ? manager->GetAircraftImages(r.launchBayAircraftIndex[i])
                    : nullptr;
            warningImage[i] = aircraft != nullptr ? aircraft->normalImage : nullptr;
        }
        else
        {
            warningStart[i] = launchTime[i] = 0;
            warningImage[i] = nullptr;
        }
        SnakeBossBody::ToWorld(boss.body.frontX, boss.body.frontY, heading, r.launchBayX[i], r.launchBayY[i],
                               &bayX[i], &bayY[i]);
        bayBearing[i] = heading + r.launchBayAngle[i] * kRadiansPerDegree;
        bayAlpha[i] = 1.0f;
    }
}

// Moves each used bay through waiting, warning and launch by comparing now with its two stored
// times. At most one aircraft leaves a bay per call, because a launch sets both times anew.
void SnakeBossLaunchBays::Run(SnakeBoss& boss, double now)
{
    const SnakeBossPropertiesResource& r = boss.properties;
    if (r.launchBaysEnabled != 1)
        return;
    EnemyAircraftList* aircraft = boss.enemyAircraftList;
    const double heading = boss.motion.heading;
    for (uint32_t i = 0; i < kSlots; i++)
    {
        if (r.launchBayUsed[i] != 1)
            continue;
        const bool room =
            aircraft != nullptr && aircraft->initialized != 0 && aircraft->numberObjects < aircraft->activeLimit;
        // A full or unready pool restarts the wait on each call, so a launch is put off rather
        // than saved up. Once room returns, the bay still goes through an interval and a warning.
        bool restart = !room;
        if (room)
        {
            SnakeBossBody::ToWorld(boss.body.frontX, boss.body.frontY, heading, r.launchBayX[i], r.launchBayY[i],
                                   &bayX[i], &bayY[i]);
            bayBearing[i] = heading + r.launchBayAngle[i] * kPi / 180.0;
            if (now < launchTime[i])
            {
                // The value falls from 1 to 0 over the warning: a quarter of the way through it is
                // 0.75. The duration test avoids a division by zero when the interval is zero.
                if (now > warningStart[i] && warningDuration > 0)
                    bayAlpha[i] = static_cast<float>(1.0 - (now - warningStart[i]) / warningDuration);
                continue;
            }
            // DrawWarnings takes 1 to mean that no warning is showing, so this ends the one for
            // the aircraft now launched.
            bayAlpha[i] = 1.0f;
            const CarrierLaunch launch = CarrierLaunchValues(boss.carrier);
            aircraft->StartEnemyAircraft(r.launchBayAircraftIndex[i], bayX[i], bayY[i], bayBearing[i], 32.0,
                                         launch.present, launch.x, launch.y, launch.heading, launch.halfSize,
                                         launch.minX, launch.maxX, launch.minY, launch.maxY, false, nullptr);
            restart = true;
        }
        if (restart)
        {
            // The warning time comes on top of the interval: with an interval of 10, the next
            // launch is due 11 after this step.
            warningStart[i] = now + r.launchInterval;
            launchTime[i] = warningStart[i] + warningDuration;
        }
    }
}

void SnakeBossLaunchBays::DrawWarnings(const SnakeBossPropertiesResource& r, const ViewTransform& view) const
{
    if (r.launchBaysEnabled != 1)
        return;
    for (uint32_t i = 0; i < kSlots; i++)
    {
        SpriteImage* image = warningImage[i];
        if (r.launchBayUsed[i] != 1 || bayAlpha[i] >= 1.0f || image == nullptr)
            continue;
        const double sx = bayX[i] + view.shipTargetDisplayX - view.shipTargetX;
        const double sy = bayY[i] + view.shipTargetDisplayY - view.shipTargetY;
        if (!BaseSprite::IsVisible(view, sx, sy, image->radius))
            continue;
        // This works out as 1 - alpha / 4, so the image grows as alpha falls: 0.75 at alpha 1,
        // 0.875 at 0.5 and full size at 0.
        const double scale = 1.0 + ((1.0 - bayAlpha[i]) * 32.0 - 32.0) / 128.0;
        image->Draw(sx, sy, bayBearing[i], scale, PlayFieldFade, bayAlpha[i]);
    }
}
