/*
 * Runs the pool of particles: starts them from records, steps them, turns their requests into
 * children and draws them as batched quads. InitializeParticles needs the lent clock and the
 * particle records, and until it has run Update and DrawParticles do nothing. A start checks the
 * kind, takes a slot, draws properties from the pool's generator and hands them to Particle. In a
 * step, child requests are copied out first, the live particles are advanced, and then the
 * children are started. Drawing walks the list in order, leaves out quads that cannot change a
 * pixel and passes the rest to quadRuns.
 */
#include "ParticleList.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "GLUtilities.h"
#include "GlowQuadTrim.h"
#include "Logger.h"
#include "ParticleManager.h"
#include "RandomNumber.h"
#include "SingletonLookup.h"
#include "SpriteImage.h"
#include "Trigonometry.h"
#include "VideoTimer.h"
#include "WorldTables.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;
// Quads of a part of the pool's drawing (see DrawParticles).
constexpr uint32_t kQuadsPerPart = 1024;

// Where the current matrices and viewport put a point in window pixels,
// when they are an affine map (the play field's orthographic view and zoom);
// a projection with perspective gives no such map and `affine` false.
struct WindowMap
{
    bool affine = false;
    // Two rows of three: window x is m[0] * x + m[1] * y + m[2], and window y uses m[3] to m[5] in
    // the same way.
    double m[6] = {};

    static WindowMap Current()
    {
        WindowMap map;
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        double clip[16];
        // The matrix is stored by columns, so clip[0] and clip[4] multiply x and y for the first
        // row and clip[12] is its shift.
        CurrentClipMatrix(clip);
        // w must be 1 whatever the point (z is 0 for the quads drawn).
        map.affine = clip[3] == 0.0 && clip[7] == 0.0 && clip[15] == 1.0;
        const double halfWidth = viewport[2] / 2.0, halfHeight = viewport[3] / 2.0;
        // Clip coordinates run from -1 to 1 over the viewport. In a viewport 800 pixels wide
        // starting at 0, clip x 0 lands on pixel 400 and clip x 1 on 800.
        map.m[0] = clip[0] * halfWidth;
        map.m[1] = clip[4] * halfWidth;
        map.m[2] = (clip[12] + 1.0) * halfWidth + viewport[0];
        map.m[3] = clip[1] * halfHeight;
        map.m[4] = clip[5] * halfHeight;
        map.m[5] = (clip[13] + 1.0) * halfHeight + viewport[1];
        return map;
    }

    // Whether the box around the four corners holds the centre of a pixel
    // (a fragment is made only where a pixel's centre lies in the quad). The
    // box is widened by a sixteenth of a pixel, more than the rasteriser's
    // snapping of corners moves them, so only quads that certainly make no
    // fragment are called empty.
    bool MayCoverAPixel(const float positions[8]) const
    {
        // Without an affine map nothing can be ruled out, so the quad is kept.
        if (!affine)
            return true;
        double left = 0, right = 0, bottom = 0, top = 0;
        for (int k = 0; k < 4; ++k)
        {
            const double x = m[0] * positions[2 * k] + m[1] * positions[2 * k + 1] + m[2];
            const double y = m[3] * positions[2 * k] + m[4] * positions[2 * k + 1] + m[5];
            left = k == 0 || x < left ? x : left;
            right = k == 0 || x > right ? x : right;
            bottom = k == 0 || y < bottom ? y : bottom;
            top = k == 0 || y > top ? y : top;
        }
        constexpr double kSlack = 1.0 / 16.0;
        const auto holdsCentre = [](double low, double high) {
            // Pixel centres lie at whole numbers plus a half. A span from 10.6 to 11.3 gives floor
            // 10 against ceil 11, so it holds none; one reaching 11.45 gives 11 against 11 and is
            // kept because of the slack, though the centre at 11.5 is just outside.
            return std::floor(high + kSlack - 0.5) >= std::ceil(low - kSlack - 0.5);
        };
        return holdsCentre(left, right) && holdsCentre(bottom, top);
    }
};

} // namespace

// Fills a table of plain functions through which callers can start particles without knowing this
// class. The table stores this pool's address, so it must not be used after the pool is gone, and
// a byte copy of the pool would still point at the original. Counts of 0 or less are dropped,
// since a negative one would become huge as an unsigned number.
ParticleList::ParticleList()
    : operations{this,
                 [](void* pool, int32_t kind, double x, double y, double bearing, double velocityX, double velocityY,
                    int32_t generation) {
                     static_cast<ParticleList*>(pool)->StartParticle(static_cast<uint32_t>(kind), x, y, bearing,
                                                                      velocityX, velocityY, generation);
                 },
                 [](void* pool, int32_t kind, int32_t count, double x, double y, double bearing, double velocityX,
                    double velocityY) {
                     if (count > 0)
                         static_cast<ParticleList*>(pool)->StartParticleCluster(
                             static_cast<uint32_t>(kind), static_cast<uint32_t>(count), x, y, bearing, velocityX,
                             velocityY);
                 }}
{
}

ParticleList::~ParticleList() = default;

// Steps run in order of need: the clock, the records, the quad batch, the slots, and then the
// clock bound to each slot. A failure is logged and returns false at once. The clock must have
// been lent beforehand, because StartParticle on a particle without one does nothing.
bool ParticleList::InitializeParticles()
{
    TRACE_FUNCTION();
    initialized = false;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the pool of the particles.");
        TRACE_FAILURE();
        return false;
    }
    if (!ObtainSingleton(particleManager, WorldTables::Records(tables, &WorldRecords::particles),
                         "The ParticleManager singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    // The batch holds every particle the pool can hand out, made once.
    if (!quadRuns)
        quadRuns = std::make_unique<OrderedQuadRuns>(kCapacity, [](uint32_t additive) {
            glBlendFunc(GL_SRC_ALPHA, additive != 0 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        });
    if (!Allocate(kCapacity))
    {
        LOG_FORMAT("Could not allocate space for %d particles.", static_cast<int>(kCapacity));
        TRACE_FAILURE();
        return false;
    }
    if (!Initialize())
    {
        LOG_MESSAGE("Could not initialize the particle list object.");
        TRACE_FAILURE();
        return false;
    }
    // The counter has 16 bits, so the number of slots must stay below 65536 or the loop would wrap
    // and never end.
    for (uint16_t i = 0; i < numberAllocated; i++)
    {
        if (!objects[i].Initialize(videoTimer))
        {
            // Withdraws readiness, so that Update and DrawParticles stay idle when a slot could
            // not be prepared.
            initialized = false;
            LOG_FORMAT("There was an error allocating particle %d.", static_cast<int>(i));
            TRACE_FAILURE();
            return false;
        }
    }
    LOG_MESSAGE("Particle list allocation and initialization was successful.");
    return true;
}

// Turns the ranges of a record into one set of concrete values. The order of the draws decides
// which random number each property gets, so moving or adding a draw changes the ones after it.
void ParticleList::SetParticleProperties(RandomGenerator& random, ParticleProperties* out,
                                         const ParticlePropertiesResource* record, double bearing)
{
    if (out == nullptr || record == nullptr)
        return;
    const ParticlePropertiesResource& r = *record;
    ParticleProperties& p = *out;
    p.speed = Uniform(random, r.speedMin, r.speedMax);
    p.endSpeed = Uniform(random, r.endSpeedMin, r.endSpeedMax);
    p.lifetime = Uniform(random, r.lifetimeMin, r.lifetimeMax);
    p.offset = Uniform(random, r.offsetMin, r.offsetMax);
    // direction leaves here in radians, while the turbulence directions below stay in degrees
    // because Particle::StartParticle converts them.
    p.direction = Uniform(random, r.directionMin, r.directionMax) * kRadiansPerDegree;
    p.delay = Uniform(random, r.delayMin, r.delayMax);

    p.inheritVelocity = r.inheritVelocity == 1;
    p.inheritFactor = r.inheritFactor;
    p.directionRelativeToMotion = r.directionRelativeToMotion;
    p.mirrorRelativeDirection = r.mirrorRelativeDirection;
    // A spinning kind starts at a random angle on top of the bearing; the others face the bearing
    // itself and use no draw.
    p.startRotation = r.spins == 1 ? bearing + random.Unit() * kTwoPi : bearing;

    p.useDrag = r.useDrag == 1;
    p.drag = r.drag;
    p.useTurbulence = r.useTurbulence;
    p.turbulenceSpeedMin = r.turbulenceSpeedMin;
    p.turbulenceSpeedMax = r.turbulenceSpeedMax;
    p.turbulencePeriod = r.turbulencePeriod;
    p.turbulenceDirectionMin = r.turbulenceDirectionMin;
    p.turbulenceDirectionMax = r.turbulenceDirectionMax;
    p.additive = r.additive == 1;

    if (r.randomColorChannels == 1)
    {
        // Which of red, green and blue vary: 0 R, 1 G, 2 B, 3 RG, 4 GB, 5 RB.
        static constexpr bool kVaries[6][3] = {{true, false, false}, {false, true, false}, {false, false, true},
                                               {true, true, false},  {false, true, true},  {true, false, true}};
        // Unit() * 6 cut to a whole number picks a row: 0.4 gives 2.4 and so row 2, where just
        // blue varies. The clamp below keeps the row inside the table.
        const int pick = static_cast<int>(random.Unit() * 6.0);
        const bool* varies = kVaries[pick < 0 ? 0 : (pick > 5 ? 5 : pick)];
        const float startMin[3] = {r.startRedMin, r.startGreenMin, r.startBlueMin};
        const float startMax[3] = {r.startRedMax, r.startGreenMax, r.startBlueMax};
        const float endMin[3] = {r.endRedMin, r.endGreenMin, r.endBlueMin};
        const float endMax[3] = {r.endRedMax, r.endGreenMax, r.endBlueMax};
        double start[3], end[3];
        // A channel that does not vary takes its minimum and uses no draw. The same channels vary
        // for the start and the end colour.
        for (int c = 0; c < 3; c++)
            start[c] = varies[c] ? Uniform(random, startMin[c], startMax[c]) : startMin[c];
        for (int c = 0; c < 3; c++)
            end[c] = varies[c] ? Uniform(random, endMin[c], endMax[c]) : endMin[c];
        p.startRed = start[0], p.startGreen = start[1], p.startBlue = start[2];
        p.endRed = end[0], p.endGreen = end[1], p.endBlue = end[2];
        p.startAlpha = Uniform(random, r.startAlphaMin, r.startAlphaMax);
        p.endAlpha = Uniform(random, r.endAlphaMin, r.endAlphaMax);
    }
    else
    {
        p.startRed = Uniform(random, r.startRedMin, r.startRedMax);
        p.startGreen = Uniform(random, r.startGreenMin, r.startGreenMax);
        p.startBlue = Uniform(random, r.startBlueMin, r.startBlueMax);
        p.startAlpha = Uniform(random, r.startAlphaMin, r.startAlphaMax);
        p.endRed = Uniform(random, r.endRedMin, r.endRedMax);
        p.endGreen = Uniform(random, r.endGreenMin, r.endGreenMax);
        p.endBlue = Uniform(random, r.endBlueMin, r.endBlueMax);
        p.endAlpha = Uniform(random, r.endAlphaMin, r.endAlphaMax);
    }

    p.colorCurve = r.colorCurve;
    p.fadeCurve = r.fadeCurve;
    p.sizeCurve = r.sizeCurve;
    p.startScale = r.startScale;
    p.endScale = r.endScale;
    p.frameMode = r.frameMode;
    p.spins = r.spins == 1;

    p.spinRate = Uniform(random, r.spinRateMin, r.spinRateMax) * kRadiansPerDegree;
    if (r.randomSpinDirection == 1)
    {
        // k is 0 or 1, which makes the factor -1 or 1, so the particle spins either way.
        const int k = static_cast<int>(random.Unit() * 2.0);
        p.spinRate *= 2 * k - 1;
    }

    // The presence of a child is decided by the stored index. StartParticle also requires a
    // childCount other than 0.
    p.hasChild = r.childParticleIndex != ParticlePropertiesResource::kNone;
    p.childParticleIndex = r.childParticleIndex;
    p.childCount = r.childCount;
    p.maxGeneration = r.maxGeneration;
    p.childSpread = r.childSpread * kRadiansPerDegree;
    p.childAngleOffset = r.childAngleOffset * kRadiansPerDegree;
    // Percentages become fractions: a stored 25 gives 0.25.
    p.childJitter = r.childJitterPercent * 0.01;
    p.childSpawnFraction = r.childSpawnPercent * 0.01;
}

// Resolves a kind to its record and image, and accepts it if the image is initialized. The callers
// ask before taking a slot, so a kind that cannot start uses neither a slot nor a random draw. On
// false the outputs may already have been written and must not be used.
bool ParticleList::StartableKind(uint32_t particleIndex, const ParticlePropertiesResource** record,
                                 SpriteImage** image) const
{
    if (particleManager == nullptr)
        return false;
    *record = particleManager->GetParticle(particleIndex);
    if (*record == nullptr)
        return false;
    *image = particleManager->GetParticleImage(particleIndex);
    return *image != nullptr && (*image)->initialized == 1;
}

// The generation passed in is the parent's, and the particle adds one to it. The four parent
// pointers are handed on unchanged: the particle attaches when all of them are set, and otherwise
// uses world coordinates.
void ParticleList::StartParticle(uint32_t particleIndex, double x, double y, double bearing, double velocityX,
                                 double velocityY, long generation, bool* parentActive, double* parentX,
                                 double* parentY, double* parentAngle)
{
    const ParticlePropertiesResource* record = nullptr;
    SpriteImage* image = nullptr;
    if (!StartableKind(particleIndex, &record, &image))
        return;
    Particle* particle = AppendNewObject();
    if (particle == nullptr)
        return;
    ParticleProperties properties;
    SetParticleProperties(random.Draws(), &properties, record, bearing);
    // A particle refused here (beyond its kind's generations) stays linked and
    // not live until the next Update unlinks it.
    particle->StartParticle(random.Draws(), image, &properties, x, y, velocityX, velocityY, generation,
                            parentActive, parentX, parentY, parentAngle);
    // Raised here and in StartParticleCluster, and lowered in GatherChildRequests. A start that
    // bypassed this line could leave a parent's request unseen.
    childBearersLive = childBearersLive || particle->hasChild != 0;
}

// Looks the kind up once and then draws fresh properties for each particle, so the members of a
// cluster share a place and an emitter velocity but differ in the values that have a range.
void ParticleList::StartParticleCluster(uint32_t particleIndex, uint32_t count, double x, double y, double bearing,
                                        double velocityX, double velocityY, bool* parentActive, double* parentX,
                                        double* parentY, double* parentAngle)
{
    const ParticlePropertiesResource* record = nullptr;
    SpriteImage* image = nullptr;
    if (!StartableKind(particleIndex, &record, &image))
        return;
    // One value is drawn and discarded before the loop; without it the members of the cluster
    // would get other numbers.
    random.Draws().Crank();
    for (uint32_t round = 0; round < count; round++)
    {
        // Nothing frees a slot during the loop: once the pool is full the rest
        // of the cluster cannot start, and a stored count in the millions
        // must not spin here.
        Particle* particle = AppendNewObject();
        if (particle == nullptr)
            break;
        ParticleProperties properties;
        SetParticleProperties(random.Draws(), &properties, record, bearing);
        // A parent generation of -1 makes these particles generation 0.
        particle->StartParticle(random.Draws(), image, &properties, x, y, velocityX, velocityY, -1, parentActive,
                                parentX, parentY, parentAngle);
        childBearersLive = childBearersLive || particle->hasChild != 0;
    }
}

// Translates a resource ID into the index that StartParticleCluster expects. An ID that is not
// found is logged and starts nothing.
void ParticleList::StartParticleClusterWithResourceID(uint32_t particleID, uint32_t count, double x, double y,
                                                      double bearing, double velocityX, double velocityY)
{
    uint32_t index = 0;
    if (particleManager == nullptr || !particleManager->GetResourceIndex(particleID, &index))
    {
        LOG_FORMAT("Could not get particle resource index from resource %d.", static_cast<int>(particleID));
        return;
    }
    StartParticleCluster(index, count, x, y, bearing, velocityX, velocityY);
}

void ParticleList::StartParticleWithResourceID(uint32_t particleID, double x, double y, double bearing,
                                               double velocityX, double velocityY)
{
    uint32_t index = 0;
    if (particleManager == nullptr || !particleManager->GetResourceIndex(particleID, &index))
    {
        LOG_FORMAT("Could not get particle resource index from resource %d.", static_cast<int>(particleID));
        return;
    }
    StartParticle(index, x, y, bearing, velocityX, velocityY);
}

// Copies pending child requests into childRequests and returns how many there are. It takes
// values, not pointers, so a parent may end and lose its slot before its children start. Each
// parent is served once, since hasChild is cleared with the request.
uint32_t ParticleList::GatherChildRequests()
{
    // Spares the walk through the whole list when no particle can ask for children.
    if (!childBearersLive)
        return 0;
    uint32_t gathered = 0;
    // A particle that may still ask for children, passed over or not reached.
    bool bearersLeft = false;
    Slot* slot = firstObject;
    // The walk stops when the request buffer is full. slot is then not null unless the list ended
    // too, and the test after the loop uses that to walk again next step.
    for (; slot != nullptr && gathered < kMaxChildRequests; slot = slot->nextInList)
    {
        Particle& parent = *slot;
        if (parent.hasChild == 0)
            continue;
        if (parent.spawnRequested == 0)
        {
            // This parent may ask later, so childBearersLive has to stay raised.
            bearersLeft = true;
            continue;
        }
        const uint32_t n = parent.childCount;
        parent.spawnRequested = 0;
        parent.hasChild = 0;
        // Releases a parent that was waiting past its end, so it can finish in the update that
        // follows.
        parent.holdForChildren = 0;
        // Leaves before the division by n below.
        if (n == 0)
            continue;
        // A parent in a moving frame hands its children its place and
        // velocity in the world: children are world particles.
        double x = parent.x, y = parent.y, vx = parent.velocityX, vy = parent.velocityY;
        if (parent.attached != 0)
        {
            // The same turn out of the parent's frame as in Particle::DrawnAt. The velocity is
            // turned but not shifted, as it has no origin.
            const double c = Trigonometry::Cos(parent.parentFrameAngle), s = Trigonometry::Sin(parent.parentFrameAngle);
            x = parent.x * c + parent.y * s + parent.parentFrameX;
            y = parent.y * c - parent.x * s + parent.parentFrameY;
            vx = parent.velocityX * c + parent.velocityY * s;
            vy = parent.velocityY * c - parent.velocityX * s;
        }
        // Cuts the spread into n equal sectors and aims at their middles. With a spread of 90
        // degrees, 3 children, rotation 0 and no offset, the step is 30 and the bearings are -30,
        // 0 and 30.
        const double step = parent.childSpread / n;
        const double first = parent.rotation - parent.childSpread / 2.0 + step / 2.0 + parent.childAngleOffset;
        for (uint32_t k = 0; k < n && gathered < kMaxChildRequests; k++)
        {
            // The jitter moves a bearing forward by up to that fraction of a sector: with a step
            // of 30 degrees and a jitter of 0.5, by at most 15.
            const double bearing = first + k * step + step * random.Draws().Unit() * parent.childJitter;
            childRequests[gathered++] = ChildRequest{parent.childParticleIndex, x, y, bearing, vx, vy, parent.generation};
        }
    }
    // Stays raised if a parent has yet to ask or if the walk stopped early; otherwise later steps
    // skip the walk until a new parent starts.
    childBearersLive = bearersLeft || slot != nullptr;
    return gathered;
}

// The order matters. Gathering first frees waiting parents to end in this same step, and starting
// the children last means they get their first update in the next step and can take slots the
// update has freed.
void ParticleList::Update()
{
    if (!initialized)
        return;
    const uint32_t gathered = GatherChildRequests();
    LinkedObjectList<Particle>::Update();
    for (uint32_t i = 0; i < gathered; i++)
    {
        const ChildRequest& request = childRequests[i];
        // The child's generation follows from the parent's, and a child beyond its own kind's
        // maxGeneration is refused by Particle::StartParticle.
        StartParticle(request.particleIndex, request.x, request.y, request.bearing, request.velocityX,
                      request.velocityY, static_cast<long>(request.parentGeneration));
    }
}

// Lays the live particles out as quads in list order, doing the corner arithmetic here instead of
// through the matrix stack so that many can go out in one batch. The tests run from cheap to
// costly, and quadsDrawn and quadsLeftOut count the outcome for particles that DrawnAt accepts.
void ParticleList::DrawParticles(const ViewTransform& view)
{
    if (!initialized || !quadRuns)
        return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    quadRuns->Clear();
    quadsDrawn = quadsLeftOut = 0;
    // Read once for the whole walk, so the matrices and the viewport must not change before the
    // last quad is drawn.
    const WindowMap window = WindowMap::Current();
    for (Slot* slot = firstObject; slot != nullptr; slot = slot->nextInList)
    {
        const Particle& p = *slot;
        double sx = 0, sy = 0, angle = 0;
        if (!p.DrawnAt(view, &sx, &sy, &angle))
            continue;
        // A quad without alpha leaves every pixel as it was, blended either way.
        if (p.alpha <= 0.0f)
        {
            ++quadsLeftOut;
            continue;
        }
        const SpriteImage& image = *p.image;
        // The corners SpriteImage::RenderImage would give the matrix stack:
        // scaled by the sheet's and the particle's scale, turned clockwise by
        // the angle, moved to the screen position.
        const double scaleX = p.scale * image.xScale, scaleY = p.scale * image.yScale;
        const double c = std::cos(angle), s = std::sin(angle);
        double left = 0.0, right = 1.0, top = 0.0, bottom = 1.0;
        // An image with a single frame uses the whole texture, from 0 to 1; the frame tables are
        // read just for sheets with another count.
        if (image.frameCount != 1)
        {
            // A number beyond the sheet falls back to frame 0, which keeps the table lookups in
            // range.
            const unsigned short frame = p.FrameNumber() < image.frameCount ? p.FrameNumber() : 0;
            left = image.frameLeft[frame];
            right = image.frameRight[frame];
            top = image.frameTop[frame];
            bottom = image.frameBottom[frame];
        }
        // The four arrays list the corners in the same order: left top, left bottom, right bottom,
        // right top. Changing one of them alone would twist the quad or its texture.
        const double u[4] = {left, left, right, right};
        const double v[4] = {top, bottom, bottom, top};
        const double qx[4] = {image.quadLeft, image.quadLeft, image.quadRight, image.quadRight};
        const double qy[4] = {image.quadTop, image.quadBottom, image.quadBottom, image.quadTop};
        float positions[8], textureCoordinates[8];
        for (int k = 0; k < 4; ++k)
        {
            const double x = qx[k] * scaleX, y = qy[k] * scaleY;
            // A clockwise turn followed by the move: at 90 degrees the corner (0, 10) goes to (10,
            // 0) before sx and sy are added.
            positions[2 * k] = static_cast<float>(sx + x * c + y * s);
            positions[2 * k + 1] = static_cast<float>(sy - x * s + y * c);
            textureCoordinates[2 * k] = static_cast<float>(u[k]);
            textureCoordinates[2 * k + 1] = static_cast<float>(v[k]);
        }
        // Only the part of the quad whose texels can change a pixel: an
        // additive particle's dot fills a small part of its image.
        const bool additive = p.additive != 0;
        // The brightest channel and the alpha tell how much a texel can add. Trimming comes before
        // the pixel test so that the test sees the smaller quad.
        if (!TrimQuad(image.FrameTrim(p.FrameNumber()), additive, std::max({p.red, p.green, p.blue}), p.alpha,
                      positions, textureCoordinates))
        {
            ++quadsLeftOut;
            continue;
        }
        // A quad too small to reach the centre of a pixel makes no fragment.
        if (!window.MayCoverAPixel(positions))
        {
            ++quadsLeftOut;
            continue;
        }
        ++quadsDrawn;
        quadRuns->Add(image.Texture(), additive ? 1u : 0u, positions, textureCoordinates, p.red, p.green,
                      p.blue, p.alpha);
        // A full pool is drawn in parts, each handed to a threaded renderer
        // while the next is laid out; the order is kept.
        if (quadRuns->QuadCount() == kQuadsPerPart)
        {
            // Drawing at 1024 quads bounds the size of a part, and the flush passes the commands
            // on without waiting for them to finish.
            quadRuns->Draw();
            glFlush();
        }
    }
    // Draws what has been added since the last full part.
    quadRuns->Draw();
}
