// Debris pieces and clusters, seeded and stepped headless at the fixed step
// of 0.01 s: the spread of a cluster, the flight, the spin, the landing with
// its particle clusters, the trail, the delay and the fade.
#include <gtest/gtest.h>

#include <cmath>

#include "ExplosionFixture.h"
#include "LogCapture.h"
#include "RandomNumber.h"
#include "SpriteImage.h"

namespace {

using Debr = DebrisPropertiesResource;
constexpr double kPi = 3.141592653589793;
// Records give angles in degrees, while the pieces hold bearing and spin in radians. Expected
// values are multiplied by this before they are compared.
constexpr double kDegree = kPi / 180.0;

// The tests add records, start pieces through the pool and move time forward with Step, one
// hundredth of a second at a time. Clock and random seed are set before each test, so a run can be
// repeated exactly.
class DebrisTest : public ExplosionFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, so that its own setup cannot overwrite the clock and the
        // seed set below.
        ExplosionFixture::SetUp();
        state.timer.clock = 10.0;
        state.random.Seed(1234);
    }
    // One piece of `record` started at (0, 0) with bearing 0 from height `height`.
    Debris* Piece(const Debr& record, double height, double velocityX = 0, double velocityY = 0)
    {
        // Each call adds its record under a fresh ID, so one test can start several pieces from
        // different records.
        const uint32_t index = AddDebris(nextID++, record);
        Debris* piece = nullptr;
        // A function that returns a value cannot use the ASSERT macros, so a failed start is only
        // recorded here. The result may then be nullptr, and callers check it before use.
        EXPECT_TRUE(debrisPool->StartDebris(index, nullptr, 0, 0, 0, height, velocityX, velocityY, &piece));
        return piece;
    }
    // A fixed piece: speed 200, elevation 30, no spin, no fade unless asked.
    static Debr Fixed(const std::function<void(Debr&)>& change = {})
    {
        // Equal minimum and maximum leave a random draw only one possible outcome. `change` runs
        // last, so a test can override any of these values; it must be tested first because
        // calling an empty std::function throws.
        return DebrisKind([&](Debr& r) {
            r.speedMin = r.speedMax = 200, r.elevationMin = r.elevationMax = 30, r.gravity = 200;
            r.lifetime = 10, r.fadeTime = 1, r.randomSpinDirection = 0, r.useSourceColor = 0;
            if (change)
                change(r);
        });
    }
    uint32_t nextID = 1000;
};

// Four pieces over 360 degrees get sectors of 90 degrees. All share one random phase: with a phase
// of 0.25 the bearings would be 67.5, 157.5, 247.5 and 337.5.
TEST_F(DebrisTest, AClusterDividesItsArcIntoEqualSectorsWithOneCommonPhase)
{
    const uint32_t index = AddDebris(1000, Fixed([](Debr& r) { r.spreadJitter = 0; }));
    const uint32_t seed = state.random.currentSeed;
    ASSERT_TRUE(debrisPool->StartDebrisCluster(index, nullptr, 4, 0, 0, 10, 0, 0));
    const auto pieces = LivePieces();
    ASSERT_EQ(pieces.size(), 4u);
    // Going back to the seed noted before the cluster started replays its first draw, which is the
    // phase. A further draw placed ahead of it in the cluster code would break this test.
    state.random.Seed(seed);
    const double phase = state.random.Unit();
    for (size_t i = 0; i < pieces.size(); i++)
        EXPECT_NEAR(pieces[i]->bearing, (90.0 * (i + 1 - phase)) * kDegree, 1e-5) << i;

    // No piece: still one draw, and true.
    const uint32_t cranks = state.random.numberCranks;
    EXPECT_TRUE(debrisPool->StartDebrisCluster(index, nullptr, 0, 0, 0, 10, 0, 0));
    EXPECT_EQ(state.random.numberCranks, cranks + 1);
    EXPECT_EQ(LivePieces().size(), 4u);
}

TEST_F(DebrisTest, AFullPoolShortensAClusterAndKeepsThePiecesStarted)
{
    LogCapture log;
    const uint32_t index = AddDebris(1000, Fixed());
    // More pieces are asked for than the pool can hold. The call returns false, but the pieces
    // that did start stay alive, and one fewer than kCapacity can live at once.
    EXPECT_FALSE(debrisPool->StartDebrisCluster(index, nullptr, DebrisList::kCapacity + 5, 0, 0, 10, 0, 0));
    EXPECT_TRUE(log.Contains("A new debris could not be started."));
    EXPECT_EQ(LivePieces().size(), DebrisList::kCapacity - 1u);
    // No record has index 7, so the cluster is refused with its own message instead of the one for
    // a full pool.
    EXPECT_FALSE(debrisPool->StartDebrisCluster(7, nullptr, 1, 0, 0, 10, 0, 0));
    EXPECT_TRUE(log.Contains("The resource pointer was NULL."));
}

TEST_F(DebrisTest, APieceFliesFallsAndLandsWithItsDriftSlowingTowardTheLandingSpeed)
{
    AddParticle(1000, ParticleKind());
    Debris* piece = Piece(Fixed([](Debr& r) {
                              r.primaryParticleUsed = 1, r.primaryParticleID = 1000, r.primaryParticleCount = 5;
                          }),
                          50);
    ASSERT_NE(piece, nullptr);
    const double c = 200 * std::cos(30 * kDegree);
    // The upward speed is 200 * sin 30 = 100. Falling back from height 50 under gravity 200 takes
    // (100 + sqrt(100 * 100 + 2 * 200 * 50)) / 200, about 1.37 s.
    const double flight = (100 + std::sqrt(10000.0 + 20000.0)) / 200;
    EXPECT_NEAR(piece->flightTime, flight, 1e-4);
    EXPECT_NEAR(piece->velocityY, c * std::cos(30 * kDegree), 1e-3);  // the elevation's cosine twice
    // The drift starts at 150 and heads for a quarter of c, about 43.3. Spread over the flight
    // plus one second, that is an acceleration of about -45.1.
    EXPECT_NEAR(piece->driftAcceleration, (0.25 * c - c * std::cos(30 * kDegree)) / (flight + 1.0), 1e-3);
    EXPECT_EQ(piece->state, Debris::kDebrisStateFlying);

    double highest = 0;
    int steps = 0;
    // The step limit ends the loop even if the piece never lands; the flight should take about 137
    // steps.
    while (piece->state == Debris::kDebrisStateFlying && steps < 1000)
    {
        Step();
        highest = std::max(highest, static_cast<double>(piece->pieceHeight));
        steps++;
        if (piece->pieceHeight > 0)
        {
            EXPECT_GT(piece->positionY, 0.0f);
        }
    }
    // Rose above its start, came down about when the flight time says, and landed on the ground.
    EXPECT_GT(highest, 70.0);
    EXPECT_NEAR(steps * 0.01, flight, 0.03);
    EXPECT_EQ(piece->pieceHeight, 0.0f);
    EXPECT_EQ(LiveParticles().size(), 5u);  // the landing cluster
    const float restY = piece->positionY;
    // Fifty steps are half of the fade time of 1 s, so the piece should be half faded. The sixty
    // that follow take it past the end.
    Step(50);
    EXPECT_EQ(piece->positionY, restY);  // no slide on the ground
    EXPECT_NEAR(piece->fade, 0.5, 0.03);
    Step(60);
    EXPECT_FALSE(piece->objectActive);
    EXPECT_TRUE(LivePieces().empty());
}

TEST_F(DebrisTest, EdgeCasesOfTheFlight)
{
    // `height` and `velocityY` are the start height and the source's velocity, and `check` does
    // its own stepping on the fixture passed to it.
    struct Case
    {
        const char* name;
        std::function<void(Debr&)> change;
        double height, velocityY;
        std::function<void(DebrisTest&, Debris*)> check;
    };
    // An elevation of 90 removes the piece's own horizontal speed, so in the second case only the
    // inherited part is left: half of 40 is 20, and carried twice it is 40 again.
    const Case cases[] = {
        {"flat launch from the ground lands at once and fades in place",
         [](Debr& r) { r.elevationMin = r.elevationMax = 0; }, 0, 0,
         [](DebrisTest& t, Debris* p) {
             // Landing takes two steps to show: the first sets the land time to the current clock
             // while the piece still counts as flying, and the second finds that time passed.
             t.Step();
             EXPECT_EQ(p->landTime, static_cast<float>(t.state.timer.clock));
             EXPECT_EQ(p->state, Debris::kDebrisStateFlying);
             t.Step();
             EXPECT_EQ(p->state, Debris::kDebrisStateLanded);
         }},
        {"half the source velocity inherited, carried twice",
         [](Debr& r) { r.elevationMin = r.elevationMax = 90, r.inheritVelocity = 1, r.inheritPercent = 50; }, 10, 40,
         [](DebrisTest&, Debris* p) { EXPECT_NEAR(p->velocityY, 40.0, 1e-3); }},
        {"spin slows to a stop in the air and never reverses",
         [](Debr& r) { r.spins = 1, r.spinRateMin = r.spinRateMax = 90, r.spinAcceleration = -180, r.speedMin = r.speedMax = 1000, r.elevationMin = r.elevationMax = 90; },
         100, 0,
         [](DebrisTest& t, Debris* p) {
             // 90 degrees per second, slowed by 180 per second squared, reaches zero after 0.5 s,
             // which is step 50. The rate is still positive at step 49, zero at step 51, and must
             // stay zero afterwards. The launch straight up at 1000 keeps the piece in the air
             // throughout.
             t.Step(49);
             EXPECT_GT(p->spinRate, 0.0f);
             t.Step(2);
             EXPECT_EQ(p->spinRate, 0.0f);
             t.Step(50);
             EXPECT_EQ(p->spinRate, 0.0f);
         }},
        {"a delayed piece waits where it starts",
         [](Debr& r) { r.delayMin = r.delayMax = 0.5f; }, 10, 0,
         [](DebrisTest& t, Debris* p) {
             // The land time of a delayed piece starts out as the full lifetime of 10 s, although
             // a flight from this height would take only about 1.09 s. The delay of 0.5 s is 50
             // steps: nothing has moved after 45, and the piece has moved after 55.
             EXPECT_NEAR(p->landTime - p->startTime, 10.0, 1e-3);
             t.Step(45);
             EXPECT_EQ(p->positionY, 0.0f);
             EXPECT_EQ(p->pieceHeight, 10.0f);
             t.Step(10);
             EXPECT_GT(p->positionY, 0.0f);
         }},
        {"no fade time: gone after landing, without its landing clusters",
         [](Debr& r) { r.elevationMin = r.elevationMax = 0, r.fadeTime = 0, r.primaryParticleUsed = 1, r.primaryParticleID = 1000, r.primaryParticleCount = 4; }, 0, 0,
         [](DebrisTest& t, Debris* p) {
             // With a fade time of zero the piece ends as it lands, so the four particles of its
             // landing cluster are never released.
             t.Step(3);
             EXPECT_FALSE(p->objectActive);
             EXPECT_TRUE(t.LiveParticles().empty());
         }},
    };
    AddParticle(1000, ParticleKind());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Debris* piece = Piece(Fixed(c.change), c.height, 0, c.velocityY);
        ASSERT_NE(piece, nullptr);
        c.check(*this, piece);
        // The cases share the pools, so each is brought to its end and cleared before the next.
        // Leftover particles would spoil the last case, which expects none.
        debrisPool->LandAllDebris();
        Step(200);
        ClearPools();
    }
}

TEST_F(DebrisTest, TheTrailReleasesAboutOneParticleEveryFortyStepsWhileFlying)
{
    ParticlePropertiesResource longLived = ParticleKind();
    // Particles that live for 100 s cannot expire during the test, so the number alive equals the
    // number released.
    longLived.lifetimeMin = longLived.lifetimeMax = 100;
    AddParticle(1000, longLived);
    Debris* piece = Piece(Fixed([](Debr& r) {
                              r.flightParticleUsed = 1, r.flightParticleID = 1000, r.flightParticleRate = 2.5f;
                              r.speedMin = r.speedMax = 400, r.elevationMin = r.elevationMax = 90, r.gravity = 100;
                          }),
                          10);
    ASSERT_NE(piece, nullptr);
    // The accumulator is a 32-bit float: forty steps of 0.025 sum to just
    // under 1, so each release comes on the 40th or 41st step after the last.
    size_t released = 0;
    int lastRelease = 0;
    // 2.5 particles per second at 0.01 s a step add 0.025 per step. Launched straight up at 400
    // under gravity 100, the piece flies for about 8 s, so all 200 steps fall within the flight.
    for (int step = 1; step <= 200; step++)
    {
        Step();
        const size_t now = LiveParticles().size();
        ASSERT_LE(now, released + 1) << step;
        if (now > released)
        {
            EXPECT_GE(step - lastRelease, 40) << step;
            EXPECT_LE(step - lastRelease, 41) << step;
            lastRelease = step;
        }
        released = now;
    }
    // Releases every 41 steps come at 41, 82, 123 and 164; the fifth would fall on 205, after the
    // loop has ended.
    EXPECT_EQ(released, 4u);
    // The landing is forced by moving the land time to now. The end is set 5 s ahead so that the
    // piece is still there, landed, during the next 100 steps, in which a trail still running
    // would release at least two more.
    piece->landTime = static_cast<float>(state.timer.clock);
    piece->endTime = piece->landTime + 5;
    Step(100);
    EXPECT_EQ(piece->state, Debris::kDebrisStateLanded);
    EXPECT_EQ(LiveParticles().size(), released);  // none after landing
}

TEST_F(DebrisTest, RandomSpinDirectionTurnsRateAndAccelerationTogether)
{
    const Debr record = Fixed([](Debr& r) {
        r.spinRateMin = r.spinRateMax = 40, r.spinAcceleration = -10, r.randomSpinDirection = 1;
    });
    int negative = 0;
    for (int i = 0; i < 200; i++)
    {
        DebrisProperties p;
        // The properties are drawn directly, without starting a piece, so 200 draws need no room
        // in the pool.
        DebrisList::SetDebrisProperties(state.random, &p, &record, nullptr);
        EXPECT_NEAR(std::fabs(p.spinRate), 40 * kDegree, 1e-9);
        // The sign is turned for both values at once: 40 goes with -10 and -40 with 10. The
        // acceleration therefore opposes the spin in either direction, and turning only one of
        // them would make half the pieces spin faster.
        EXPECT_NEAR(p.spinAcceleration, p.spinRate > 0 ? -10 * kDegree : 10 * kDegree, 1e-9);
        negative += p.spinRate < 0;
    }
    // An even choice gives about 100 negatives in 200 draws with a standard deviation of about 7,
    // so the limits lie more than four deviations away.
    EXPECT_GT(negative, 70);
    EXPECT_LT(negative, 130);
}

TEST_F(DebrisTest, SourceColourTintsOnlyWithASourceImage)
{
    const uint32_t index = AddDebris(1000, Fixed([](Debr& r) { r.useSourceColor = 1; }));
    SpriteImage* source = state.sprites->GetSpriteFromResourceID(kGlowSheet);
    ASSERT_NE(source, nullptr);
    Debris* white = nullptr;
    Debris* tinted = nullptr;
    ASSERT_TRUE(debrisPool->StartDebris(index, nullptr, 0, 0, 0, 10, 0, 0, &white));
    ASSERT_TRUE(debrisPool->StartDebris(index, source, 0, 0, 0, 10, 0, 0, &tinted));
    // Without a source image the colour stays white, with each channel at 1, even though the
    // record asks for the source's colour.
    EXPECT_EQ(white->colorRed + white->colorGreen + white->colorBlue, 3.0f);
    const SpriteSheet::PopularColor* top = source->PopularColors();
    ASSERT_NE(top, nullptr);
    bool popular = false;
    // Any of the popular colours is accepted, but all three channels must come from the same
    // entry. Exact comparison relies on the piece's colour being the byte divided by 255 in single
    // precision as well.
    for (int i = 0; i < source->PopularColorCount(); i++)
        popular |= tinted->colorRed == top[i].red / 255.0f && tinted->colorGreen == top[i].green / 255.0f &&
                   tinted->colorBlue == top[i].blue / 255.0f;
    EXPECT_TRUE(popular);
}

} // namespace

namespace {

TEST_F(DebrisTest, ANewGameModeLandsEveryFlyingPieceAtOnce)
{
    const uint32_t index = AddDebris(1000, Fixed([](Debr& r) { r.fadeTime = 0.5f; }));
    const uint32_t delayed = AddDebris(1001, Fixed([](Debr& r) { r.delayMin = r.delayMax = 1; }));
    Debris* flying = nullptr;
    Debris* waiting = nullptr;
    ASSERT_TRUE(debrisPool->StartDebris(index, nullptr, 0, 0, 0, 40, 0, 0, &flying));
    ASSERT_TRUE(debrisPool->StartDebris(delayed, nullptr, 0, 0, 0, 40, 0, 0, &waiting));
    // After 0.1 s the first piece is still in the air, as its flight from height 40 would take
    // about 1.3 s, and the second is still within its delay of 1 s.
    Step(10);
    const float now = static_cast<float>(state.timer.clock);
    debrisPool->LandAllDebris();
    EXPECT_EQ(flying->landTime, now);
    // Times are held in single precision: the rounded land time may lie a
    // hair after the clock, and the landing then shows on the next step.
    Step();
    EXPECT_EQ(flying->state, Debris::kDebrisStateLanded);
    // Landing early moves the end along with it: the fade of 0.5 s counts from the new land time,
    // not from the one planned at the start.
    EXPECT_FLOAT_EQ(flying->endTime, now + 0.5f);
    // The delayed piece ends about when it would have appeared (its end
    // is its new land time plus its fade time of 1 s).
    EXPECT_TRUE(waiting->objectActive);
    // With the step above this makes 1.11 s since the forced landing, just past the delayed
    // piece's fade time of 1 s.
    Step(110);
    EXPECT_FALSE(waiting->objectActive);
    EXPECT_TRUE(LivePieces().empty());
}

} // namespace
