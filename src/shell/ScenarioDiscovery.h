// Finding the scenario files the player can choose from: FindAllScenarios
// walks the "Scenarios" folder of the data folder and records, for at most 15
// files ending in ".orvx" (backup copies skipped), the file name, the
// scenario's name and author, the container fingerprint, the level count and
// whether it may be played. It also picks the default scenario, the file
// "Orvex Saltra.orvx", or else the first one found.
//
// It runs at the end of start-up and each time the load-game screen opens,
// rebuilding the table from scratch each time; it never touches the container
// of the loaded scenario.
#pragma once

#include <cstdint>

#include "MString.h"
#include "PlatformFolders.h"  // FourCharCode

class MResourceFile;

struct AvailableScenario
{
    MString fileName;
    MString name;
    MString author;
    uint32_t fingerprint = 0;
    uint32_t playable = 0;
    uint32_t typeAllowed = 0;
    uint32_t numberLevels = 0;
};

constexpr uint32_t kMaxAvailableScenarios = 15;
constexpr const char* kScenarioDataFolderName = "Orvex Saltra Data";
constexpr const char* kScenarioFolderName = "Scenarios";
constexpr const char* kScenarioExtension = ".orvx";
constexpr const char* kDefaultScenarioFileName = "Orvex Saltra.orvx";

// Entries 0 to numberScenarios - 1 are meaningful.
extern AvailableScenario availableScenarios[kMaxAvailableScenarios];

bool FindAllScenarios();

// Reads the zero-terminated text of resource 'TEXT' `id` of an open container
// into `text` (stopping at the end of the data when it has no terminator);
// false, with `text` unchanged, when the resource is missing.
bool ReadScenarioTextResource(MResourceFile* file, uint32_t id, MString* text);
