/*
 * Runs a fixed pool of pieces and starts them singly or as a cluster spread over an arc.
 * Initialize has to succeed first: it obtains the clock and the table of records, allocates the
 * slots and binds each to the shared effects. A start by resource ID is turned into a start by
 * index, which checks the record and image, takes a slot from the list, rolls a fresh set of
 * properties and hands them to the piece. Records hold degrees, percentages and ranges; pieces
 * receive radians, fractions and single values. LandAllDebris ends the flight of the active pieces
 * early.
 */
#include "DebrisList.h"

#include "DebrisManager.h"
#include "Logger.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "SpriteImage.h"
#include "VideoTimer.h"

namespace {

// Multiplying by this turns a record's degrees into the radians that the pieces pass to sine and
// cosine.
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

} // namespace

DebrisList::DebrisList() = default;

DebrisList::~DebrisList() = default;

bool DebrisList::Initialize(const WorldConversions* complexity)
{
    TRACE_FUNCTION();
    // The flag is cleared first and set again only at the end, so a failure at any step leaves the
    // list marked as not initialized.
    listInitialized = 0;
    if (!ObtainSingleton(videoTimer, effects != nullptr ? effects->timer : nullptr,
                         "No clock was lent to the pool of the debris.") ||
        !ObtainSingleton(debrisManager, WorldTables::Records(tables, &WorldRecords::debris),
                         "The DebrisManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    if (!Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d debris.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    if (!LinkedObjectList<Debris>::Initialize())
    {
        LOG_MESSAGE("Could not initialize the debris list object.");
        TRACE_FAILURE();
        return false;
    }
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        // The effects have to be lent before the piece's Initialize, which reads its timer from
        // them and fails without one.
        objects[i].effects = effects;
        if (!objects[i].Initialize(complexity))
        {
            LOG_FORMAT("There was an error allocating debris %d.", static_cast<int>(i));
            TRACE_FAILURE();
            return false;
        }
    }
    listInitialized = 1;
    LOG_MESSAGE("Debris list allocation and initialization was successful.");
    return true;
}

// Turns a record into the values for one piece, rolling each range once, so two pieces of the same
// record differ. A null record or target leaves everything untouched. Switches count as on only
// when the record holds exactly 1. The rolls follow a fixed order (speed, elevation, delay, spin
// rate, spin direction), and moving one changes what the later ones get from the same generator
// state.
void DebrisList::SetDebrisProperties(RandomGenerator& random, DebrisProperties* out,
                                     const DebrisPropertiesResource* record, SpriteImage* glowImage)
{
    if (out == nullptr || record == nullptr)
        return;
    const DebrisPropertiesResource& r = *record;
    DebrisProperties& p = *out;
    p.launchSpeed = Uniform(random, r.speedMin, r.speedMax);
    p.elevation = Uniform(random, r.elevationMin, r.elevationMax) * kRadiansPerDegree;
    p.lifetime = r.lifetime;
    p.fadeTime = r.fadeTime;
    p.delay = Uniform(random, r.delayMin, r.delayMax);
    // Percentages become fractions, for example 75 becomes 0.75.
    p.landingSpeedFraction = r.landingSpeedPercent * 0.01;
    p.gravity = r.gravity;
    p.inheritVelocity = r.inheritVelocity == 1;
    p.inheritFraction = r.inheritPercent * 0.01;
    p.useDrag = r.useDrag == 1;
    p.drag = r.drag;
    p.spins = r.spins == 1;
    p.spinRate = Uniform(random, r.spinRateMin, r.spinRateMax) * kRadiansPerDegree;
    p.spinAcceleration = r.spinAcceleration * kRadiansPerDegree;
    // Both signs are flipped together so that a slowing spin still slows: 90 with acceleration -30
    // becomes -90 with +30. The coin is tossed only for records that ask for it, so the number of
    // draws depends on the record.
    if (r.randomSpinDirection == 1 && random.Unit() < 0.5)
    {
        p.spinRate = -p.spinRate;
        p.spinAcceleration = -p.spinAcceleration;
    }
    p.useSourceColor = r.useSourceColor == 1;
    p.additive = r.additive == 1;
    p.primaryParticleUsed = r.primaryParticleUsed == 1;
    p.primaryParticleID = r.primaryParticleID;
    p.primaryParticleIndex = r.primaryParticleIndex;
    p.primaryParticleCount = r.primaryParticleCount;
    p.secondaryParticleUsed = r.secondaryParticleUsed == 1;
    p.secondaryParticleID = r.secondaryParticleID;
    p.secondaryParticleIndex = r.secondaryParticleIndex;
    p.secondaryParticleCount = r.secondaryParticleCount;
    p.flightParticleUsed = r.flightParticleUsed == 1;
    p.flightParticleID = r.flightParticleID;
    p.flightParticleIndex = r.flightParticleIndex;
    p.flightParticleRate = r.flightParticleRate;
    p.glowUsed = r.glowUsed == 1;
    p.glowImageID = r.glowImageID;
    p.glowImage = glowImage;
    p.glowRed = r.glowRed;
    p.glowGreen = r.glowGreen;
    p.glowBlue = r.glowBlue;
    p.randomStartFrame = r.randomStartFrame == 1;
    p.offsetMin = r.offsetMin;
    p.offsetMax = r.offsetMax;
}

// Finds what a start needs before a slot is taken from the pool, so a bad index or an unusable
// image costs no piece. The three output pointers must not be null. The glow image is passed on
// unchecked, since DrawGlow skips a null one.
bool DebrisList::StartableKind(uint32_t debrisIndex, const DebrisPropertiesResource** record, SpriteImage** image,
                               SpriteImage** glow) const
{
    if (debrisManager == nullptr || debrisIndex >= debrisManager->ResourceCount() ||
        debrisManager->GetResource(debrisIndex) == nullptr)
    {
        LOG_MESSAGE("The resource pointer was NULL.");
        return false;
    }
    *record = debrisManager->GetDebris(debrisIndex);
    if (*record == nullptr)
    {
        LOG_MESSAGE("The resource data pointer was NULL.");
        return false;
    }
    *image = debrisManager->GetDebrisImage(debrisIndex);
    if (*image == nullptr)
    {
        LOG_MESSAGE("The sprite image pointer was NULL.");
        return false;
    }
    if ((*image)->initialized == 0)
    {
        LOG_MESSAGE("The sprite image was not valid.");
        return false;
    }
    *glow = debrisManager->GetDebrisGlowImage(debrisIndex);
    return true;
}

bool DebrisList::StartDebrisCluster(uint32_t debrisIndex, SpriteImage* sourceImage, uint32_t count, double x,
                                    double y, double height, double velocityX, double velocityY)
{
    TRACE_FUNCTION();
    const DebrisPropertiesResource* record = nullptr;
    SpriteImage* image = nullptr;
    SpriteImage* glow = nullptr;
    if (!StartableKind(debrisIndex, &record, &image, &glow))
    {
        TRACE_FAILURE();
        return false;
    }
    const double arc = (static_cast<double>(record->spreadEnd) - record->spreadStart) * kRadiansPerDegree;
    // Each piece of a larger cluster gets an equal share of the arc; a count of 0 is kept away
    // from the division.
    const double sector = count == 1 ? arc : (count == 0 ? 0.0 : arc / count);
    // The sequence begins a random part of a sector before the start of the spread, because the
    // loop adds a whole sector before each use. For 0 to 360 degrees, four pieces and a draw of
    // 0.25 it begins at -22.5 and yields 67.5, 157.5, 247.5 and 337.5.
    double running = record->spreadStart * kRadiansPerDegree - sector * Draws().Unit();
    // An empty cluster counts as success. It returns after the draw above, so it still advances
    // the generator by that draw.
    if (count == 0)
        return true;
    const double jitter = record->spreadJitter * kRadiansPerDegree;
    bool all = true;
    for (uint32_t i = 0; i < count; i++)
    {
        double bearing;
        // A lone piece ignores the running sequence and may go anywhere in the spread.
        if (count == 1)
            bearing = Uniform(Draws(), record->spreadStart, record->spreadEnd) * kRadiansPerDegree;
        else
        {
            running += sector;
            bearing = running;
        }
        // The jitter moves the bearing either way by up to its full value: 10 degrees with a draw
        // of 0.75 gives -10 + 15 = 5. It can carry a piece slightly outside the spread.
        bearing += -jitter + 2.0 * jitter * Draws().Unit();
        Debris* piece = AppendNewObject();
        // With no slot to be had the rest of the cluster is given up, and the pieces already
        // started fly on. A piece that merely fails to start does not stop the loop, but makes the
        // final result false.
        if (piece == nullptr)
        {
            LOG_MESSAGE("A new debris could not be started.");
            TRACE_FAILURE();
            return false;
        }
        DebrisProperties properties;
        SetDebrisProperties(Draws(), &properties, record, glow);
        if (!piece->StartDebris(image, sourceImage, &properties, x, y, bearing, height, velocityX, velocityY))
            all = false;
    }
    if (!all)
    {
        LOG_MESSAGE("One or more debris could not be started.");
        TRACE_FAILURE();
    }
    return all;
}

// Starts one piece at the caller's bearing, in radians, without the record's spread or jitter. The
// pointer in started is null after any failure and is set only once the piece is flying or waiting
// out its delay.
bool DebrisList::StartDebris(uint32_t debrisIndex, SpriteImage* sourceImage, double x, double y, double bearing,
                             double height, double velocityX, double velocityY, Debris** started)
{
    TRACE_FUNCTION();
    if (started != nullptr)
        *started = nullptr;
    const DebrisPropertiesResource* record = nullptr;
    SpriteImage* image = nullptr;
    SpriteImage* glow = nullptr;
    if (!StartableKind(debrisIndex, &record, &image, &glow))
    {
        TRACE_FAILURE();
        return false;
    }
    Debris* piece = AppendNewObject();
    if (piece == nullptr)
    {
        LOG_MESSAGE("A new debris could not be started.");
        TRACE_FAILURE();
        return false;
    }
    DebrisProperties properties;
    SetDebrisProperties(Draws(), &properties, record, glow);
    if (!piece->StartDebris(image, sourceImage, &properties, x, y, bearing, height, velocityX, velocityY))
    {
        LOG_MESSAGE("The debris could not be started.");
        return false;
    }
    if (started != nullptr)
        *started = piece;
    LOG_MESSAGE("The debris was started successfully.");
    return true;
}

bool DebrisList::StartDebrisWithResourceID(uint32_t debrisID, SpriteImage* sourceImage, double x, double y,
                                           double bearing, double height, double velocityX, double velocityY,
                                           Debris** started)
{
    uint32_t index = 0;
    // The index is written by the lookup and used only if that succeeds, so an unknown ID ends
    // here rather than starting the record at index 0.
    if (debrisManager == nullptr || !debrisManager->GetResourceIndex(debrisID, &index))
    {
        LOG_FORMAT("Could not get debris resource index from resource %d.", static_cast<int>(debrisID));
        return false;
    }
    return StartDebris(index, sourceImage, x, y, bearing, height, velocityX, velocityY, started);
}

bool DebrisList::StartDebrisClusterWithResourceID(uint32_t debrisID, SpriteImage* sourceImage, uint32_t count,
                                                  double x, double y, double height, double velocityX,
                                                  double velocityY)
{
    uint32_t index = 0;
    if (debrisManager == nullptr || !debrisManager->GetResourceIndex(debrisID, &index))
    {
        LOG_FORMAT("Could not get debris resource index from resource %d.", static_cast<int>(debrisID));
        return false;
    }
    return StartDebrisCluster(index, sourceImage, count, x, y, height, velocityX, velocityY);
}

// Moves the landing time of each active flying piece to the present and sets its end one fade time
// later, leaving landed pieces to finish their own fade. The state is not written here: the change
// to landed, with its particle clusters, belongs to the piece's Update, which is why the list is
// updated straight after the loop.
void DebrisList::LandAllDebris()
{
    const double now = videoTimer != nullptr ? videoTimer->clock : 0.0;
    for (Debris* piece = GetFirstLinkedObject(); piece != nullptr; piece = GetNextLinkedObject())
    {
        if (piece->objectActive && piece->state == Debris::kDebrisStateFlying)
        {
            piece->landTime = static_cast<float>(now);
            piece->endTime = static_cast<float>(now + piece->fadeTime);
        }
    }
    Update();
}
