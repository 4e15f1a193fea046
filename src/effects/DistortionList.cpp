/*
 * Runs a fixed pool of screen distortions, made ready in order: Initialize allocates the slots and
 * hands each the clock, SetUpDistortions sizes them by the detail level, and MakeTextures prepares
 * the sized ones. A start by preset is decoded into a size and a type and then joins the start by
 * size and type, which looks for an idle slot in the range kept for that size. Update and Draw
 * walk the slots by index and pick out the active ones.
 */
#include "DistortionList.h"

#include "Logger.h"
#include "SingletonLookup.h"
#include "VideoTimer.h"

DistortionList::DistortionList()
{
    probeStep = 1;
    advanceStep = 1;
}

DistortionList::~DistortionList() = default;

bool DistortionList::Initialize(const int32_t* distortionsOffSetting)
{
    TRACE_FUNCTION();
    if (!ObtainSingleton(distortionsOff, distortionsOffSetting, "The General singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    // The clock must be assigned before this call, because every slot is handed it below.
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the pool of the distortions.");
        TRACE_FAILURE();
        return false;
    }
    if (!Allocate(kDistortionCount))
    {
        LOG_FORMAT("Could not allocate space for %d distortions.", static_cast<int>(kDistortionCount));
        TRACE_FAILURE();
        return false;
    }
    if (!LinkedObjectList<Distortion>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the distortion list object.");
        TRACE_FAILURE();
        return false;
    }
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        if (!objects[i].Initialize(videoTimer))
        {
            LOG_FORMAT("There was an error allocating distortion %d.", static_cast<int>(i));
            TRACE_FAILURE();
            return false;
        }
    }
    // Set only after every slot has accepted the clock; while it is zero, set-up fails and starts,
    // updates and draws do nothing.
    initialized = 1;
    LOG_MESSAGE("Distortion list allocation and initialization was successful.");
    return true;
}

bool DistortionList::SlotSizeForDetail(uint16_t index, int32_t detail, Distortion::DistortionSize* size)
{
    // Detail 3 and values out of range leave `size` untouched. At detail 0 the slots are one
    // large, four medium and eight small; at detail 1 slot 0 drops to medium; at detail 2 all are
    // small.
    if (detail < 0 || detail >= kNoDistortions)
        return false;
    if (index == 0)
        *size = detail == 0 ? Distortion::kLarge : detail == 1 ? Distortion::kMedium : Distortion::kSmall;
    else if (index <= 4)
        *size = detail <= 1 ? Distortion::kMedium : Distortion::kSmall;
    else
        *size = Distortion::kSmall;
    return true;
}

bool DistortionList::SetUpDistortions()
{
    TRACE_FUNCTION();
    // Set-up succeeds once only, so detailLevel must hold its final value before the call; a
    // second call returns false and changes no slot.
    if (initialized == 0 || setUp != 0)
    {
        TRACE_FAILURE();
        return false;
    }
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        Distortion::DistortionSize size = Distortion::kSmall;
        // At detail 3 every slot is passed over, yet the pool still counts as set up.
        if (!SlotSizeForDetail(i, detailLevel, &size))
            continue;
        if (!objects[i].SetUpDistortion(size))
        {
            LOG_FORMAT("There was an error allocating distortion %d.", static_cast<int>(i));
            TRACE_FAILURE();
            return false;
        }
    }
    setUp = 1;
    LOG_MESSAGE("Distortion list allocation and initialization was successful.");
    return true;
}

void DistortionList::MakeTextures()
{
    if (setUp == 0)
        return;
    // The slot's own flag is tested as well, since a pool set up at detail 3 holds no sized slots.
    for (uint16_t i = 0; i < numberAllocated; ++i)
        if (objects[i].setUp != 0)
            objects[i].MakeTexture();
}

bool DistortionList::PresetToSizeAndType(DistortionListType preset, Distortion::DistortionSize* size,
                                         Distortion::DistortionType* type)
{
    // Sizes run from large to small within each type. Preset 1 gives size 2 and type 0; preset 6
    // gives 2 - 5 mod 3 = 0 (small) and type 5 div 3 = 1; preset 42 gives small and type 13.
    if (preset < 1 || preset > kLastPreset)
        return false;
    *size = static_cast<Distortion::DistortionSize>(2 - (preset - 1) % 3);
    *type = (preset - 1) / 3;
    return true;
}

bool DistortionList::DistortionsOff() const
{
    // The setting is read through the pointer at each call, so a change takes effect at the next
    // start or draw. Without a pointer, distortions count as on.
    return distortionsOff != nullptr && *distortionsOff != 0;
}

bool DistortionList::StartDistortion(DistortionListType preset, double x, double y, bool groundLevel, bool* alive,
                                     double* followX, double* followY)
{
    Distortion::DistortionSize size = Distortion::kSmall;
    Distortion::DistortionType type = 0;
    if (!PresetToSizeAndType(preset, &size, &type) || DistortionsOff())
        return false;
    return StartDistortion(size, type, x, y, groundLevel, alive, followX, followY);
}

bool DistortionList::StartDistortion(Distortion::DistortionSize size, Distortion::DistortionType type, double x,
                                     double y, bool groundLevel, bool* alive, double* followX, double* followY)
{
    if (initialized == 0 || detailLevel >= kNoDistortions || DistortionsOff())
        return false;
    // A type without a ring profile would read past the profile table.
    if (type < 0 || type >= Distortion::kTypeCount)
        return false;
    uint16_t first, last;
    // The ranges follow the slot layout of SlotSizeForDetail and must change with it and with
    // kDistortionCount. They ignore the detail level: a large request at detail 2 still goes to
    // slot 0, which was sized small.
    switch (size)
    {
    case Distortion::kLarge:
        first = last = 0;
        break;
    case Distortion::kMedium:
        first = 1;
        last = 4;
        break;
    case Distortion::kSmall:
        first = 5;
        last = 12;
        break;
    default:
        return false;
    }
    // The first idle slot takes the request and its answer is returned. Other ranges are not
    // borrowed from, so a fifth medium distortion is refused while slots 1 to 4 are active, even
    // if small slots are idle.
    for (uint16_t i = first; i <= last && i < numberAllocated; ++i)
    {
        if (!objects[i].objectActive)
            return objects[i].StartDistortion(type, x, y, groundLevel, alive, followX, followY);
    }
    return false;
}

void DistortionList::Update(double screenScale)
{
    // The player's setting is not consulted here, so distortions already running keep ageing while
    // Draw hides them.
    if (initialized == 0)
        return;
    for (uint16_t i = 0; i < numberAllocated; ++i)
        if (objects[i].objectActive)
            objects[i].Update(screenScale);
}

void DistortionList::Draw(const ViewTransform& view, double screenScale, bool airPass, bool groundPass)
{
    if (initialized == 0 || detailLevel >= kNoDistortions || DistortionsOff())
        return;
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        Distortion& distortion = objects[i];
        if (!distortion.objectActive)
            continue;
        // Each distortion belongs to one pass by its ground flag. With both flags true it is still
        // drawn once, in slot order; with neither, nothing is drawn.
        if ((airPass && distortion.groundLevel == 0) || (groundPass && distortion.groundLevel != 0))
            distortion.Draw(view, screenScale);
    }
}
