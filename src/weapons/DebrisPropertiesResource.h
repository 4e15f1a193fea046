// The debris record ('DEBR', 248 bytes): one kind of wreckage piece (its
// image, launch speed and elevation, drift, fall, spin, fade, the particles it
// trails and starts on landing, an optional glow and the bearing arc a
// cluster spreads over), and DebrisProperties, one piece's random draw of it.
//
// The record is described once, by the struct and its field table below; the
// manager's reader, the data builder, the fuzz target and the tests all go
// through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

class SpriteImage;

struct DebrisPropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("DEBR");
    static constexpr uint32_t kVersion = VersionedRecordHeader::kCurrentVersion;
    static constexpr uint32_t kNone = 99999999;
    static constexpr uint32_t kReservedWords = 7;

    uint32_t header[8];
    uint32_t imageID;
    uint32_t image;  // stored word, never read: the image is looked up by imageID
    float speedMin, speedMax;
    float elevationMin, elevationMax;
    float lifetime;
    float fadeTime;
    float delayMin, delayMax;
    float landingSpeedPercent;
    float gravity;
    uint32_t inheritVelocity;
    float inheritPercent;
    uint32_t useDrag;
    float drag;
    uint32_t spins;
    float spinRateMin, spinRateMax;
    float spinAcceleration;
    uint32_t randomSpinDirection;
    uint32_t useSourceColor;
    uint32_t additive;
    float spreadStart, spreadEnd, spreadJitter;
    uint32_t primaryParticleUsed, primaryParticleID, primaryParticleIndex, primaryParticleCount;
    uint32_t secondaryParticleUsed, secondaryParticleID, secondaryParticleIndex, secondaryParticleCount;
    uint32_t flightParticleUsed, flightParticleID, flightParticleIndex;
    float flightParticleRate;
    uint32_t glowUsed;
    uint32_t glowImageID;
    uint32_t glowImage;  // stored word, never read: the glow is looked up by glowImageID
    float glowRed, glowGreen, glowBlue;
    uint32_t randomStartFrame;
    float offsetMin, offsetMax;
    uint32_t reserved[kReservedWords];
};
static_assert(sizeof(DebrisPropertiesResource) == 248);
static_assert(offsetof(DebrisPropertiesResource, imageID) == 32);
static_assert(offsetof(DebrisPropertiesResource, gravity) == 76);
static_assert(offsetof(DebrisPropertiesResource, spins) == 96);
static_assert(offsetof(DebrisPropertiesResource, spreadStart) == 124);
static_assert(offsetof(DebrisPropertiesResource, primaryParticleUsed) == 136);
static_assert(offsetof(DebrisPropertiesResource, flightParticleRate) == 180);
static_assert(offsetof(DebrisPropertiesResource, glowImage) == 192);
static_assert(offsetof(DebrisPropertiesResource, randomStartFrame) == 208);
static_assert(offsetof(DebrisPropertiesResource, reserved) == 220);

// Every field. Numbers (words and floats alike) are 4-byte values converted by
// the container's byte order; the two stored image words are kept as they are.
#define DEBRIS_NUMBER(member) RECORD_FIELD(DebrisPropertiesResource, member, ResourceLayout::kSwapAlways)
namespace DebrisLayout {

constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1100;
constexpr uint32_t kCapacity = 100;

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(DebrisPropertiesResource, header, ResourceLayout::kSwapAlways),
    DEBRIS_NUMBER(imageID),
    RECORD_FIELD(DebrisPropertiesResource, image, ResourceLayout::kText),
    DEBRIS_NUMBER(speedMin), DEBRIS_NUMBER(speedMax), DEBRIS_NUMBER(elevationMin), DEBRIS_NUMBER(elevationMax),
    DEBRIS_NUMBER(lifetime), DEBRIS_NUMBER(fadeTime), DEBRIS_NUMBER(delayMin), DEBRIS_NUMBER(delayMax),
    DEBRIS_NUMBER(landingSpeedPercent), DEBRIS_NUMBER(gravity), DEBRIS_NUMBER(inheritVelocity),
    DEBRIS_NUMBER(inheritPercent), DEBRIS_NUMBER(useDrag), DEBRIS_NUMBER(drag), DEBRIS_NUMBER(spins),
    DEBRIS_NUMBER(spinRateMin), DEBRIS_NUMBER(spinRateMax), DEBRIS_NUMBER(spinAcceleration),
    DEBRIS_NUMBER(randomSpinDirection), DEBRIS_NUMBER(useSourceColor), DEBRIS_NUMBER(additive),
    DEBRIS_NUMBER(spreadStart), DEBRIS_NUMBER(spreadEnd), DEBRIS_NUMBER(spreadJitter),
    DEBRIS_NUMBER(primaryParticleUsed), DEBRIS_NUMBER(primaryParticleID), DEBRIS_NUMBER(primaryParticleIndex),
    DEBRIS_NUMBER(primaryParticleCount), DEBRIS_NUMBER(secondaryParticleUsed), DEBRIS_NUMBER(secondaryParticleID),
    DEBRIS_NUMBER(secondaryParticleIndex), DEBRIS_NUMBER(secondaryParticleCount),
    DEBRIS_NUMBER(flightParticleUsed), DEBRIS_NUMBER(flightParticleID), DEBRIS_NUMBER(flightParticleIndex),
    DEBRIS_NUMBER(flightParticleRate), DEBRIS_NUMBER(glowUsed), DEBRIS_NUMBER(glowImageID),
    RECORD_FIELD(DebrisPropertiesResource, glowImage, ResourceLayout::kText),
    DEBRIS_NUMBER(glowRed), DEBRIS_NUMBER(glowGreen), DEBRIS_NUMBER(glowBlue), DEBRIS_NUMBER(randomStartFrame),
    DEBRIS_NUMBER(offsetMin), DEBRIS_NUMBER(offsetMax),
    RECORD_ARRAY(DebrisPropertiesResource, reserved, ResourceLayout::kSwapAlways),
};
#undef DEBRIS_NUMBER
static_assert(RecordLayout::Fits(kFields, sizeof(DebrisPropertiesResource)));
static_assert(std::size(kFields) == 49);
// The record's own fields, after the versioned header.
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace DebrisLayout

// The record's rules (DebrisRecord.cpp), in host order: the record a new one
// starts as, the validation (true when it changed a field) and the editor's
// duplicate test.
void MakeDefaultDebrisRecord(DebrisPropertiesResource* record);
bool ValidateDebrisRecord(DebrisPropertiesResource* record);
bool SameDebrisValues(const DebrisPropertiesResource& a, const DebrisPropertiesResource& b);

// One piece's draw of a record (DebrisList::SetDebrisProperties): the ranges
// drawn, the angles in radians, the percentages as fractions.
struct DebrisProperties
{
    double launchSpeed = 0, elevation = 0, lifetime = 0, fadeTime = 0, delay = 0;
    double landingSpeedFraction = 0, gravity = 0;
    uint32_t inheritVelocity = 0;
    double inheritFraction = 0;
    uint32_t useDrag = 0;
    double drag = 0;
    uint32_t spins = 0;
    double spinRate = 0, spinAcceleration = 0;
    uint32_t useSourceColor = 0, additive = 0;
    uint32_t primaryParticleUsed = 0, primaryParticleID = 0, primaryParticleIndex = 0, primaryParticleCount = 0;
    uint32_t secondaryParticleUsed = 0, secondaryParticleID = 0, secondaryParticleIndex = 0,
             secondaryParticleCount = 0;
    uint32_t flightParticleUsed = 0, flightParticleID = 0, flightParticleIndex = 0;
    double flightParticleRate = 0;
    uint32_t glowUsed = 0, glowImageID = 0;
    SpriteImage* glowImage = nullptr;
    double glowRed = 1, glowGreen = 1, glowBlue = 1;
    uint32_t randomStartFrame = 0;
    double offsetMin = 0, offsetMax = 0;
};
