// The editing members every record manager has, over all of them at once:
// the duplicate test, renumbering through a translator, the level resource
// list, the default record against its own validation, and a record taken
// over with InitializeFromResource against the same record read from a file
// of either byte order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AirBarrierManager.h"
#include "BossManager.h"
#include "CarrierManager.h"
#include "CloudManager.h"
#include "ContainerBuilder.h"
#include "DebrisManager.h"
#include "EmitterManager.h"
#include "EnemyAircraftManager.h"
#include "EnemyHelicopterManager.h"
#include "EnemyRogueManager.h"
#include "ExplosionManager.h"
#include "GoodyManager.h"
#include "GroundBossManager.h"
#include "GroundUnitManager.h"
#include "LogCapture.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceIDTranslator.h"
#include "MapBarrierManager.h"
#include "MapManager.h"
#include "OpenedContainer.h"
#include "ParticleManager.h"
#include "PlayerAircraftManager.h"
#include "ProjectileManager.h"
#include "ResourceListManager.h"
#include "SavedGlobals.h"
#include "ScenarioRecords.h"
#include "SnakeBossManager.h"
#include "TeleporterManager.h"
#include "TentacleManager.h"
#include "TurretManager.h"
#include "WeaponManager.h"
#include "WorldTables.h"

namespace {

// The word a default record holds in a reference that names nothing. The renumbering test
// translates it and the listing test replaces it, so both find references by this value.
constexpr uint32_t kNone = 99999999;
constexpr uint32_t kRenumbered = 4242;

// Every type a record may name.
const uint32_t kReferencedTypes[] = {
    FourCharCode("SPRT"), FourCharCode("SCAT"), FourCharCode("SEFF"), FourCharCode("PART"),
    FourCharCode("PROJ"), FourCharCode("EMIT"), FourCharCode("WEAP"), FourCharCode("EXPL"),
    FourCharCode("DEBR"), FourCharCode("TURR"), FourCharCode("TENT"), FourCharCode("EGND"),
    FourCharCode("EBAR"), FourCharCode("MBAR"), FourCharCode("GOOD"), FourCharCode("TELE"),
    FourCharCode("MOLN"), FourCharCode("SHIP"), FourCharCode("EAIR"), FourCharCode("EHEL"),
    FourCharCode("EROG"), FourCharCode("BOSS"), FourCharCode("EGBS"), FourCharCode("ESBS"),
    FourCharCode("CARR"), FourCharCode("LYRB"), FourCharCode("LYRT"), FourCharCode("LYRX"),
    FourCharCode("LYRG"), FourCharCode("LYRR"), FourCharCode("LYRW"), FourCharCode("LYRP"),
    FourCharCode("LYRO"), FourCharCode("LYRS"), FourCharCode("LYRM"),
};

// One manager as the table sees it.
struct ManagerCase
{
    // Used as the trace label on a failure and also compared as a key: "map", "particle", "debris"
    // and the names in the raisedByValidation chain select special handling, so renaming a case
    // changes what is checked.
    std::string name;
    // Points at a global manager, which the table does not own; copies of a case share the same
    // manager and its records.
    ResourceManager* manager;
    // Left unset by AllManagers and filled in by SetUp from the manager itself, because CopyOf and
    // the container builder need it.
    uint32_t type;
    // The ID range that SetUp and TearDown empty. In an emptied table the takeover test expects
    // firstID to be the ID handed out.
    uint32_t firstID, lastID;
    std::function<bool()> initialize;
    // Adds a default record; its table index.
    std::function<uint32_t(const MString&)> createDefault;
    // Applies the kind's rules to the held record in place and returns whether it reported a
    // change, not whether the record is good.
    std::function<bool(uint32_t)> validate;
    // The reader's upgrade step of an older record (none for the maps).
    std::function<bool(uint32_t)> upgrade;
    // True when an equal record is held, whose ID is then written through the pointer. The pointer
    // may be null if the ID is not wanted.
    std::function<bool(const MResource*, uint32_t*)> exists;
    // Rewrites the references inside the given resource through the current global translator;
    // with none installed the bytes stay as they are.
    std::function<void(MResource*)> translate;
    // Takes the level first and the resource ID second, and adds what that record names to the
    // current global resource list.
    std::function<void(uint32_t, uint32_t)> list;
    std::function<bool(MResourceFile*)> read;
    // The record's bytes as a file of `byteOrder` stores them.
    std::function<std::vector<uint8_t>(const uint8_t*, int)> store;
    // What the reader does to a record after converting it: resolve the
    // references of every record, then validate the one at `index`.
    std::function<void(uint32_t)> settle;
    // The words of the default record its validation raises, as the kind's
    // rules say (a default record is stored as made, and raised when read).
    std::vector<uint32_t> raisedByValidation;
};

// The managers are globals that outlive a single test, so from the second test on they are already
// initialized and Initialize is not called again.
template <typename Manager>
bool InitializeOnce(Manager& manager)
{
    return manager.IsInitialized() || manager.Initialize();
}

// A manager of the common shape: CreateNewDefault<Kind>, Validate<Kind>Properties,
// Update<Kind>Resource, Read<Kind>Resources and a static WriteRecord.
template <typename Manager, typename Record>
ManagerCase Family(const char* name, Manager& manager, uint32_t (Manager::*create)(const MString&),
                   bool (Manager::*validate)(uint32_t), bool (Manager::*upgrade)(uint32_t),
                   bool (Manager::*read)(MResourceFile*, ResourceManager::ProgressCallback),
                   void (*write)(const Record&, int, uint8_t*), uint32_t lastID)
{
    // The member pointers are bound to the manager in lambdas, which lets managers of unrelated
    // classes sit in one table. The type and raisedByValidation members are not set here: SetUp
    // fills the first, the end of AllManagers the second.
    ManagerCase c;
    c.name = name;
    c.manager = &manager;
    // The common start of the ranges; the end differs by kind and comes in as lastID.
    c.firstID = 1000;
    c.lastID = lastID;
    c.initialize = [&manager] { return InitializeOnce(manager); };
    c.createDefault = [&manager, create](const MString& d) { return (manager.*create)(d); };
    c.validate = [&manager, validate](uint32_t i) { return (manager.*validate)(i); };
    c.upgrade = [&manager, upgrade](uint32_t i) { return (manager.*upgrade)(i); };
    c.exists = [&manager](const MResource* r, uint32_t* id) { return manager.DoesResourceAlreadyExist(r, id); };
    c.translate = [&manager](MResource* r) { manager.TranslateResourceIDs(r); };
    // Not every manager must have AddResourceListInfo. The requires test drops the call at compile
    // time where it is absent, and such a case then simply lists nothing.
    c.list = [&](uint32_t level, uint32_t id) {
        if constexpr (requires { manager.AddResourceListInfo(level, id); })
            manager.AddResourceListInfo(level, id);
    };
    c.read = [&manager, read](MResourceFile* f) { return (manager.*read)(f, nullptr); };
    // Managers offer either UpdateExternalReferences or UpdateImageReferences, and the one present
    // is picked at compile time. References are resolved before the validation, in the reader's
    // order; swapping the two would make a taken-over record go through other steps than one read
    // from a file.
    c.settle = [&manager, validate](uint32_t index) {
        if constexpr (requires { manager.UpdateExternalReferences(); })
            manager.UpdateExternalReferences();
        else
            manager.UpdateImageReferences();
        (manager.*validate)(index);
    };
    // Copies the raw bytes into a real Record first, since a byte pointer promises neither the
    // type nor its alignment. The host pointer must offer at least sizeof(Record) bytes in the
    // host's order; the result has exactly that size.
    c.store = [write](const uint8_t* host, int order) {
        Record record;
        std::memcpy(&record, host, sizeof(record));
        std::vector<uint8_t> bytes(sizeof(Record));
        write(record, order, bytes.data());
        return bytes;
    };
    return c;
}

// Builds the table anew for each test. The entries are plain descriptions; the state lies in the
// global managers behind them, so a fresh table does not mean empty managers. A new manager of the
// common shape needs one more Family line, and an entry in the chain at the end if its validation
// alters a default record.
std::vector<ManagerCase> AllManagers()
{
    std::vector<ManagerCase> cases = {
        Family("particle", particleManager, &ParticleManager::CreateNewDefaultParticle,
               &ParticleManager::ValidateParticleProperties, &ParticleManager::UpdateParticleResource,
               &ParticleManager::ReadParticleResources, &ParticleManager::WriteRecord, 1300),
        Family("projectile", projectileManager, &ProjectileManager::CreateNewDefaultProjectile,
               &ProjectileManager::ValidateProjectileProperties, &ProjectileManager::UpdateProjectileResource,
               &ProjectileManager::ReadProjectileResources, &ProjectileManager::WriteRecord, 1500),
        Family("emitter", emitterManager, &EmitterManager::CreateNewDefaultEmitter,
               &EmitterManager::ValidateEmitterProperties, &EmitterManager::UpdateEmitterResource,
               &EmitterManager::ReadEmitterResources, &EmitterManager::WriteRecord, 1500),
        Family("explosion", explosionManager, &ExplosionManager::CreateNewDefaultExplosion,
               &ExplosionManager::ValidateExplosionProperties, &ExplosionManager::UpdateExplosionResource,
               &ExplosionManager::ReadExplosionResources, &ExplosionManager::WriteRecord, 1100),
        Family("debris", debrisManager, &DebrisManager::CreateNewDefaultDebris,
               &DebrisManager::ValidateDebrisProperties, &DebrisManager::UpdateDebrisResource,
               &DebrisManager::ReadDebrisResources, &DebrisManager::WriteRecord, 1100),
        Family("weapon", weaponManager, &WeaponManager::CreateNewDefaultWeapon,
               &WeaponManager::ValidateWeaponProperties, &WeaponManager::UpdateWeaponResource,
               &WeaponManager::ReadWeaponResources, &WeaponManager::WriteRecord, 1500),
        Family("enemy aircraft", enemyAircraftManager, &EnemyAircraftManager::CreateNewDefaultEnemyAircraft,
               &EnemyAircraftManager::ValidateEnemyAircraftProperties,
               &EnemyAircraftManager::UpdateEnemyAircraftResource,
               &EnemyAircraftManager::ReadEnemyAircraftResources, &EnemyAircraftManager::WriteRecord, 1250),
        Family("enemy helicopter", enemyHelicopterManager,
               &EnemyHelicopterManager::CreateNewDefaultEnemyHelicopter,
               &EnemyHelicopterManager::ValidateEnemyHelicopterProperties,
               &EnemyHelicopterManager::UpdateEnemyHelicopterResource,
               &EnemyHelicopterManager::ReadEnemyHelicopterResources, &EnemyHelicopterManager::WriteRecord, 1100),
        Family("enemy rogue", enemyRogueManager, &EnemyRogueManager::CreateNewDefaultEnemyRogue,
               &EnemyRogueManager::ValidateEnemyRogueProperties, &EnemyRogueManager::UpdateEnemyRogueResource,
               &EnemyRogueManager::ReadEnemyRogueResources, &EnemyRogueManager::WriteRecord, 1100),
        Family("turret", turretManager, &TurretManager::CreateNewDefaultTurret,
               &TurretManager::ValidateTurretProperties, &TurretManager::UpdateTurretResource,
               &TurretManager::ReadTurretResources, &TurretManager::WriteRecord, 1100),
        Family("tentacle", tentacleManager, &TentacleManager::CreateNewDefaultTentacle,
               &TentacleManager::ValidateTentacleProperties, &TentacleManager::UpdateTentacleResource,
               &TentacleManager::ReadTentacleResources, &TentacleManager::WriteRecord, 1100),
        Family("ground unit", groundUnitManager, &GroundUnitManager::CreateNewDefaultGroundUnit,
               &GroundUnitManager::ValidateGroundUnitProperties, &GroundUnitManager::UpdateGroundUnitResource,
               &GroundUnitManager::ReadGroundUnitResources, &GroundUnitManager::WriteRecord, 1100),
        Family("air barrier", airBarrierManager, &AirBarrierManager::CreateNewDefaultAirBarrier,
               &AirBarrierManager::ValidateAirBarrierProperties, &AirBarrierManager::UpdateAirBarrierResource,
               &AirBarrierManager::ReadAirBarrierResources, &AirBarrierManager::WriteRecord, 1100),
        Family("goody", goodyManager, &GoodyManager::CreateNewDefaultGoody,
               &GoodyManager::ValidateGoodyProperties, &GoodyManager::UpdateGoodyResource,
               &GoodyManager::ReadGoodyResources, &GoodyManager::WriteRecord, 1100),
        Family("teleporter", teleporterManager, &TeleporterManager::CreateNewDefaultTeleporter,
               &TeleporterManager::ValidateTeleporterProperties, &TeleporterManager::UpdateTeleporterResource,
               &TeleporterManager::ReadTeleporterResources, &TeleporterManager::WriteRecord, 1100),
        Family("cloud", cloudManager, &CloudManager::CreateNewDefaultCloud,
               &CloudManager::ValidateCloudProperties, &CloudManager::UpdateCloudResource,
               &CloudManager::ReadCloudResources, &CloudManager::WriteRecord, 1100),
        Family("map barrier", mapBarrierManager, &MapBarrierManager::CreateNewDefaultMapBarrier,
               &MapBarrierManager::ValidateMapBarrierProperties, &MapBarrierManager::UpdateMapBarrierResource,
               &MapBarrierManager::ReadMapBarrierResources, &MapBarrierManager::WriteRecord, 1100),
        Family("boss", bossManager, &BossManager::CreateNewDefaultBoss,
               &BossManager::ValidateBossProperties, &BossManager::UpdateBossResource,
               &BossManager::ReadBossResources, &BossManager::WriteRecord, 1100),
        Family("ground boss", groundBossManager, &GroundBossManager::CreateNewDefaultGroundBoss,
               &GroundBossManager::ValidateGroundBossProperties, &GroundBossManager::UpdateGroundBossResource,
               &GroundBossManager::ReadGroundBossResources, &GroundBossManager::WriteRecord, 1100),
        Family("snake boss", snakeBossManager, &SnakeBossManager::CreateNewDefaultSnakeBoss,
               &SnakeBossManager::ValidateSnakeBossProperties, &SnakeBossManager::UpdateSnakeBossResource,
               &SnakeBossManager::ReadSnakeBossResources, &SnakeBossManager::WriteRecord, 1100),
        Family("carrier", carrierManager, &CarrierManager::CreateNewDefaultCarrier,
               &CarrierManager::ValidateCarrierProperties, &CarrierManager::UpdateCarrierResource,
               &CarrierManager::ReadCarrierResources, &CarrierManager::WriteRecord, 1100),
    };

    // The player aircraft: written through its field table.
    ManagerCase player = Family(
        "player aircraft", playerAircraftManager, &PlayerAircraftManager::CreateNewDefaultPlayerAircraft,
        &PlayerAircraftManager::ValidatePlayerAircraftProperties, &PlayerAircraftManager::UpdatePlayerAircraftResource,
        &PlayerAircraftManager::ReadPlayerAircraftResources,
        +[](const PlayerAircraftPropertiesResource& r, int order, uint8_t* out) {
            // This writer takes a swap flag instead of a byte order, so the flag is true when the
            // wanted order is not the host's. The unary plus turns the lambda into a plain
            // function pointer, without which Family could not deduce Record from it.
            RecordLayout::Write(r, PlayerAircraftLayout::kFields, order != ResourceLayout::HostByteOrder(), out);
        },
        1100);
    cases.push_back(player);

    // The maps: a new map is a record made from its texts and grid (without
    // layers to build, the map manager's StoreMapProperties is left to its own tests).
    ManagerCase map;
    // The map case is filled in by hand because its manager lacks the common shape. Its upgrade
    // member stays empty, which the upgrade test checks for before calling.
    map.name = "map";
    map.manager = &mapManager;
    map.firstID = 1000;
    map.lastID = 1100;
    map.initialize = [] { return InitializeOnce(mapManager); };
    map.createDefault = [](const MString& d) {
        // The record carries its number relative to 1000: ID 1000 gives 0, ID 1001 gives 1. The
        // listing test relies on the same offset when it expects picture 60000 + (id - 1000).
        const uint32_t id = mapManager.GetNextUnusedResourceID(1000);
        const MapRecord::MapPropertiesResource r = MapRecord::Make(id - 1000, d.Data(), "", "", "", 10, 10, 64, 64);
        auto* resource = new MResource();
        uint32_t index = 0;
        // Until AddResource succeeds the new resource belongs to this lambda, so a failure of
        // either step deletes it. After success it is in the manager's table and must not be
        // deleted here.
        if (!resource->CreateResource(MapRecord::kType, id, d.Data(), sizeof(r), &r) ||
            !mapManager.AddResource(resource, &index))
        {
            delete resource;
            return 0u;
        }
        // Both returns have to be of the same unsigned type, as the lambda's return type is
        // deduced; that is why the failure path says 0u and not 0.
        return index;
    };
    map.validate = [](uint32_t) { return false; }; // a map has no validation rules
    map.exists = [](const MResource* r, uint32_t* id) { return mapManager.DoesResourceAlreadyExist(r, id); };
    map.translate = [](MResource* r) { mapManager.TranslateResourceIDs(r); };
    map.list = [](uint32_t level, uint32_t id) { mapManager.AddResourceListInfo(level, id); };
    map.read = [](MResourceFile* f) { return mapManager.ReadMapResources(f, nullptr); };
    // Same contract as the store of the common shape: host-order bytes in, a buffer of the
    // record's size in the requested order out.
    map.store = [](const uint8_t* host, int order) {
        MapRecord::MapPropertiesResource r;
        std::memcpy(&r, host, sizeof(r));
        std::vector<uint8_t> bytes(sizeof(r));
        MapRecord::Store(r, order, bytes.data());
        return bytes;
    };
    // Nothing to resolve or validate for a map, so the takeover test compares it just as
    // InitializeFromResource left it.
    map.settle = [](uint32_t) {};
    cases.push_back(map);

    // The offsets have to be listed in ascending order and fall on multiples of 4, because the
    // validation test walks the record word by word and compares its findings as one string. A
    // case not named here keeps an empty list, which means validation must leave its default
    // record untouched.
    for (ManagerCase& c : cases)
    {
        // Hit points 0 are raised to 1, a push percent of 1 to 10, the
        // teleporter's re-arm delay flag to 1.
        if (c.name == "ground unit")
            c.raisedByValidation = {offsetof(GroundUnitPropertiesResource, hitPointsMinimum),
                                    offsetof(GroundUnitPropertiesResource, hitPointsMaximum)};
        else if (c.name == "air barrier")
            c.raisedByValidation = {offsetof(AirBarrierPropertiesResource, hitPointsMinimum),
                                    offsetof(AirBarrierPropertiesResource, hitPointsMinimum) + 4};
        else if (c.name == "ground boss")
            c.raisedByValidation = {offsetof(GroundBossPropertiesResource, hitPointsMin),
                                    offsetof(GroundBossPropertiesResource, hitPointsMax)};
        else if (c.name == "snake boss")
            c.raisedByValidation = {offsetof(SnakeBossPropertiesResource, hitPointsMin),
                                    offsetof(SnakeBossPropertiesResource, hitPointsMax)};
        else if (c.name == "map barrier")
            c.raisedByValidation = {offsetof(MapBarrierPropertiesResource, shipPushPercent),
                                    offsetof(MapBarrierPropertiesResource, enemyPushPercent)};
        else if (c.name == "teleporter")
            c.raisedByValidation = {0xE0, 0xF0, 0xF4}; // re-arm delay flag, hit points minimum and maximum
    }
    // The cases are matched by name above, so this step has to come after the player aircraft and
    // the map are in the table.
    return cases;
}

// The global managers with their tables emptied afterwards, and the
// translator and resource list of the test's own.
class RecordEditingTest : public ::testing::Test
{
protected:
    // The three globals are handed over in the constructor because it runs before SetUp, which
    // overwrites all of them.
    RecordEditingTest()
        : saved(MResourceIDTranslator::resourceIDTranslator, ResourceListManager::resourceListManager,
                MFile::currentEndianness)
    {
    }
    void SetUp() override
    {
        // The managers resolve their references through the world's table,
        // as the start-up wires them.
        InstallScenarioRecords(worldTables);
        // Held by value in the fixture, so SetUp can complete the entries and TearDown can still
        // reach the same managers afterwards.
        cases = AllManagers();
        for (ManagerCase& c : cases)
        {
            // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
            // runs against a manager that did not start.
            ASSERT_TRUE(c.initialize()) << c.name;
            ASSERT_TRUE(c.manager->IsInitialized()) << c.name;
            // Asked of the manager and not written into the table, so that copies and containers
            // use the type the manager works with.
            c.type = c.manager->ResourceType();
            // Records may be left from whatever used these globals before. The tests count on
            // empty tables: a takeover has to receive firstID, and a read has to end with a count
            // of one.
            c.manager->DeleteResources(c.firstID, c.lastID);
        }
        // Starts without a translator, so creating, reading and taking over records renumbers
        // nothing unless a test installs one.
        MResourceIDTranslator::resourceIDTranslator = nullptr;
        // Points the global at the fixture's own list, which is where the managers'
        // AddResourceListInfo calls put the items that the listing test examines.
        ResourceListManager::resourceListManager = &levelList;
        // Reading starts from the host's order, as after any earlier read.
        MFile::currentEndianness = MFile::hostEndianness;
    }
    void TearDown() override
    {
        // Empties the same ranges again, since the managers and whatever they hold live on after
        // the fixture is gone.
        for (ManagerCase& c : cases)
            c.manager->DeleteResources(c.firstID, c.lastID);
    }

    // A copy of the record at `index` as a resource of its own.
    static std::unique_ptr<MResource> CopyOf(const ManagerCase& c, uint32_t index, const char* description)
    {
        // The copy gets ID 5000, outside the ranges used here, so a match found for it cannot rest
        // on the ID. Null is returned when the index holds nothing or the copy cannot be made,
        // which callers have to assert before use.
        const MResource* held = c.manager->GetResource(index);
        auto copy = std::make_unique<MResource>();
        if (held == nullptr || !copy->CreateResource(c.type, 5000, description, held->GetResourceLength(),
                                                     held->GetResourceDataPointer()))
            return nullptr;
        return copy;
    }

    // The offsets of the words where two records differ ("" when they agree).
    static std::string Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        // Unequal lengths are reported at once, which also lets the loop below index both vectors
        // by the size of the first.
        if (a.size() != b.size())
            return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
        std::string words;
        // Works in whole words, so a tail of fewer than four bytes is not looked at. A word at
        // offset 16 holding 0 in a and 1 in b adds " 16:0/1": offset, then the value in a, then
        // the value in b, both read in the host's order.
        for (size_t at = 0; at + 4 <= a.size(); at += 4)
            if (std::memcmp(&a[at], &b[at], 4) != 0)
            {
                uint32_t x, y;
                std::memcpy(&x, &a[at], 4);
                std::memcpy(&y, &b[at], 4);
                words += " " + std::to_string(at) + ":" + std::to_string(x) + "/" + std::to_string(y);
            }
        return words;
    }

    static std::vector<uint8_t> BytesOf(const MResource* resource)
    {
        // Returns a snapshot and not a view: translation and validation change the resource in
        // place, and the tests need the earlier bytes to compare with. The resource must not be
        // null.
        const uint8_t* data = resource->GetResourceDataPointer();
        return std::vector<uint8_t>(data, data + resource->GetResourceLength());
    }

    std::vector<ManagerCase> cases;
    SavedGlobals saved;
    // The list the global pointer refers to during a test. It is shared by the cases, so a test
    // that counts items has to clear it between managers.
    ResourceListManager levelList;
};

// The lookup is probed from several sides: an equal copy under another ID must be found, while a
// null record, another description or another length must not. Together these show that
// description and contents decide, not the resource ID.
TEST_F(RecordEditingTest, ARecordEqualToAHeldOneIsFoundByItsIDAndADifferentOneIsNot)
{
    for (const ManagerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint32_t found = 0;
        // A null record is answered with false and must not crash the lookup, even while the table
        // is still empty.
        EXPECT_FALSE(c.exists(nullptr, &found));
        const uint32_t index = c.createDefault(MString("Edited"));
        const uint32_t heldID = c.manager->GetResourceIDFromIndex(index);
        // A decoy: a lookup that compared the values but ignored the description could return this
        // record's ID instead of heldID.
        c.createDefault(MString("Another")); // same values, another description

        std::unique_ptr<MResource> same = CopyOf(c, index, "Edited");
        ASSERT_NE(same, nullptr);
        EXPECT_TRUE(c.exists(same.get(), &found));
        EXPECT_EQ(found, heldID);
        // The same question without a place for the ID, as asked by a caller that wants just the
        // yes or no.
        EXPECT_TRUE(c.exists(same.get(), nullptr));

        // Bytes and type are those of the held record and the description alone differs, so a hit
        // here would mean the name is ignored.
        std::unique_ptr<MResource> renamed = CopyOf(c, index, "Never held");
        EXPECT_FALSE(c.exists(renamed.get(), &found));

        // A record one byte shorter is another record.
        std::vector<uint8_t> shorter = BytesOf(same.get());
        // Drops the last byte while keeping description and all earlier bytes, so the length is
        // the one thing that can tell the two apart.
        shorter.pop_back();
        MResource cut;
        ASSERT_TRUE(cut.CreateResource(c.type, 5001, "Edited", uint32_t(shorter.size()), shorter.data()));
        EXPECT_FALSE(c.exists(&cut, &found));
    }
}

// Takes a record from unset references to renumbered ones and back. The forward table maps
// 99999999 to 4242 and the backward table 4242 to 99999999, so the round trip must restore the
// record byte for byte.
TEST_F(RecordEditingTest, RenumberingChangesOnlyReferencesAndIsUndoneByTheReverseTranslation)
{
    MResourceIDTranslator forward, backward;
    // Translations are entered by type, so the pair is registered under every listed one. A kind
    // of reference that is new to the records has to be added to kReferencedTypes, otherwise its
    // words stay at 99999999 and are not exercised.
    for (uint32_t type : kReferencedTypes)
    {
        ASSERT_TRUE(forward.AddNewTranslation(type, kNone, kRenumbered));
        ASSERT_TRUE(backward.AddNewTranslation(type, kRenumbered, kNone));
    }
    for (const ManagerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t index = c.createDefault(MString("Merged"));
        // The translation works on a detached copy, leaving the record in the manager's table as
        // it was made.
        std::unique_ptr<MResource> record = CopyOf(c, index, "Merged");
        ASSERT_NE(record, nullptr);
        if (c.name == "map")
        {
            // A map names its layers by base + N: renumber those.
            auto* r = reinterpret_cast<MapRecord::MapPropertiesResource*>(record->GetResourceDataPointer());
            for (uint32_t& id : r->layerIDs)
                id = kNone;
        }
        // Taken after the map's layers are overwritten; taken earlier, that preparation would be
        // counted as a change made by the translation.
        const std::vector<uint8_t> original = BytesOf(record.get());

        // Has to be reset for each case, since the previous one leaves the backward translator
        // installed.
        MResourceIDTranslator::resourceIDTranslator = nullptr;
        c.translate(record.get());
        EXPECT_EQ(BytesOf(record.get()), original) << "changed without a translator";

        MResourceIDTranslator::resourceIDTranslator = &forward;
        c.translate(record.get());
        const std::vector<uint8_t> renumbered = BytesOf(record.get());
        size_t changed = 0;
        // Compares word by word at four-byte steps, which matches references stored as aligned
        // 32-bit words.
        for (size_t at = 0; at + 4 <= original.size(); at += 4)
        {
            uint32_t before, after;
            std::memcpy(&before, &original[at], 4);
            std::memcpy(&after, &renumbered[at], 4);
            if (before == after)
                continue;
            changed++;
            // A changed word must have gone from 99999999 to 4242. A count, flag or size altered
            // by mistake fails one of these two checks, and the message gives its offset.
            EXPECT_EQ(before, kNone) << "word at " << at;
            EXPECT_EQ(after, kRenumbered) << "word at " << at;
        }
        // Without this, a manager whose translation did nothing would pass, because the loop above
        // checks changed words alone.
        EXPECT_GT(changed, 0u);

        // Comparing the whole record, not just the changed words, also catches a reference that
        // one direction handles and the other does not.
        MResourceIDTranslator::resourceIDTranslator = &backward;
        c.translate(record.get());
        EXPECT_EQ(BytesOf(record.get()), original);
    }
}

// Uses the record's own bytes as the oracle: the references get recognisable values, and whatever
// the manager lists must be found among them. It proves that nothing foreign is listed, not that
// each reference is.
TEST_F(RecordEditingTest, ARecordListsWhatItNamesForTheLevelAndAMissingOneListsNothing)
{
    size_t listedInAll = 0;
    for (const ManagerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        levelList.ClearList();
        // ID 1099 lies inside the ranges of the table but is not held, since SetUp emptied them
        // and nothing has been created yet for this manager.
        c.list(3, 1099);
        EXPECT_EQ(levelList.Items().Count(), 0) << "a record not held listed something";

        // Every flag on and every reference naming a resource of its own:
        // the words 0 become 1, the words "none" become 5000 + their place.
        const uint32_t index = c.createDefault(MString("Listed"));
        const uint32_t id = c.manager->GetResourceIDFromIndex(index);
        // Points into the record the manager holds, so the edits below are what
        // AddResourceListInfo sees.
        uint8_t* data = c.manager->GetResourceDataPointer(index);
        const uint32_t length = c.manager->GetResourceDataLength(index);
        // The first 32 bytes are left as made. Beyond them the value written depends on the
        // position: an unset reference at offset 32 becomes 5000 + 8 = 5008, the one at 36 becomes
        // 5009. A zero becomes 1, so that references which count only when a flag is on are
        // reached as well.
        for (uint32_t at = 32; at + 4 <= length; at += 4)
        {
            uint32_t word;
            std::memcpy(&word, data + at, 4);
            if (word == 0 || word == kNone)
            {
                word = word == 0 ? 1 : 5000 + at / 4;
                std::memcpy(data + at, &word, 4);
            }
        }
        c.list(3, id);
        for (int i = 0; i < levelList.Items().Count(); i++)
        {
            const ResourceListItem* item = levelList.Items().GetItem(i);
            EXPECT_EQ(item->level, 3u);
            // The item must point back to the record that caused it, which is the ID passed to the
            // call and not the table index.
            EXPECT_EQ(item->fromResourceID, id);
            // A map's picture is its own (60000 + N); everything else is a word of the record.
            if (c.name == "map" && item->resourceID == 60000 + (id - 1000))
                continue;
            // Searches the edited record for the listed ID from the same offset 32 on, and stops
            // at the first word that matches.
            bool named = false;
            for (uint32_t at = 32; at + 4 <= length && !named; at += 4)
            {
                uint32_t word;
                std::memcpy(&word, data + at, 4);
                named = word == item->resourceID;
            }
            EXPECT_TRUE(named) << "listed " << item->resourceID << ", which the record does not name";
        }
        // Added up over the managers because a single one may list nothing, for instance where
        // AddResourceListInfo does not exist.
        listedInAll += size_t(levelList.Items().Count());
    }
    // Guards against an empty pass: the checks inside the item loop do not run at all for a list
    // without items.
    EXPECT_GT(listedInAll, cases.size()); // most records name sprites of their own
}

// Validates a fresh default twice. The first pass may alter exactly the words in
// raisedByValidation, and the second must alter nothing, so the rules settle after one
// application.
TEST_F(RecordEditingTest, ADefaultRecordPassesItsOwnValidation)
{
    for (const ManagerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t index = c.createDefault(MString("Default"));
        ASSERT_NE(c.manager->GetResource(index), nullptr);
        // A snapshot from before the validation, which rewrites the held record in place.
        const std::vector<uint8_t> made = BytesOf(c.manager->GetResource(index));
        // Only the words its kind's rules raise change, and validated once it
        // stays. (The particle and debris rules report their full-turn ranges
        // of 0 to 360 as rewritten, so their defaults always report a change.)
        const bool reported = c.validate(index);
        // A reported change is expected where words are raised, and also for particle and debris,
        // whose rules report one although the bytes stay the same.
        EXPECT_EQ(reported, !c.raisedByValidation.empty() || c.name == "particle" || c.name == "debris");
        const std::vector<uint8_t> validated = BytesOf(c.manager->GetResource(index));
        // Both strings have the form " offset:" for each word. For the teleporter's 0xE0, 0xF0 and
        // 0xF4 this is " 224: 240: 244:", so a missing word, an extra one or another order makes
        // them differ.
        std::string expected;
        for (uint32_t at : c.raisedByValidation)
            expected += " " + std::to_string(at) + ":";
        std::string changedOffsets;
        for (size_t at = 0; at + 4 <= made.size(); at += 4)
            if (std::memcmp(&made[at], &validated[at], 4) != 0)
                changedOffsets += " " + std::to_string(at) + ":";
        // The extra text shows the values on a failure, the validated one before the slash and the
        // original after it.
        EXPECT_EQ(changedOffsets, expected) << Differences(validated, made);
        // (The teleporter's rules report a keep-heading value of 1 as changed whatever it was.)
        c.validate(index);
        // The bytes are compared and the second return value is ignored, because some rules report
        // a change without making one.
        EXPECT_EQ(Differences(BytesOf(c.manager->GetResource(index)), validated), "");
    }
}

// Brings the same default record in by two routes, as a resource handed over in memory and as a
// container file in each byte order, and requires the same bytes at the end. The route through
// memory is run first and serves as the reference.
TEST_F(RecordEditingTest, ARecordTakenOverEqualsTheSameRecordReadFromAFileOfEitherByteOrder)
{
    for (const ManagerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const uint32_t index = c.createDefault(MString("Taken over"));
        // Copied out before the table is emptied, because the held resource does not outlast the
        // deletion. These host-order bytes feed both routes.
        const std::vector<uint8_t> host = BytesOf(c.manager->GetResource(index));
        // With the default still held, the record taken over would not receive firstID.
        c.manager->DeleteResources(c.firstID, c.lastID);

        auto given = std::make_unique<MResource>();
        // ID 77 lies outside the manager's range, so the check on newID shows that the manager
        // assigns an ID of its own.
        ASSERT_TRUE(given->CreateResource(c.type, 77, "Taken over", uint32_t(host.size()), host.data()));
        uint32_t newID = 0;
        // The release gives up ownership with the call, so the test must not touch or delete the
        // resource afterwards.
        ASSERT_TRUE(c.manager->InitializeFromResource(given.release(), &newID));
        EXPECT_EQ(newID, c.firstID);
        uint32_t takenIndex = 0;
        ASSERT_TRUE(c.manager->GetResourceIndex(newID, &takenIndex));
        // The reader resolves and validates what it loads, while a takeover has not done so yet.
        // Without this step a ground unit's hit points would still be 0 here but 1 in the record
        // read from the file.
        c.settle(takenIndex);
        const std::vector<uint8_t> takenOver = BytesOf(c.manager->GetResourceFromResourceID(newID));
        // A null resource must be refused. It is tried after the snapshot, so it cannot disturb
        // the reference bytes.
        EXPECT_FALSE(c.manager->InitializeFromResource(nullptr, &newID));
        c.manager->DeleteResources(c.firstID, c.lastID);

        // One of the two orders is the host's and the other is not, so both the plain and the
        // swapping path of the reader are covered on either kind of machine.
        for (int order : {ResourceLayout::kBigEndian, ResourceLayout::kLittleEndian})
        {
            SCOPED_TRACE(order == ResourceLayout::kBigEndian ? "big-endian" : "little-endian");
            ContainerBuilder builder(order);
            // The record's fields are converted by the kind's own writer; the builder gets the
            // same order, so container and contents agree. The ID is firstID, the one the takeover
            // received.
            builder.Add(c.type, c.firstID, c.store(host.data(), order), "Taken over");
            OpenedContainer container;
            ASSERT_TRUE(container.Open(builder, "Scenario.orvx"));
            EXPECT_TRUE(c.read(container.File()));
            // Back to the host's order before the next round, the state from which SetUp also lets
            // reading begin.
            MFile::currentEndianness = MFile::hostEndianness;
            // Exactly the one record from the file; a second would mean the table was not empty or
            // the record was added twice.
            EXPECT_EQ(c.manager->ResourceCount(), 1u);
            const MResource* read = c.manager->GetResourceFromResourceID(c.firstID);
            ASSERT_NE(read, nullptr);
            // A word that the writer and the reader convert differently shows up here with its
            // offset and both values, the one read coming first.
            EXPECT_EQ(Differences(BytesOf(read), takenOver), "");
            // Clears the ID for the second byte order, which stores its record under the same
            // firstID.
            c.manager->DeleteResources(c.firstID, c.lastID);
        }
    }
}

// Checks both ends of the upgrade step: a record already in the current form passes through with
// its bytes unchanged, and an index past the table is refused with a logged message.
TEST_F(RecordEditingTest, TheUpgradeStepKeepsAHeldRecordAsStoredAndRefusesAnIndexBeyondTheTable)
{
    for (const ManagerCase& c : cases)
    {
        if (!c.upgrade)
            continue; // the maps have no upgrade step
        SCOPED_TRACE(c.name);
        const uint32_t index = c.createDefault(MString("Stored earlier"));
        const std::vector<uint8_t> made = BytesOf(c.manager->GetResource(index));
        // True means the step succeeded, not that something was changed; the next line shows that
        // the bytes stayed as they were.
        EXPECT_TRUE(c.upgrade(index));
        EXPECT_EQ(Differences(BytesOf(c.manager->GetResource(index)), made), "");

        // Made anew for each manager and after the successful upgrade, so the messages searched
        // below stem from the refused call.
        LogCapture log;
        // The count is the first index past the end, as indexes start at 0. With one record held
        // it is 1, and the log must contain " resource index 1 is too large." and "There are only
        // 1 ".
        const uint32_t beyond = c.manager->ResourceCount();
        EXPECT_FALSE(c.upgrade(beyond));
        EXPECT_TRUE(log.Contains(" resource index " + std::to_string(beyond) + " is too large.")) << log.Content();
        EXPECT_TRUE(log.Contains("There are only " + std::to_string(beyond) + " ")) << log.Content();
    }
}

} // namespace
