// The particle record ('PART', 376 bytes): one kind of particle (its sprite,
// start offset and direction, speeds, life, delay, drag and turbulence,
// colour and size ramps, spin, frames, blending and an optional kind of child
// particle), and ParticleProperties, one particle's random draw of it.
//
// The record is described once, by the struct and its field table below; the
// manager's reader, its upgrade of the older layout, the data builder and the
// tests all go through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "RecordLayout.h"
#include "VersionedRecordHeader.h"

struct ParticlePropertiesResource
{
    static constexpr uint32_t kType = FourCharCode("PART");
    static constexpr uint32_t kVersion = VersionedRecordHeader::kParticleVersion;
    // The layout before the scales and the child block existed; such a record
    // holds the fields up to spinRateMax.
    static constexpr uint32_t kOlderVersion = 0x01010101;
    static constexpr uint32_t kOlderSize = 240;
    static constexpr uint32_t kNone = 99999999;
    static constexpr uint32_t kReservedWords = 24;

    uint32_t header[8];
    uint32_t imageID;
    uint32_t image;  // stored word, never read: the image is kept beside the table
    float speedMin, speedMax;
    float endSpeedMin, endSpeedMax;
    float lifetimeMin, lifetimeMax;
    float offsetMin, offsetMax;
    float directionMin, directionMax;
    float delayMin, delayMax;
    uint32_t directionRelativeToMotion;
    uint32_t inheritVelocity;
    float inheritFactor;
    uint32_t mirrorRelativeDirection;
    uint32_t useDrag;
    float drag;
    uint32_t useTurbulence;
    float turbulenceSpeedMin, turbulenceSpeedMax;
    float turbulencePeriod;
    float turbulenceDirectionMin, turbulenceDirectionMax;
    uint32_t additive;
    float startRedMin, startGreenMin, startBlueMin, startAlphaMin;
    float startRedMax, startGreenMax, startBlueMax, startAlphaMax;
    float endRedMin, endGreenMin, endBlueMin, endAlphaMin;
    float endRedMax, endGreenMax, endBlueMax, endAlphaMax;
    uint32_t randomColorChannels;
    uint32_t colorCurve;
    uint32_t fadeCurve;
    uint32_t sizeCurve;
    uint32_t frameMode;
    uint32_t spins;
    uint32_t randomSpinDirection;
    float spinRateMin, spinRateMax;
    float startScale, endScale;
    uint32_t childParticleID;
    uint32_t childParticleIndex;
    uint32_t childCount;
    float childSpread;
    float childAngleOffset;
    uint32_t maxGeneration;
    float childJitterPercent;
    float childSpawnPercent;
    uint32_t reserved[kReservedWords];
};
static_assert(sizeof(ParticlePropertiesResource) == 376);
static_assert(offsetof(ParticlePropertiesResource, imageID) == 32);
static_assert(offsetof(ParticlePropertiesResource, speedMin) == 40);
static_assert(offsetof(ParticlePropertiesResource, directionRelativeToMotion) == 88);
static_assert(offsetof(ParticlePropertiesResource, additive) == 136);
static_assert(offsetof(ParticlePropertiesResource, startRedMin) == 140);
static_assert(offsetof(ParticlePropertiesResource, endRedMax) == 188);
static_assert(offsetof(ParticlePropertiesResource, randomColorChannels) == 204);
static_assert(offsetof(ParticlePropertiesResource, spinRateMax) == 236);
static_assert(offsetof(ParticlePropertiesResource, startScale) == ParticlePropertiesResource::kOlderSize);
static_assert(offsetof(ParticlePropertiesResource, childParticleID) == 248);
static_assert(offsetof(ParticlePropertiesResource, childSpawnPercent) == 276);
static_assert(offsetof(ParticlePropertiesResource, reserved) == 280);

// Every field. Numbers (words and floats alike) are 4-byte values converted by
// the container's byte order; the stored image word and the reserved words
// are kept as they are.
#define PARTICLE_NUMBER(member) RECORD_FIELD(ParticlePropertiesResource, member, ResourceLayout::kSwapAlways)
namespace ParticleLayout {

constexpr uint32_t kFirstID = 1000;
constexpr uint32_t kLastID = 1300;
constexpr uint32_t kCapacity = 300;

inline constexpr ResourceLayout::LayoutField kFields[] = {
    RECORD_ARRAY(ParticlePropertiesResource, header, ResourceLayout::kSwapAlways),
    PARTICLE_NUMBER(imageID),
    RECORD_FIELD(ParticlePropertiesResource, image, ResourceLayout::kText),
    PARTICLE_NUMBER(speedMin), PARTICLE_NUMBER(speedMax),
    PARTICLE_NUMBER(endSpeedMin), PARTICLE_NUMBER(endSpeedMax),
    PARTICLE_NUMBER(lifetimeMin), PARTICLE_NUMBER(lifetimeMax),
    PARTICLE_NUMBER(offsetMin), PARTICLE_NUMBER(offsetMax),
    PARTICLE_NUMBER(directionMin), PARTICLE_NUMBER(directionMax),
    PARTICLE_NUMBER(delayMin), PARTICLE_NUMBER(delayMax),
    PARTICLE_NUMBER(directionRelativeToMotion), PARTICLE_NUMBER(inheritVelocity), PARTICLE_NUMBER(inheritFactor),
    PARTICLE_NUMBER(mirrorRelativeDirection), PARTICLE_NUMBER(useDrag), PARTICLE_NUMBER(drag),
    PARTICLE_NUMBER(useTurbulence), PARTICLE_NUMBER(turbulenceSpeedMin), PARTICLE_NUMBER(turbulenceSpeedMax),
    PARTICLE_NUMBER(turbulencePeriod), PARTICLE_NUMBER(turbulenceDirectionMin),
    PARTICLE_NUMBER(turbulenceDirectionMax), PARTICLE_NUMBER(additive),
    PARTICLE_NUMBER(startRedMin), PARTICLE_NUMBER(startGreenMin), PARTICLE_NUMBER(startBlueMin),
    PARTICLE_NUMBER(startAlphaMin), PARTICLE_NUMBER(startRedMax), PARTICLE_NUMBER(startGreenMax),
    PARTICLE_NUMBER(startBlueMax), PARTICLE_NUMBER(startAlphaMax), PARTICLE_NUMBER(endRedMin),
    PARTICLE_NUMBER(endGreenMin), PARTICLE_NUMBER(endBlueMin), PARTICLE_NUMBER(endAlphaMin),
    PARTICLE_NUMBER(endRedMax), PARTICLE_NUMBER(endGreenMax), PARTICLE_NUMBER(endBlueMax),
    PARTICLE_NUMBER(endAlphaMax),
    PARTICLE_NUMBER(randomColorChannels), PARTICLE_NUMBER(colorCurve), PARTICLE_NUMBER(fadeCurve),
    PARTICLE_NUMBER(sizeCurve), PARTICLE_NUMBER(frameMode), PARTICLE_NUMBER(spins),
    PARTICLE_NUMBER(randomSpinDirection), PARTICLE_NUMBER(spinRateMin), PARTICLE_NUMBER(spinRateMax),
    PARTICLE_NUMBER(startScale), PARTICLE_NUMBER(endScale),
    PARTICLE_NUMBER(childParticleID), PARTICLE_NUMBER(childParticleIndex), PARTICLE_NUMBER(childCount),
    PARTICLE_NUMBER(childSpread), PARTICLE_NUMBER(childAngleOffset), PARTICLE_NUMBER(maxGeneration),
    PARTICLE_NUMBER(childJitterPercent), PARTICLE_NUMBER(childSpawnPercent),
    RECORD_ARRAY(ParticlePropertiesResource, reserved, ResourceLayout::kText),
};
#undef PARTICLE_NUMBER
static_assert(RecordLayout::Fits(kFields, sizeof(ParticlePropertiesResource)));
static_assert(std::size(kFields) == 64);
// The record's own fields, after the versioned header (converted when it is checked).
inline constexpr std::span<const ResourceLayout::LayoutField> kOwnFields(kFields + 1, std::size(kFields) - 1);

} // namespace ParticleLayout

// The record's rules (ParticleRecord.cpp), in host order: the record a new one
// starts as, the validation (true when it changed a field) and the editor's
// duplicate test.
void MakeDefaultParticleRecord(ParticlePropertiesResource* record);
bool ValidateParticleRecord(ParticlePropertiesResource* record);
bool SameParticleValues(const ParticlePropertiesResource& a, const ParticlePropertiesResource& b);

// One particle's draw of a record (ParticleList::SetParticleProperties): the
// ranges drawn, the angles in radians (the turbulence bounds still in
// degrees), the percentages as fractions.
struct ParticleProperties
{
    double speed = 0, endSpeed = 0, lifetime = 0, offset = 0, direction = 0, delay = 0;
    uint32_t directionRelativeToMotion = 0;
    uint32_t inheritVelocity = 0;
    double inheritFactor = 0;
    double startRotation = 0;
    uint32_t mirrorRelativeDirection = 0;
    uint32_t useDrag = 0;
    double drag = 0;
    uint32_t useTurbulence = 0;
    double turbulenceSpeedMin = 0, turbulenceSpeedMax = 0, turbulencePeriod = 0;
    double turbulenceDirectionMin = 0, turbulenceDirectionMax = 0;
    uint32_t additive = 0;
    double startRed = 0, startGreen = 0, startBlue = 0, startAlpha = 0;
    double endRed = 0, endGreen = 0, endBlue = 0, endAlpha = 0;
    uint32_t colorCurve = 1, fadeCurve = 1, sizeCurve = 1, frameMode = 1;
    uint32_t spins = 0;
    double spinRate = 0, startScale = 1, endScale = 0;
    uint32_t hasChild = 0;
    uint32_t childParticleIndex = ParticlePropertiesResource::kNone;
    uint32_t childCount = 0;
    double childSpread = 0, childAngleOffset = 0;
    uint32_t maxGeneration = 0;
    double childJitter = 0, childSpawnFraction = 1;
};
