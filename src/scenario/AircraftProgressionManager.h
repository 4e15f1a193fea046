// The scenario's aircraft plan, and the rules by which it hands out the fleet
// of the world it is lent: at the start of a game (new or restored from a
// saved game) the manager rebuilds the player's fleet in the pool, and
// whenever it is asked it starts every aircraft whose condition has come true
// and notes the ones lost. It also holds the two buying rules and the rule
// that puts the next parked aircraft into the air.
//
// The manager keeps exactly one plan, in host order: the default one until a
// scenario brings its own. The shell owns the one instance
// (ScenarioRecords.h); the game and the screens reach it through the world's
// table (`WorldRecords::aircraftProgression`). It belongs to no world: what
// it hands out goes into the world it is handed at each call (FleetWorld),
// and what it has handed out is that world's (`World::fleet`).
#pragma once

#include <cstdint>

#include "AircraftFleet.h"
#include "AircraftProgressionRecord.h"

class Collisions;
class GameControl;
class MFile;
class MPath;
class MResource;
class MResourceFile;
class PlayerAircraft;
class PlayerAircraftList;
class PlayerAircraftManager;
class SavedGame;

// The parts of a world the plan hands its fleet out in: its game (the level
// and score the rules read, the money a purchase takes), the pool of the
// player's aircraft the fleet starts in, the collision field at whose centre
// they start, and the record of what was handed out.
struct FleetWorld
{
    GameControl* control = nullptr;
    PlayerAircraftList* pool = nullptr;
    Collisions* field = nullptr;
    AircraftFleet* fleet = nullptr;

    bool Complete() const { return control != nullptr && pool != nullptr && field != nullptr && fleet != nullptr; }
};

class AircraftProgressionManager
{
public:
    static constexpr uint32_t kMaxEntries = AircraftProgressionLayout::kMaxEntries;

    AircraftProgressionManager();
    ~AircraftProgressionManager();
    AircraftProgressionManager(const AircraftProgressionManager&) = delete;
    AircraftProgressionManager& operator=(const AircraftProgressionManager&) = delete;

    // Set by the shell before Initialize: the settings' "every aircraft" cheat.
    const int32_t* allAircraftCheat = nullptr;

    // Takes the aircraft records from `w`'s pool and starts `w`'s fleet
    // afresh; false (logged) when a part of `w` is missing.
    bool Initialize(const FleetWorld& w);
    bool ReadAircraftProgressionPropertiesResources(MResourceFile* file);
    // Reads a plan from bytes in the given byte order (the reader's own step).
    void TakeProgressionRecord(const uint8_t* data, uint32_t length, bool swap);

    // The fleet's rules, played in the world `w` (nothing when the manager is
    // not ready or a part of `w` is missing).
    bool InitializeStartingAircraft(const FleetWorld& w);
    bool InitializeStartingAircraft(const FleetWorld& w, const SavedGame* saved);
    void UpdateCurrentAircraft(const FleetWorld& w);
    void StartNextAvailableAircraft(const FleetWorld& w);
    bool AutomaticallyBuyBestPlane(const FleetWorld& w);
    bool CanBuyAuthorizedPlane(const FleetWorld& w);

    // Converts the plan held from the byte order of the container being read
    // to the host's: every number but the index array (filled at load);
    // the header and the reserved words stay as they are.
    bool FlipNecessaryBytes();
    bool UpdateExternalReferences();
    bool ValidateAircraftProgressionProperties();
    void CreateNewDefaultAircraftProgression();
    bool SaveAircraftProgressionPropertiesResource(MResourceFile* file);

    // Editing operations (nothing in the game calls them).
    //
    // Writes the plan as a container of its own in `folder`, and its line
    // under the heading `name` into `textFile` (may be null).
    bool ExportAircraftProgressionPropertiesResource(const char* name, MPath* folder, MFile* textFile);
    // Whether the plan's first entry names a loaded aircraft.
    bool StatusProgressionStartsWithAircraft() const;
    // How many leading entries are used and name a loaded aircraft (through
    // `count`); true when more than one does.
    bool StatusProgressionHasOtherAircraft(uint32_t* count) const;

    int32_t initialized = 0;
    // The records of the pool Initialize was handed, taken from it.
    PlayerAircraftManager* playerAircraftManager = nullptr;
    AircraftProgressionPropertiesResource progression{};

private:
    // The plan as a stored resource, in the byte order being written.
    bool MakeProgressionResource(MResource* resource) const;
    void CountUsableAircraft(const FleetWorld& w);
    bool Qualifies(const FleetWorld& w, uint32_t k, bool rescue, uint32_t levelIndex, uint32_t score, bool cheat,
                   uint32_t attempt) const;
    // Every entry from the start or in reserve as the plan says, as a game begins.
    void TakePlanFlags(const FleetWorld& w);
    // The fleet entry a saved aircraft of `shipID` comes back as: the first
    // plan entry of that aircraft not yet given, else the first free entry
    // past the plan's; kMaxEntries when none is free.
    uint32_t SavedAircraftEntry(const FleetWorld& w, uint32_t shipID) const;
    bool StartAircraft(const FleetWorld& w, uint32_t number, uint32_t recordIndex, PlayerAircraft** started);
};
