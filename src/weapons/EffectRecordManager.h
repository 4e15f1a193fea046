// The common base of the weapons' effects' record managers (weapons,
// emitters, projectiles, explosions, debris, particles): the family template
// with no sprites kept beside the records (a shot, a piece of debris, a
// particle looks its sheet up when it starts) and the managers the records
// name bound through FamilyServices. What the effects read alike is said once
// here: their upgrade step takes any record that holds its versioned header,
// and the references' step passes over a record short of its size without a
// line. A family that reads otherwise (the particles, the projectiles) says
// so in a kExtras of its own.
#pragma once

#include <cstdint>

#include "FamilyRecordManager.h"
#include "FamilyServices.h"
#include "VersionedRecordHeader.h"

template <typename Manager, typename Record, uint32_t Capacity>
class EffectRecordManager : public FamilyRecordManager<Manager, Record, NoFamilyImages, Capacity>,
                            public FamilyServices
{
public:
    static constexpr FamilyExtras kExtras{.shortestStored = VersionedRecordHeader::kSize,
                                          .shortRecordsPassedOver = true};
};
