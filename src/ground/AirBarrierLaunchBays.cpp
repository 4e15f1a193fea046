/*
 * Runs the clocks of an air barrier's launch bays and draws the warnings. Start sets the clocks of
 * the used bays, Update carries them through waiting, warning and launch and then sets them again,
 * and DrawWarnings shows the place and fade that Start and Update left in the bay. Start has to
 * run first, since it sets the warning length Update divides by.
 */
#include "AirBarrierLaunchBays.h"

#include <cmath>

#include "AirBarrier.h"
#include "EnemyAircraftList.h"
#include "EnemyAircraftManager.h"
#include "RandomNumber.h"
#include "SpriteImage.h"

namespace {

// Record angles of mounted parts turn with the single-precision factor.
constexpr double kMountDegrees = static_cast<double>(0.017453292f);

} // namespace

// Turns the record's offset by the barrier's heading and adds it to the body point. With sine 1
// and cosine 0, an offset of (10, 20) lands at body x + 20 and body y - 10.
void AirBarrierLaunchBays::Place(Bay& bay, const AirBarrier& barrier, uint32_t i)
{
    const AirBarrierPropertiesResource& record = barrier.record;
    bay.heading = barrier.heading + record.launchAngles[i] * kMountDegrees;
    bay.x = barrier.bodyX + record.launchX[i] * barrier.headingCos + record.launchY[i] * barrier.headingSin;
    bay.y = barrier.bodyY - record.launchX[i] * barrier.headingSin + record.launchY[i] * barrier.headingCos;
}

void AirBarrierLaunchBays::Start(AirBarrier& barrier, double now)
{
    const AirBarrierPropertiesResource& record = barrier.record;
    warningLength = 0.1 * record.launchInterval;
    for (uint32_t i = 0; i < kBays; i++)
    {
        Bay& bay = bays[i];
        bay = Bay{};
        if (record.launchBayFlags[i] == 1)
        {
            // With an interval of 10 and a draw of 0.5, the warning starts at now + 15 and the
            // launch is due at now + 16.
            bay.warningStart = now + record.launchInterval * (1.0 + barrier.random->Unit());
            bay.launchTime = bay.warningStart + warningLength;
            const uint32_t aircraft = record.enemyAircraftIndexes[i];
            EnemyAircraftManager* manager = barrier.enemyAircraftManager;
            // The image serves only the warning. Update does not look at it, so a bay without one
            // still runs its clock but shows nothing.
            if (manager != nullptr && aircraft != AirBarrier::kNone && manager->GetAircraftRecord(aircraft) != nullptr)
                bay.aircraftImage = manager->GetAircraftImages(aircraft)->normalImage;
        }
        bay.warningFade = 1;
        Place(bay, barrier, i);
    }
}

void AirBarrierLaunchBays::Update(const AirBarrier& barrier, double now)
{
    const AirBarrierPropertiesResource& record = barrier.record;
    EnemyAircraftList* aircraft = barrier.enemyAircraftList;
    for (uint32_t i = 0; i < kBays; i++)
    {
        if (record.launchBayFlags[i] != 1)
            continue;
        Bay& bay = bays[i];
        const bool room = aircraft != nullptr && aircraft->numberObjects < aircraft->activeLimit;
        if (room)
        {
            Place(bay, barrier, i);
            if (now < bay.launchTime)
            {
                // The fade falls from 1 to 0 as the launch nears: a quarter of the way through the
                // warning it is 0.75. DrawWarnings takes 1 as no warning.
                if (now > bay.warningStart && warningLength > 0.0)
                    bay.warningFade = 1.0 - (now - bay.warningStart) / warningLength;
                continue;
            }
            bay.warningFade = 1.0;
            const CarrierLaunch launch = CarrierLaunchValues(barrier.carrier);
            aircraft->StartEnemyAircraft(record.enemyAircraftIndexes[i], bay.x, bay.y, bay.heading,
                                         AirBarrier::kLaunchHeight, launch.present, launch.x, launch.y, launch.heading,
                                         launch.halfSize, launch.minX, launch.maxX, launch.minY, launch.maxY, true,
                                         nullptr);
        }
        // Reached after a launch, but also in every step without room. A full pool therefore keeps
        // pushing the bay back, and once room comes it still has about an interval and a warning
        // to wait, 11 for an interval of 10.
        bay.warningStart = now + record.launchInterval;
        bay.launchTime = bay.warningStart + warningLength;
    }
}

void AirBarrierLaunchBays::DrawWarnings(const AirBarrier& barrier, const ViewTransform& view) const
{
    for (uint32_t i = 0; i < kBays; i++)
    {
        const Bay& bay = bays[i];
        if (barrier.record.launchBayFlags[i] != 1 || bay.aircraftImage == nullptr || !(bay.warningFade < 1.0))
            continue;
        const double x = bay.x + view.shipTargetDisplayX - view.shipTargetX;
        const double y = bay.y + view.shipTargetDisplayY - view.shipTargetY;
        // The half diagonal bounds the image at any heading: half sizes 30 and 40 give 50.
        const double r = std::hypot(bay.aircraftImage->halfScaledFrameWidth, bay.aircraftImage->halfScaledFrameHeight);
        if (x + r < view.visibleAreaLeft || x - r > view.visibleAreaRight || y + r < view.visibleAreaBottom ||
            y - r > view.visibleAreaTop)
            continue;
        // As w falls, k rises, and the shadow slides out to 32 right of and 32 below the aircraft.
        const double w = bay.warningFade, k = 1.0 - w;
        bay.aircraftImage->Draw(x + 32.0 * k, y - 32.0 * k, bay.heading, 0.75, PlayFieldShadow, 0.5 * k);
        bay.aircraftImage->Draw(x, y, bay.heading, 1.0 - w / 4.0, PlayFieldFade, w);
    }
}
