/*
 * Turns a stored level record into the state a level is played from: randomly sized groups,
 * held-back enemies, bosses, texts, music, weather and billboards. Initialize binds the managers
 * first; ReloadLevelProperties then copies the record into the object and derives the rest from
 * that copy. Inside it the order matters, since DrawGroups reads the limits and the early-trigger
 * fraction set just before. During play the remaining methods work on that state, releasing
 * held-back enemies one at a time and comparing live counts with the stored thresholds.
 */
#include "GameLevel.h"

#include <cctype>
#include <cstring>
#include <iterator>

#include "EnemyAircraftList.h"
#include "EnemyHelicopterList.h"
#include "MusicTrackManager.h"
#include "RandomNumber.h"
#include "SpriteManager.h"

namespace {

constexpr uint32_t kNone = GameLevel::kNone;

// Packs the used slots to the front of the list, so a position in the list is not the record's
// slot number: with slots 0 and 3 in use, they become groups 0 and 1. A slot without an index or
// with a maximum of 0 is skipped and uses up no random number.
template <uint32_t N>
void BuildGroups(RandomGenerator& random, GameLevel::GroupList<N>& list, const uint32_t* ids, const uint32_t* indexes,
                 const uint32_t* minimums, const uint32_t* maximums)
{
    list = GameLevel::GroupList<N>{};
    for (uint32_t slot = 0; slot < N; ++slot)
    {
        if (indexes[slot] == kNone || maximums[slot] == 0)
            continue;
        GameLevel::Group& group = list.groups[list.number++];
        group.resourceID = ids[slot];
        group.resourceIndex = indexes[slot];
        group.minimum = minimums[slot];
        group.maximum = maximums[slot];
        group.drawnCount = GameLevel::DrawGroupCount(random, minimums[slot], maximums[slot]);
        // The total is the sum of the drawn counts, not of the maximums, and HoldBack leaves it
        // unchanged.
        list.total += group.drawnCount;
    }
}

// The groups keep their share of the at-once limit; the rest is held back.
template <uint32_t N>
void HoldBack(GameLevel::GroupList<N>& list, GameLevel::HeldBack<N>& held, uint32_t maximumAtOnce)
{
    held = GameLevel::HeldBack<N>{};
    // A maximum of 0 is no limit: holding back against it would keep every
    // enemy of the level back for good, and the level could never end.
    if (maximumAtOnce != 0 && list.total > maximumAtOnce && list.total != 0)
    {
        held.active = 1;
        for (uint32_t slot = 0; slot < list.number; ++slot)
        {
            GameLevel::Group& group = list.groups[slot];
            if (group.drawnCount == 0)
                continue;
            // Each group is cut by the same ratio and rounded down, so the groups together never
            // exceed the limit but may fall short of it. With a limit of 10 and groups of 13 and
            // 7, the ratio 0.5 keeps 6 and 3 and holds back 7 and 4.
            const double share = static_cast<double>(maximumAtOnce) / static_cast<double>(list.total);
            const uint32_t kept = static_cast<uint32_t>(share * static_cast<double>(group.drawnCount));
            held.resourceID[slot] = group.resourceID;
            held.resourceIndex[slot] = group.resourceIndex;
            held.count[slot] = group.drawnCount - kept;
            group.drawnCount = kept;
            held.numberGroups++;
        }
    }
    else
    {
        // Nothing is held back here, so the slots are marked as naming no resource.
        for (uint32_t slot = 0; slot < N; ++slot)
        {
            held.resourceID[slot] = kNone;
            held.resourceIndex[slot] = kNone;
        }
    }
}

// Hands out held-back enemies in turn across the groups, one per call. Counts of 2, 0 and 1 with
// the cursor at slot 0 release from slot 0, slot 2 and slot 0 again; the fourth call finds
// nothing.
template <uint32_t N>
bool Release(GameLevel::HeldBack<N>& held, uint32_t* resourceIndex)
{
    if (held.active == 0)
        return false;
    for (uint32_t probe = 0; probe <= N; ++probe)
    {
        const uint32_t slot = held.cursor;
        // The cursor moves on before the count is tested, so the next call starts at the following
        // slot and no group is emptied ahead of the others.
        held.cursor = held.cursor + 1 >= N ? 0 : held.cursor + 1;
        if (held.count[slot] != 0)
        {
            held.count[slot]--;
            if (resourceIndex != nullptr)
                *resourceIndex = held.resourceIndex[slot];
            return true;
        }
    }
    // Reached only after a full round of empty slots. Later calls then return at once.
    held.active = 0;
    return false;
}

// Packs the bosses like the groups. A slot needs both a non-zero flag and a resource index, and
// `number` tells how many entries at the front are filled.
void BuildBosses(GameLevel::BossList& list, const uint32_t* present, const uint32_t* ids, const uint32_t* indexes)
{
    list = GameLevel::BossList{};
    for (uint32_t slot = 0; slot < GameLevel::kBossSlots; ++slot)
    {
        if (present[slot] == 0 || indexes[slot] == kNone)
            continue;
        list.bosses[list.number].resourceID = ids[slot];
        list.bosses[list.number].resourceIndex = indexes[slot];
        list.number++;
    }
}

// A movie is present when its name has a character other than white space.
bool CopyMovieName(char (&destination)[64], const char (&source)[64])
{
    std::memcpy(destination, source, sizeof destination);
    destination[sizeof destination - 1] = '\0';
    for (const char* c = destination; *c != '\0'; ++c)
        if (!std::isspace(static_cast<unsigned char>(*c)))
            return true;
    return false;
}

// The last byte copied is replaced by the terminator, so a source that fills its field loses its
// final character. `sourceSize` must be at least 1, or the index of that byte would wrap. Bytes
// beyond a shorter source are left as they were.
template <size_t N>
void CopyText(char (&destination)[N], const char* source, size_t sourceSize)
{
    const size_t length = sourceSize < N ? sourceSize : N;
    std::memcpy(destination, source, length);
    destination[length - 1] = '\0';
}

void CopyAnnouncement(GameLevel::Announcement& announcement, uint32_t flag, const char (&text)[64])
{
    // Only a flag of exactly 1 turns the announcement on. The text is copied either way.
    announcement.on = flag == 1 ? 1 : 0;
    std::memcpy(announcement.text, text, 63);
    announcement.text[63] = '\0';
}

template <size_t N>
double TableValue(const double (&table)[N], uint32_t index)
{
    // An index past the table takes the last entry, so the stored value needs no check of its own
    // before it is used.
    return table[index < N ? index : N - 1];
}

int32_t BuildBillboard(BillboardTableEntry& entry, const GameLevelPropertiesResource& record, uint32_t slot,
                       const SpriteManager* sprites)
{
    entry = BillboardTableEntry{};
    // An inactive slot keeps the cleared entry, so nothing of an earlier level shows through.
    if (record.billboardActive[slot] != 1)
        return 0;
    const uint32_t imageIndex = record.billboardImageIndex[slot];
    entry.image = (sprites != nullptr && imageIndex != kNone) ? sprites->GetSpriteImage(imageIndex) : nullptr;
    entry.soundID = record.billboardSoundIndex[slot];
    // Either an image or a sound is enough. Without a sprite manager a billboard can still be
    // present through its sound alone.
    entry.present = (entry.image != nullptr || entry.soundID != kNone) ? 1 : 0;
    entry.minimumTime = record.billboardMinimumTime[slot];
    entry.scale = record.billboardScale[slot];
    return entry.present;
}

} // namespace

uint32_t GameLevel::DrawGroupCount(RandomGenerator& random, uint32_t minimum, uint32_t maximum)
{
    const int16_t range = static_cast<int16_t>(maximum - minimum + 1);
    // Drawn before the range is tested, so each call takes exactly one number and an unusable
    // range does not shift the draws of later groups.
    const double u = random.Unit();
    // A maximum below the minimum ends here: 5 and 3 give a range of -1, and the minimum 5 is
    // returned.
    if (range <= 0)
        return minimum;
    const int32_t scaled = static_cast<int32_t>(static_cast<double>(range) * u);
    // The remainder keeps the result in range even for a random value of 1.0, where 4 % 4 falls
    // back to the minimum.
    return minimum + static_cast<uint32_t>(scaled % range);
}

void GameLevel::DrawGroups()
{
    const GameLevelPropertiesResource& r = record;
    RandomGenerator& g = random.Draws();
    // All lists draw from the same generator one after another, so moving a call changes the
    // numbers every later list receives.
    BuildGroups(g, enemyAircraft, r.enemyAircraftID, r.enemyAircraftIndex, r.enemyAircraftMinimum,
                r.enemyAircraftMaximum);
    BuildGroups(g, enemyHelicopters, r.enemyHelicopterID, r.enemyHelicopterIndex, r.enemyHelicopterMinimum,
                r.enemyHelicopterMaximum);
    HoldBack(enemyAircraft, heldBackAircraft, maximumEnemyAircraftAtOnce);
    HoldBack(enemyHelicopters, heldBackHelicopters, maximumEnemyHelicoptersAtOnce);

    BuildGroups(g, goodies, r.goodyID, r.goodyIndex, r.goodyMinimum, r.goodyMaximum);
    BuildGroups(g, teleporters, r.teleporterID, r.teleporterIndex, r.teleporterMinimum, r.teleporterMaximum);
    BuildGroups(g, clouds, r.cloudID, r.cloudIndex, r.cloudMinimum, r.cloudMaximum);

    BuildGroups(g, waves, r.reinforcementAircraftID, r.reinforcementAircraftIndex, r.reinforcementAircraftMinimum,
                r.reinforcementAircraftMaximum);
    // Waves need both something to send and a wave count; either one at zero turns them off.
    hasWaves = waves.total != 0 && r.reinforcementWaves != 0 ? 1 : 0;
    // Uses the full drawn totals, held-back enemies included, because HoldBack lowers the groups'
    // counts but not the totals.
    const double enemyTotal = static_cast<double>(enemyAircraft.total + enemyHelicopters.total);
    const double early = earlyTriggerFraction * enemyTotal;
    // Converting a double outside the 32-bit range is undefined, so such values become 0. A
    // fraction of 0.25 with 20 enemies gives 5.
    earlyTriggerCount = early > 0.0 && early < 4294967295.0 ? static_cast<uint32_t>(early) : 0;

    BuildGroups(g, waveGoodies, r.reinforcementGoodyID, r.reinforcementGoodyIndex, r.reinforcementGoodyMinimum,
                r.reinforcementGoodyMaximum);
    hasWaveGoodies = waveGoodies.total != 0 ? 1 : 0;
    BuildGroups(g, finalWave, r.waveAircraftID, r.waveAircraftIndex, r.waveAircraftMinimum, r.waveAircraftMaximum);
    hasFinalWave = finalWave.total != 0 ? 1 : 0;

    BuildGroups(g, secondaryAircraft, r.secondaryAircraftID, r.secondaryAircraftIndex, r.secondaryAircraftMinimum,
                r.secondaryAircraftMaximum);
    summonPercentage = r.secondaryAircraftPercent;
    // Worked out like the early trigger, but from a percentage: 25 percent of 20 enemies gives a
    // threshold of 5, which GetSummonSecondaryAircraft compares with the live count.
    const double summon = summonPercentage / 100.0 * enemyTotal;
    summonThreshold = summon > 0.0 && summon < 4294967295.0 ? static_cast<uint32_t>(summon) : 0;
}

bool GameLevel::Initialize()
{
    spriteManager = SpriteManager::spriteManager;
    musicTrackManager = MusicTrackManager::musicTrackManager;
    // Both managers are required. On failure `initialized` keeps its earlier value.
    if (spriteManager == nullptr || musicTrackManager == nullptr)
        return false;
    initialized = 1;
    return true;
}

bool GameLevel::InitializeGameLevel(const GameLevelPropertiesResource* source)
{
    ReloadLevelProperties(source);
    return true;
}

bool GameLevel::ReloadLevelProperties(const GameLevelPropertiesResource* source)
{
    // A null source leaves the current level state untouched.
    if (source == nullptr)
        return false;
    // The object's own record may be passed to derive everything again. The copy is then skipped,
    // as memcpy must not be given overlapping memory.
    if (source != &record)
        std::memcpy(&record, source, sizeof record);
    const GameLevelPropertiesResource& r = record;

    // A level's limit above 1 becomes its pool's; 0 or 1 leaves the limit an
    // earlier level (or the pool's start) set. A level read by the level
    // manager always has one of at least 5.
    maximumEnemyAircraftAtOnce = r.maximumEnemyAircraft;
    // The pool is optional; without one the limit still shapes the groups through HoldBack.
    if (enemyAircraftPool != nullptr)
        enemyAircraftPool->RaiseActiveLimit(r.maximumEnemyAircraft);
    maximumEnemyHelicoptersAtOnce = r.maximumEnemyHelicopters;
    if (enemyHelicopterPool != nullptr)
        enemyHelicopterPool->RaiseActiveLimit(r.maximumEnemyHelicopters);

    completionRule = r.completionCondition;
    destructionRule = r.destructionTargets;
    numberComponents = r.componentCount;
    componentsRequired = r.requiredComponents;

    BuildBosses(rogues, r.rogueActive, r.rogueID, r.rogueIndex);
    BuildBosses(airBosses, r.bossActive, r.bossID, r.bossIndex);
    BuildBosses(groundBosses, r.groundBossActive, r.groundBossID, r.groundBossIndex);
    BuildBosses(snakeBosses, r.snakeBossActive, r.snakeBossID, r.snakeBossIndex);
    rogueEscapes = r.rogueOption != 0 ? 1 : 0;

    carrierPresent = r.carrierActive == 1 ? 1 : 0;
    carrierID = r.carrierID;
    carrierIndex = r.carrierIndex;
    timeBonusOn = r.timeBonusActive == 1 ? 1 : 0;
    levelTimeLimit = static_cast<double>(r.timeLimit);
    timeBonusFactor = static_cast<double>(r.timeBonusFactor);
    minimumDestructionFraction = static_cast<double>(r.destructionPercent) * 0.01;
    // Clearing these makes the first useful call of GetMinimumDestructionCompleted take a new
    // starting count for this level.
    destructionInitialCount = destructionThreshold = destructionRemaining = 0;
    destructionCountTaken = 0;

    numberWaves = r.reinforcementWaves;
    minimumWaveInterval = r.reinforcementMinimumInterval;
    maximumWaveInterval = r.reinforcementMaximumInterval;
    wavesRequired = r.requiredReinforcementWaves;
    earlyTriggerOn = r.earlyReinforcementActive == 1 ? 1 : 0;
    earlyTriggerFraction = static_cast<double>(r.earlyReinforcementPercent) * 0.01;
    // Has to follow the at-once limits, the wave count and the early-trigger fraction, since it
    // reads all of them.
    DrawGroups();

    hasIntroMovie = CopyMovieName(introMovieName, r.introMovie) ? 1 : 0;
    hasEndMovie = CopyMovieName(endMovieName, r.exitMovie) ? 1 : 0;
    // The size passed is that of the record's field, and CopyText cuts the text to whichever of
    // the two buffers is smaller.
    CopyText(briefingText, r.briefingText, sizeof r.briefingText);
    CopyText(shortBriefingText, r.objectiveText, sizeof r.objectiveText);

    usesMusicTracks = 0;
    numberMusicTracks = 0;
    for (uint32_t slot = 0; slot < kMusicTracks; ++slot)
    {
        uint32_t index = kNone;
        // Tracks the music manager does not know are left out and the rest move up. ID and index
        // share a position, and entries from numberMusicTracks onward may be left over from an
        // earlier level.
        if (r.musicTrackID[slot] == kNone || musicTrackManager == nullptr ||
            !musicTrackManager->GetResourceIndex(r.musicTrackID[slot], &index))
            continue;
        musicTrackID[numberMusicTracks] = r.musicTrackID[slot];
        musicTrackIndex[numberMusicTracks] = index;
        numberMusicTracks++;
        usesMusicTracks = 1;
    }

    // Null means that the record copied above is used.
    ReloadBillboards(nullptr);

    // The record stores table positions, not values: an intensity level of 4 means 0.5. Through
    // TableValue, a position past the end gives the last entry, which is 30 for the animation rate
    // but 0 for the intensity time.
    static constexpr double kIntensity[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    static constexpr double kVariation[] = {0, 0.1, 0.3, 0.5, 0.75, 1.0};
    static constexpr double kIntensityTime[] = {0, 4, 8, 12, 16, 20, 24, 30, 0};
    static constexpr double kImageScaling[] = {0.5, 0.75, 1, 1.5, 2, 3, 4};
    static constexpr double kAnimationRate[] = {0, 4, 8, 12, 16, 20, 24, 30};
    weatherOn = r.weatherActive == 1 ? 1 : 0;
    secondWeatherOn = r.weatherOption == 1 ? 1 : 0;
    weatherFirstImageID = kNone;
    weatherImageCount = r.weatherType == 0 ? 7 : 8;
    weatherIntensity = TableValue(kIntensity, r.weatherIntensityLevel);
    weatherIntensityVariation = TableValue(kVariation, r.weatherIntensityVariation);
    weatherIntensityTime = TableValue(kIntensityTime, r.weatherIntensityTime);
    weatherImageScaling = TableValue(kImageScaling, r.weatherImageScaling);
    weatherAnimationRate = TableValue(kAnimationRate, r.weatherAnimationRate);

    briefingAudioOn = r.briefingAudioActive == 1 ? 1 : 0;
    briefingAudioID = r.briefingAudioID;
    briefingAudioIndex = r.briefingAudioIndex;
    // Depends on the index alone, so it can be set while briefingAudioOn is 0.
    hasBriefingAudio = briefingAudioIndex != kNone ? 1 : 0;
    warpOutAudioOn = r.warpOutAudioActive == 1 ? 1 : 0;
    warpOutAudioID = r.warpOutAudioID;
    warpOutAudioIndex = r.warpOutAudioIndex;
    warpSpawnAudioOn = r.warpSpawnAudioActive == 1 ? 1 : 0;
    warpSpawnAudioID = r.warpSpawnAudioID;
    warpSpawnAudioIndex = r.warpSpawnAudioIndex;

    BuildBosses(secondGroundBosses, r.extraGroundBossActive, r.extraGroundBossID, r.extraGroundBossIndex);
    CopyAnnouncement(groundBossAnnouncement, r.groundBossMessageActive, r.groundBossMessage);
    CopyAnnouncement(rogueAnnouncement, r.rogueMessageActive, r.rogueMessage);
    CopyAnnouncement(snakeBossAnnouncement, r.snakeBossMessageActive, r.snakeBossMessage);
    CopyAnnouncement(airBossAnnouncement, r.bossMessageActive, r.bossMessage);
    CopyAnnouncement(secondGroundBossAnnouncement, r.extraGroundBossMessageActive, r.extraGroundBossMessage);
    return true;
}

bool GameLevel::ReloadBillboards(const GameLevelPropertiesResource* source)
{
    // Given another record, this replaces the whole stored copy but rebuilds only the billboards.
    // Everything else keeps the values derived from the earlier record until ReloadLevelProperties
    // runs.
    if (source != nullptr && source != &record)
        std::memcpy(&record, source, sizeof record);
    // Starting from empty tables also clears anyEvent and anyTutorial, which the loops below only
    // ever set.
    billboards = BillboardTables{};
    for (uint32_t entry = 0; entry < kEventBillboards; ++entry)
        if (BuildBillboard(billboards.events[entry], record, entry, spriteManager) != 0)
            billboards.anyEvent = 1;
    // Tutorial billboards share the record's arrays with the event ones and begin at
    // kFirstTutorialBillboard, hence the shifted slot.
    for (uint32_t entry = 0; entry < kTutorialBillboards; ++entry)
        if (BuildBillboard(billboards.tutorials[entry], record, GameLevelLayout::kFirstTutorialBillboard + entry,
                           spriteManager) != 0)
            billboards.anyTutorial = 1;
    return true;
}

bool GameLevel::GetNextExtraEnemyAircraft(uint32_t* resourceIndex)
{
    // False means that no aircraft is waiting, either because the limit held none back or because
    // all have been released. A null `resourceIndex` still uses one up.
    return Release(heldBackAircraft, resourceIndex);
}

bool GameLevel::GetNextExtraEnemyHelicopter(uint32_t* resourceIndex)
{
    return Release(heldBackHelicopters, resourceIndex);
}

bool GameLevel::GetMinimumDestructionCompleted(uint32_t liveAircraft, uint32_t liveHelicopters,
                                               uint32_t liveGroundTargets)
{
    // Rule 2 counts aircraft and helicopters, rule 3 ground targets, and any other value counts
    // all three.
    uint32_t counted = 0;
    if (destructionRule == 2)
        counted = liveAircraft + liveHelicopters;
    else if (destructionRule == 3)
        counted = liveGroundTargets;
    else
        counted = liveAircraft + liveHelicopters + liveGroundTargets;
    // The starting count is taken once, on the first call that sees a target. Until then the
    // answer is false, so a level whose targets have not appeared yet does not pass as finished.
    if (destructionCountTaken == 0)
    {
        if (counted == 0)
            return false;
        destructionInitialCount = counted;
        // The threshold is the number allowed to remain, rounded down: at 50 percent, 25 targets
        // give 12.5 and so 12, which means 13 must go. Targets that arrive later raise the
        // remaining count but not the threshold.
        const double threshold = (1.0 - minimumDestructionFraction) * static_cast<double>(counted);
        destructionThreshold = threshold > 0.0 ? static_cast<uint32_t>(threshold) : 0;
        destructionCountTaken = 1;
    }
    destructionRemaining = counted;
    return destructionRemaining <= destructionThreshold;
}

bool GameLevel::GetSummonSecondaryAircraft(uint32_t liveAircraft, uint32_t liveHelicopters) const
{
    // A threshold of 0 is met only when no aircraft or helicopter is alive.
    return summonThreshold >= liveAircraft + liveHelicopters;
}

bool GameLevel::AircraftBelowAtOnceLimit(uint32_t live) const
{
    // Zero means no limit, the same reading HoldBack gives it.
    return maximumEnemyAircraftAtOnce == 0 || live < maximumEnemyAircraftAtOnce;
}
