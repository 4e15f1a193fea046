// The status checks several families share (family_checks): one rule read
// from each way a family's record keeps the fields it looks at, a `has...`
// word, a `...Flag` word beside the index, or one struct with its flag
// named `flag`, `used` or `enabled`.
#include <gtest/gtest.h>

#include <cstdint>

#include "AirBarrierPropertiesResource.h"
#include "BossPropertiesResource.h"
#include "CarrierPropertiesResource.h"
#include "EnemyAircraftRecord.h"
#include "FamilyStatusChecks.h"
#include "GroundBossPropertiesResource.h"
#include "GroundUnitPropertiesResource.h"
#include "SnakeBossRecord.h"
#include "TurretPropertiesResource.h"

namespace {

using properties_references::kNone;

// What a check answers for a record whose reference is used with a found
// index, used but missing, and found but not used. `set(record, flag, index)`
// writes the reference's words.
template <typename Record, typename Check, typename Set>
void ExpectUsedAndResolved(Check check, Set set)
{
    Record record{};
    set(record, 1, 3);
    EXPECT_TRUE(check(record, 0));
    set(record, 1, kNone);
    EXPECT_FALSE(check(record, 0));
    set(record, 0, 3);
    EXPECT_FALSE(check(record, 0));
    set(record, 2, 3);
    EXPECT_FALSE(check(record, 0)) << "only a flag of 1 counts";
}

TEST(FamilyStatusChecksTest, ImpactExplosionReadsEachWayAFamilyKeepsIt)
{
    const auto check = family_checks::impactExplosion;
    ExpectUsedAndResolved<EnemyAircraftPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.hasImpactExplosion = flag;
        r.impactExplosionIndex = index;
    });
    ExpectUsedAndResolved<GroundUnitPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.impactExplosionFlag = flag;
        r.impactExplosionIndex = index;
    });
    ExpectUsedAndResolved<BossPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.impactExplosionFlag = flag;
        r.impactExplosionIndex = index;
    });
    ExpectUsedAndResolved<AirBarrierPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.impactExplosion.flag = flag;
        r.impactExplosion.index = index;
    });
    ExpectUsedAndResolved<GroundBossPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.impactExplosion.used = flag;
        r.impactExplosion.index = index;
    });
    ExpectUsedAndResolved<SnakeBossPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.impactExplosion.used = flag;
        r.impactExplosion.index = index;
    });
    ExpectUsedAndResolved<CarrierPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.impactExplosion.enabled = flag;
        r.impactExplosion.index = index;
    });
}

TEST(FamilyStatusChecksTest, DeathExplosionReadsEachWayAFamilyKeepsIt)
{
    const auto check = family_checks::deathExplosion;
    ExpectUsedAndResolved<EnemyAircraftPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.hasDeathExplosion = flag;
        r.deathExplosionIndex = index;
    });
    ExpectUsedAndResolved<TurretPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.deathExplosionFlag = flag;
        r.deathExplosionIndex = index;
    });
    ExpectUsedAndResolved<GroundUnitPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.deathExplosionFlag = flag;
        r.deathExplosionIndex = index;
    });
    ExpectUsedAndResolved<AirBarrierPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.deathExplosion.flag = flag;
        r.deathExplosion.index = index;
    });
    ExpectUsedAndResolved<CarrierPropertiesResource>(check, [](auto& r, uint32_t flag, uint32_t index) {
        r.deathExplosion.enabled = flag;
        r.deathExplosion.index = index;
    });
}

TEST(FamilyStatusChecksTest, TheImpactCheckLooksAtNoDeathExplosion)
{
    // A record whose death explosion alone is set passes the death check only.
    GroundUnitPropertiesResource unit{};
    unit.deathExplosionFlag = 1;
    unit.deathExplosionIndex = 2;
    unit.impactExplosionIndex = kNone;
    EXPECT_FALSE(family_checks::impactExplosion(unit, 0));
    EXPECT_TRUE(family_checks::deathExplosion(unit, 0));
    CarrierPropertiesResource carrier{};
    carrier.impactExplosion = {1, 7, 4};
    carrier.deathExplosion = {0, 8, kNone};
    EXPECT_TRUE(family_checks::impactExplosion(carrier, 0));
    EXPECT_FALSE(family_checks::deathExplosion(carrier, 0));
}

// A destruction score from the start or per level, under each family's names.
template <typename Record, typename Set>
void ExpectScores(Set set)
{
    Record record{};
    EXPECT_FALSE(family_checks::destructionScore(record, 0));
    set(record, 250, 0);
    EXPECT_TRUE(family_checks::destructionScore(record, 0));
    set(record, 0, 10);
    EXPECT_TRUE(family_checks::destructionScore(record, 0));
    set(record, 0, 0);
    EXPECT_FALSE(family_checks::destructionScore(record, 0));
}

TEST(FamilyStatusChecksTest, DestructionScoreReadsEachFamilysNames)
{
    ExpectScores<GroundUnitPropertiesResource>([](auto& r, uint32_t score, uint32_t perLevel) {
        r.destructionScore = score;
        r.destructionScorePerLevel = perLevel;
    });
    ExpectScores<AirBarrierPropertiesResource>([](auto& r, uint32_t score, uint32_t perLevel) {
        r.score = score;
        r.scorePerLevel = perLevel;
    });
    ExpectScores<BossPropertiesResource>([](auto& r, uint32_t score, uint32_t perLevel) {
        r.baseScore = score;
        r.scorePerLevel = perLevel;
    });
}

} // namespace
