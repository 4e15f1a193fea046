// Enemy aircraft formations: founding and joining, the chain of members, slot
// keeping (maneuver 19), the leader's state handed down the chain, and how a
// formation comes apart when its members die or lose their leader.
//
// A chain is the leader, then its members in joining order, linked by
// previousAircraft / nextAircraft. Every member points at its leader; the
// leader keeps the last member, to which the next joiner is linked. Links
// point into the pool, whose slots are reused: whoever leaves a chain unlinks
// itself, and the walks below stop at a null link, a link back to the same
// aircraft, or after more steps than the pool has slots.
#include "EnemyAircraft.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "EnemyAcrobatics.h"
#include "EnemyCraftSteps.h"
#include "FormationShapes.h"
#include "RandomNumber.h"
#include "Trigonometry.h"

using enemy_acrobatics::Signed;
using enemy_craft::kPi;
using enemy_craft::kTwoPi;
using enemy_craft::Uniform;

namespace {

// More links than any chain can hold: the walks give up beyond it.
constexpr int kLongestWalk = 128;

// Distances in map units below which the slot keeping blends its turn.
constexpr double kFarSquared = 128.0 * 128.0;
constexpr double kNearSquared = 32.0 * 32.0;

// An angle brought into [0, 2 pi) by whole turns.
double Wrapped(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

// The leader's state as it is handed down the chain, value by value (x, y,
// speed, bearing, maxTurnRate, turnAcceleration, turnRampTime, brakeAngle).
using StateValue = double EnemyAircraft::*;
constexpr int kStateValues = 8;
constexpr StateValue kLeaderState[kStateValues] = {
    &EnemyAircraft::leaderX,           &EnemyAircraft::leaderY,
    &EnemyAircraft::leaderSpeed,       &EnemyAircraft::leaderBearing,
    &EnemyAircraft::leaderMaxTurnRate, &EnemyAircraft::leaderTurnAcceleration,
    &EnemyAircraft::leaderTurnRampTime, &EnemyAircraft::leaderBrakeAngle,
};
// What a member flies by of it: the values from the speed on, taken at the
// last slot-keeping step.
constexpr int kFirstFlown = 2;
constexpr StateValue kFlownState[kStateValues - kFirstFlown] = {
    &EnemyAircraft::formationTargetSpeed,  &EnemyAircraft::formationBearing,
    &EnemyAircraft::formationMaxTurnRate,  &EnemyAircraft::formationTurnAcceleration,
    &EnemyAircraft::formationTurnRampTime, &EnemyAircraft::formationBrakeAngle,
};

// The leader's state an aircraft holds, to hand on.
std::array<double, kStateValues> HeldState(const EnemyAircraft& aircraft)
{
    std::array<double, kStateValues> state{};
    for (int i = 0; i < kStateValues; i++)
        state[i] = aircraft.*kLeaderState[i];
    return state;
}

// The values a member flies by, from a state's speed on.
void FlyBy(EnemyAircraft& aircraft, const double* fromSpeed)
{
    for (int i = 0; i < kStateValues - kFirstFlown; i++)
        aircraft.*kFlownState[i] = fromSpeed[i];
}

// Sets the `mark` link of every aircraft from `start` along the `along`
// links to `to`, stopping at the end of the chain, at `to` itself or at a
// link back to the same aircraft.
void MarkChain(EnemyAircraft* start, EnemyAircraft* EnemyAircraft::*along, EnemyAircraft* EnemyAircraft::*mark,
               EnemyAircraft* to)
{
    EnemyAircraft* aircraft = start;
    for (int walked = 0; aircraft != nullptr && walked < kLongestWalk; walked++)
    {
        aircraft->*mark = to;
        EnemyAircraft* next = aircraft->*along;
        if (next == aircraft || next == to)
            break;
        aircraft = next;
    }
}

} // namespace

void EnemyAircraft::ClearFormationValues()
{
    slotOffsetX = slotOffsetY = 0;
    for (StateValue held : kLeaderState)
        this->*held = 0;
    for (StateValue flown : kFlownState)
        this->*flown = 0;
    formationSpeed = formationDesiredSpeed = 0;
}

void EnemyAircraft::TakeFormationState(const double state[8])
{
    for (int i = 0; i < kStateValues; i++)
        this->*kLeaderState[i] = state[i];
    // A member flies at the leader's speed and turning from the first state
    // it is handed.
    if (formationSpeed == 0.0)
    {
        formationSpeed = state[2];
        FlyBy(*this, state + kFirstFlown);
    }
}

void EnemyAircraft::SetFormationLeader()
{
    isFormationLeader = inFormation = followsLeader = 1;
    formationShape = static_cast<uint32_t>(kFormationShapeCount * random->Unit()) % kFormationShapeCount;
    nextFormationSlot = 1;
    formationFull = 0;
    previousAircraft = nextAircraft = lastAircraft = nullptr;
    formationLeader = this;
    ClearFormationValues();
    maneuver = kManeuverCruise;
}

void EnemyAircraft::AddAircraftToFormation(EnemyAircraft* member)
{
    if (IsFormationFull() || member == nullptr || member == this)
        return;
    const FormationDefinition& shape = FormationDefinitions()[formationShape % kFormationShapeCount];
    const uint32_t slot = nextFormationSlot;
    if (slot < 1 || slot >= static_cast<uint32_t>(shape.slotCount))
    {
        formationFull = 1;
        return;
    }
    nextFormationSlot = slot + 1;
    if (nextFormationSlot >= static_cast<uint32_t>(shape.slotCount))
        formationFull = 1;

    member->SetFormationElement(this);
    if (lastAircraft == nullptr)
    {
        nextAircraft = member;
        member->previousAircraft = this;
    }
    else
    {
        member->previousAircraft = lastAircraft;
        lastAircraft->nextAircraft = member;
    }
    lastAircraft = member;
    member->slotOffsetX = shape.slots[slot][0] * collisionRadius;
    member->slotOffsetY = shape.slots[slot][1] * collisionRadius;

    for (StateValue flown : kFlownState)
        member->*flown = this->*flown;
    member->TakeFormationState(HeldState(*this).data());

    // The joiner comes in beside its leader, wherever its launcher put it.
    const double r = member->collisionRadius;
    member->x = x + Uniform(*random, -8.0 * r, 8.0 * r);
    member->y = y + Uniform(*random, -8.0 * r, 8.0 * r);
}

void EnemyAircraft::SetFormationElement(EnemyAircraft* leader)
{
    previousAircraft = nextAircraft = lastAircraft = nullptr;
    isFormationLeader = 0;
    followsLeader = 1;
    formationLeader = leader;
    inFormation = 1;
    ClearFormationValues();
    maneuver = kManeuverFormation;
}

void EnemyAircraft::UpdateFormationProperties(const double leaderValues[8], const double /*aheadValues*/[8])
{
    TakeFormationState(leaderValues);
}

void EnemyAircraft::HandOverFormationState()
{
    if (inFormation == 0)
        return;
    if (nextAircraft == nullptr)
    {
        // A leader with nobody left behind it flies on alone.
        if (formationLeader == this)
            BreakFormation();
        return;
    }
    if (nextAircraft == this)
        return;
    if (isFormationLeader != 0)
    {
        const double own[8] = {x, y, speed, bearing, maxTurnRate, turnAcceleration, turnRampTime, brakeAngle};
        nextAircraft->TakeFormationState(own);
    }
    else
        nextAircraft->TakeFormationState(HeldState(*this).data());
}

void EnemyAircraft::SteerToFormationSlot(double dt)
{
    if (formationLeader == nullptr)
        BreakFormationLeader(false);
    else if (formationLeader == this || formationLeader->active == 0)
        BreakFormation();
    if (maneuver != kManeuverFormation)
        return;

    // 2. The slot point, turned with the leader's heading.
    const double vL = leaderSpeed, bL = leaderBearing;
    const double c = Trigonometry::Cos(bL), s = Trigonometry::Sin(bL);
    const double sx = leaderX + slotOffsetX * c + slotOffsetY * s;
    const double sy = leaderY - slotOffsetX * s + slotOffsetY * c;
    targetX = sx;
    targetY = sy;
    FlyBy(*this, HeldState(*this).data() + kFirstFlown);

    // 3-4. Where the member is against its slot, and how far its heading is off.
    const double ahead = s * (x - sx) + c * (y - sy);
    const double side = c * (x - sx) - s * (y - sy);
    const double d2 = ahead * ahead + side * side;
    const double off = std::fabs(Signed(Wrapped(bearing) - Wrapped(bL)));
    const double toSlot = BearingToward(sx, sy);
    const double catchUp = std::min(vL * (1.0 + d2 / kFarSquared), 1.5 * vL);

    // 5-6. Far off or facing away: straight at the slot. Near it: a blend of
    // the way to the slot and the leader's heading, slowing ahead of the slot
    // and speeding up behind it.
    double desired = catchUp;
    if (off > kPi / 4.0 || ahead > 128.0)
        targetBearing = toSlot;
    else
    {
        const double a = Signed(toSlot - bearing);
        const double e = Signed(bL - bearing);
        double w = 1.0;
        if (ahead >= 0.0)
        {
            w = d2 <= kFarSquared ? d2 / kFarSquared : 1.0;
            desired = std::max(0.9 * vL * (1.0 - ahead / 256.0), 0.5 * vL);
        }
        else
            w = d2 <= kNearSquared ? d2 / kNearSquared : 1.0;
        targetBearing = Wrapped(bearing + w * a + (1.0 - w) * e);
    }

    // 7. The member's speed follows at the leader's speed per second.
    formationDesiredSpeed = desired;
    const double change = dt * vL;
    if (formationSpeed < desired)
        formationSpeed = std::min(formationSpeed + change, desired);
    else if (formationSpeed > desired)
        formationSpeed = std::max(formationSpeed - change, desired);
}

// One aircraft out of its chain: an evasion when one can start, its surplus
// speed kept for a moment as a push, and its links undone.
void EnemyAircraft::LeaveFormation()
{
    isFormationLeader = inFormation = 0;
    nextFormationSlot = 0;
    maneuver = kManeuverCruise;
    StartEvasiveManeuver();
    if (formationSpeed > speed)
    {
        pushActive = 0; // the surplus replaces any running push
        InitiateExtraPush(formationSpeed - speed, bearing);
    }
    if (previousAircraft != nullptr && previousAircraft->nextAircraft == this)
        previousAircraft->nextAircraft = nullptr;
    lastAircraft = previousAircraft = nullptr;
    formationLeader = nullptr;
}

void EnemyAircraft::BreakFormation()
{
    EnemyAircraft* aircraft = this;
    for (int walked = 0; aircraft != nullptr && walked < kLongestWalk; walked++)
    {
        EnemyAircraft* behind = aircraft->nextAircraft;
        aircraft->nextAircraft = nullptr;
        aircraft->LeaveFormation();
        aircraft = behind != aircraft ? behind : nullptr;
    }
}

void EnemyAircraft::SetLeadAircraft(EnemyAircraft* chainStart, EnemyAircraft* leader)
{
    MarkChain(chainStart, &EnemyAircraft::nextAircraft, &EnemyAircraft::formationLeader, leader);
}

void EnemyAircraft::SetLastAircraft(EnemyAircraft* chainStart, EnemyAircraft* last)
{
    MarkChain(chainStart, &EnemyAircraft::previousAircraft, &EnemyAircraft::lastAircraft, last);
}

void EnemyAircraft::SetNewFormationLeader()
{
    // The head of what is left behind a leaver. It leads itself and carries
    // on the shape and the next free slot of the formation it came from, so
    // that its members keep their slots and joiners take free ones; with
    // nobody behind it, it flies alone.
    EnemyAircraft* former = formationLeader;
    previousAircraft = nullptr;
    if (nextAircraft != nullptr && nextAircraft != this)
    {
        isFormationLeader = 1;
        formationLeader = this;
        if (former != nullptr && former != this)
        {
            formationShape = former->formationShape;
            nextFormationSlot = former->nextFormationSlot;
            formationFull = former->formationFull;
        }
        else
            formationFull = 1; // no shape known to hand out slots from
        SetLeadAircraft(nextAircraft, this);
        EnemyAircraft* last = nextAircraft;
        for (int walked = 0; last->nextAircraft != nullptr && last->nextAircraft != last && walked < kLongestWalk;
             walked++)
            last = last->nextAircraft;
        lastAircraft = last;
    }
    else
    {
        inFormation = 0;
        isFormationLeader = 0;
        formationLeader = lastAircraft = nullptr;
    }
    maneuver = kManeuverCruise;
    StartEvasiveManeuver();
}

void EnemyAircraft::SetIsLastInFormation()
{
    nextAircraft = nullptr;
    if (isFormationLeader != 0)
    {
        isFormationLeader = 0;
        previousAircraft = nullptr;
    }
    else if (previousAircraft != nullptr)
    {
        previousAircraft->lastAircraft = this;
        SetLastAircraft(previousAircraft, this);
    }
}

void EnemyAircraft::BreakFormationLeader(bool breakWhole)
{
    // One time in ten (or when asked) the whole formation breaks.
    const uint16_t k = static_cast<uint16_t>(static_cast<uint32_t>(10.0 * random->Unit()));
    if (k % 10 == 0 || breakWhole)
    {
        if (formationLeader != nullptr)
            formationLeader->BreakFormation();
        else if (isFormationLeader != 0 || previousAircraft == nullptr)
            BreakFormation();
        else
            previousAircraft->BreakFormationLeader(true);
        return;
    }

    // Otherwise only this aircraft leaves; those behind it follow the first of them.
    EnemyAircraft* behind = nextAircraft != this ? nextAircraft : nullptr;
    if (isFormationLeader == 0 && previousAircraft != nullptr)
    {
        if (behind != nullptr)
            behind->SetNewFormationLeader();
        nextAircraft = nullptr;
        isFormationLeader = 0;
        if (behind == nullptr)
            inFormation = 0;
        EnemyAircraft* ahead = previousAircraft;
        ahead->SetIsLastInFormation();
        previousAircraft = nullptr;
    }
    else
    {
        if (behind == nullptr)
        {
            BreakFormation();
            return;
        }
        behind->SetNewFormationLeader();
        isFormationLeader = 0;
        formationLeader = nullptr;
        previousAircraft = nextAircraft = lastAircraft = nullptr;
    }
}
