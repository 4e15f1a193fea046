// The briefing's spotted enemies strip: filling it from the level's kinds of
// enemies and moving it every frame (scrolling in steps with a wrap-around,
// fading at the edges, turning and bobbing).
#include <cmath>
#include <cstdio>

#include "BriefingScreen.h"
#include "EnemyAircraftManager.h"
#include "EnemyHelicopterManager.h"
#include "GameControl.h"
#include "ProgramRandom.h"
#include "SpriteImage.h"
#include "WorldTables.h"
#include "World.h"

// Filled from index 0 in the order units are added. That order matters when scrolling, because a
// unit that wraps is placed behind the one at the index before it.
SpottedEnemy spottedEnemies[kMaxSpottedEnemies];
int32_t numberSpottedEnemies = 0;
int32_t spottedEnemiesScroll = 0;
double spottedEnemiesCurrentDistance = 0.0;
// BriefingScreenAddUnit finds a unit's images and scores through this. While it is null, no unit
// is added.
SpottedUnitLookup spottedUnitLookup = nullptr;

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kPauseTime = 1.0;
constexpr double kMoveTime = 0.5;
// One step shifts the strip by this much, eased over kMoveTime. Between steps the strip still
// drifts by kSlowMoveRate units a second.
constexpr double kMoveDistance = 64.0;
constexpr double kSlowMoveRate = 10.0;
// Neighbours' centres stand this share of their two widths apart.
constexpr double kSpacing = 0.75;

double spottedEnemiesTotalWidth = 0.0;
// The current step runs from the start time to the end time, and the pause lies before the start.
// A start time of 0 means that no cycle has begun yet.
double spottedEnemiesStartTime = 0.0;
double spottedEnemiesEndTime = 0.0;
double areaWidth = 0.0;
double areaHeight = 0.0;

// The fade of a unit of width w shown at p, fading in over its width at the
// strip's left edge and out at its right edge.
double FadeAt(double p, double w, double right)
{
    if (p < -w / 2.0)
        return 1.0;
    if (p < w / 2.0)
        return (w / 2.0 - p) / w;
    if (p < right - w / 2.0)
        return 0.0;
    if (p < right + w / 2.0)
        return 1.0 - (right + w / 2.0 - p) / w;
    return 1.0;
}

// Runs a cycle of pause and step. During a step the shift is kept only in
// spottedEnemiesCurrentDistance; once the step is over it is taken into every unit's x and the
// distance returns to 0, so x minus the distance does not jump.
void Scroll(double t, double dt)
{
    if (t <= spottedEnemiesEndTime)
    {
        // Half a cosine wave gives a soft start and stop: 0 at the start, 32 after 0.25 seconds,
        // 64 at the end.
        if (t > spottedEnemiesStartTime)
            spottedEnemiesCurrentDistance =
                (kMoveDistance / 2.0) * (1.0 - std::cos(kPi * (t - spottedEnemiesStartTime) / kMoveTime));
    }
    else
    {
        // The first call after a reset has no finished step to take into the positions, so it only
        // sets the times.
        if (spottedEnemiesStartTime != 0.0)
        {
            for (int32_t i = 0; i < numberSpottedEnemies; ++i)
            {
                SpottedEnemy& unit = spottedEnemies[i];
                unit.x -= kMoveDistance;
                // The unit is still at least partly inside the left edge, so it keeps its place in
                // the row.
                if (unit.x >= -unit.width / 2.0)
                    continue;
                if (i == 0)
                {
                    // The last unit has not moved yet in this pass.
                    const SpottedEnemy& last = spottedEnemies[numberSpottedEnemies - 1];
                    // The last unit's x is still the old one, hence the extra kMoveDistance. With
                    // both widths 100 and the last unit at 500, this one goes to 500 + 150 - 64 =
                    // 586; the last then moves to 436, and the gap is 150 as wanted.
                    unit.x = last.x + kSpacing * (last.width + unit.width) - kMoveDistance;
                }
                else
                {
                    // The previous unit has already been moved or wrapped in this pass, so its x
                    // can be used as it is.
                    const SpottedEnemy& previous = spottedEnemies[i - 1];
                    unit.x = previous.x + kSpacing * (previous.width + unit.width);
                }
                // A wrapped unit comes back at a new random height within its own limits.
                unit.y = unit.minimumY + programRandom.Range(unit.maximumY - unit.minimumY);
            }
        }
        spottedEnemiesStartTime = t + kPauseTime;
        spottedEnemiesEndTime = spottedEnemiesStartTime + kMoveTime;
        spottedEnemiesCurrentDistance = 0.0;
    }
    for (int32_t i = 0; i < numberSpottedEnemies; ++i)
    {
        SpottedEnemy& unit = spottedEnemies[i];
        // The slow drift applies only during the pause. It changes x itself, unlike the step's
        // shift.
        if (t <= spottedEnemiesStartTime)
            unit.x -= dt * kSlowMoveRate;
        unit.fade = FadeAt(unit.x - spottedEnemiesCurrentDistance, unit.width, areaWidth);
    }
}

// Turns the offset about the unit's centre, clockwise for a growing angle when y points up: at a
// quarter turn the offset (10, 0) becomes (0, -10).
void Rotor(double angle, double offsetX, double offsetY, double x, double y, double* rotorX, double* rotorY)
{
    *rotorX = x + std::cos(angle) * offsetX + std::sin(angle) * offsetY;
    *rotorY = y + std::cos(angle) * offsetY - std::sin(angle) * offsetX;
}

void Wrap(double* angle)
{
    // One subtraction is enough as long as a frame adds less than a full turn.
    if (*angle >= kTwoPi)
        *angle -= kTwoPi;
}

} // namespace

// Resets the record first, so fields that do not apply, such as an aircraft's rotors, keep their
// defaults. When it returns false, the record may be partly filled and must not be used.
bool LookUpSpottedUnit(const WorldTables* tables, bool isAircraft, uint32_t resourceIndex, SpottedUnitRecord* record)
{
    *record = SpottedUnitRecord();
    if (isAircraft)
    {
        const EnemyAircraftManager* manager = WorldTables::Records(tables, &WorldRecords::enemyAircraft);
        const EnemyAircraftPropertiesResource* r =
            manager != nullptr ? manager->GetAircraftRecord(resourceIndex) : nullptr;
        if (r == nullptr)
            return false;
        record->image = manager->GetAircraftImages(resourceIndex)->normalImage;
        record->baseScore = static_cast<int32_t>(r->destructionScore);
        record->scorePerLevel = static_cast<int32_t>(r->destructionScorePerLevel);
    }
    else
    {
        const EnemyHelicopterManager* manager = WorldTables::Records(tables, &WorldRecords::enemyHelicopters);
        const EnemyHelicopterPropertiesResource* r =
            manager != nullptr ? manager->GetHelicopterRecord(resourceIndex) : nullptr;
        if (r == nullptr)
            return false;
        const EnemyHelicopterImages* images = manager->GetHelicopterImages(resourceIndex);
        record->image = images->normalImage;
        record->hasRotors = r->hasRotor == 1 ? 1 : 0;
        record->rotorImage1 = images->rotorImage;
        record->rotorX1 = r->rotorX, record->rotorY1 = r->rotorY;
        record->rotorSpinRate1 = r->rotorSpinRate;
        // A null second image stands for a single rotor; the offsets and spin rate are copied
        // either way.
        record->rotorImage2 = r->hasSecondRotor == 1 ? images->secondRotorImage : nullptr;
        record->rotorX2 = r->secondRotorX, record->rotorY2 = r->secondRotorY;
        record->rotorSpinRate2 = r->secondRotorSpinRate;
        record->baseScore = static_cast<int32_t>(r->destructionScore);
        record->scorePerLevel = static_cast<int32_t>(r->destructionScorePerLevel);
    }
    if (record->image == nullptr)
        return false;
    // The image stores half sizes, so they are doubled to get the full scaled frame.
    record->imageWidth = 2.0 * record->image->halfScaledFrameWidth;
    record->imageHeight = 2.0 * record->image->halfScaledFrameHeight;
    return true;
}

// Must run before the units are added, since their vertical limits come from areaHeight, and
// BriefingScreenFinishUnits compares against areaWidth. Old array entries stay until
// BriefingScreenAddUnit resets them.
void BriefingScreenClearUnits(double width, double height)
{
    numberSpottedEnemies = 0;
    spottedEnemiesTotalWidth = 0.0;
    spottedEnemiesScroll = 0;
    spottedEnemiesCurrentDistance = 0.0;
    spottedEnemiesStartTime = 0.0;
    spottedEnemiesEndTime = 0.0;
    areaWidth = width;
    areaHeight = height;
}

// Leaves the strip unchanged when it is full or the lookup finds no image. Each unit's place
// depends on the one added before it.
void BriefingScreenAddUnit(World& w, bool isAircraft, unsigned long resourceIndex)
{
    if (numberSpottedEnemies >= kMaxSpottedEnemies || spottedUnitLookup == nullptr)
        return;
    SpottedUnitRecord record;
    if (!spottedUnitLookup(isAircraft, static_cast<uint32_t>(resourceIndex), &record) || record.image == nullptr)
        return;
    const int32_t n = numberSpottedEnemies;
    SpottedEnemy& unit = spottedEnemies[n];
    unit = SpottedEnemy();
    unit.isAircraft = isAircraft ? 1 : 0;
    unit.image = record.image;
    unit.fade = 0.0;
    // Twice the width, unless the image is more than twice as high as wide.
    unit.width = 2.0 * record.imageWidth;
    // An image 40 wide and 100 high gives 80 at first, which is less than 100, so the width
    // becomes 200.
    if (unit.width < record.imageHeight)
        unit.width = 2.0 * record.imageHeight;
    spottedEnemiesTotalWidth += unit.width;
    // A first unit of width 100 stands at 60, with its left edge 10 inside the strip. A second one
    // of width 200 then stands at 60 + 0.75 * 300 = 285.
    if (n == 0)
        unit.x = 0.6 * unit.width;
    else
        unit.x = spottedEnemies[n - 1].x + kSpacing * (spottedEnemies[n - 1].width + unit.width);
    // y is measured from the strip's middle line. In an area 200 high, a unit of width 100 may
    // move between -75 and 75 as an aircraft, but only between -50 and 50 as a helicopter.
    const double margin = isAircraft ? unit.width / 4.0 : unit.width / 2.0;
    unit.minimumY = -areaHeight / 2.0 + margin;
    unit.maximumY = areaHeight / 2.0 - margin;
    unit.y = unit.minimumY + programRandom.Range(unit.maximumY - unit.minimumY);
    unit.verticalSpeed = 5.0 + programRandom.Range(5.0);
    // Every second unit starts in the opposite direction, so neighbours do not bob together.
    if (n % 2 == 1)
        unit.verticalSpeed = -unit.verticalSpeed;
    unit.angle = programRandom.Range(kTwoPi);
    unit.spinRate = kPi / 4.0 + programRandom.Range(kPi / 4.0);
    if (!isAircraft && record.hasRotors == 1 && record.rotorImage1 != nullptr)
    {
        unit.rotorImage1 = record.rotorImage1;
        // The offsets keep the rotor's place relative to the unit, because BriefingScreenMoveUnits
        // overwrites rotorX1 and rotorY1 with turned positions every frame.
        unit.rotorOffsetX1 = unit.rotorX1 = record.rotorX1;
        unit.rotorOffsetY1 = unit.rotorY1 = record.rotorY1;
        unit.rotorSpinRate1 = record.rotorSpinRate1;
        unit.rotorImage2 = record.rotorImage2;
        unit.rotorOffsetX2 = unit.rotorX2 = record.rotorX2;
        unit.rotorOffsetY2 = unit.rotorY2 = record.rotorY2;
        unit.rotorSpinRate2 = record.rotorSpinRate2;
    }
    const GameControl* control = &w.control;
    // Held in 64 bits so that the product below is not computed in 32. At level 3, with 50 per
    // level and a base of 100, the text is "250".
    const int64_t level = control->levelIndex;
    std::snprintf(unit.scoreText, sizeof unit.scoreText, "%lld",
                  static_cast<long long>(level * record.scorePerLevel + record.baseScore));
    ++numberSpottedEnemies;
}

// Call it after the last unit is added, when the total width is complete. Clearing the times makes
// the first Scroll begin with a pause.
void BriefingScreenFinishUnits()
{
    // Only a strip whose widths add up to more than its own scrolls; one that
    // fits keeps its units where they were placed.
    spottedEnemiesScroll = spottedEnemiesTotalWidth > areaWidth ? 1 : 0;
    spottedEnemiesStartTime = 0.0;
    spottedEnemiesEndTime = 0.0;
}

// t and dt are in seconds. Scrolling comes first, so the rotor positions below are worked out from
// this frame's x.
void BriefingScreenMoveUnits(double t, double dt)
{
    if (spottedEnemiesScroll != 0 && numberSpottedEnemies > 0)
        Scroll(t, dt);
    for (int32_t i = 0; i < numberSpottedEnemies; ++i)
    {
        SpottedEnemy& unit = spottedEnemies[i];
        unit.angle += dt * unit.spinRate;
        Wrap(&unit.angle);
        unit.y += dt * unit.verticalSpeed;
        // The speed is turned round only while it points out of the range. A unit still beyond its
        // limit on the next frame therefore keeps heading back instead of flipping again.
        if ((unit.verticalSpeed > 0.0 && unit.y > unit.maximumY) ||
            (unit.verticalSpeed < 0.0 && unit.y < unit.minimumY))
            unit.verticalSpeed = -unit.verticalSpeed;
        if (unit.isAircraft != 0)
            continue;
        Rotor(unit.angle, unit.rotorOffsetX1, unit.rotorOffsetY1, unit.x, unit.y, &unit.rotorX1, &unit.rotorY1);
        Rotor(unit.angle, unit.rotorOffsetX2, unit.rotorOffsetY2, unit.x, unit.y, &unit.rotorX2, &unit.rotorY2);
        // Rotor spin rates are in degrees per second and are converted here; the unit's own
        // spinRate is already in radians.
        unit.rotorAngle1 += dt * unit.rotorSpinRate1 * kPi / 180.0;
        Wrap(&unit.rotorAngle1);
        unit.rotorAngle2 += dt * unit.rotorSpinRate2 * kPi / 180.0;
        Wrap(&unit.rotorAngle2);
    }
}
