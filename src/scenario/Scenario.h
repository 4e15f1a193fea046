// The identity and descriptive settings of the one scenario file that is
// loaded: its file name, title and author, version and descriptions, dates,
// edit count, units of distance and money, starting money and the fingerprint
// of the file's contents.
//
// One instance, the global `scenario`, reached through `Scenario::scenario`.
// The scenario loader resets it when a load starts, gives it the file name and
// fingerprint once the file is open and fills the descriptive fields from the
// scenario's description resources; the score tables, saved games and the
// load screen read it.
#pragma once

#include <cstdint>

#include "MPath.h"
#include "MString.h"

class Scenario
{
public:
    static Scenario* scenario;

    // The platform's date-time record without its day-of-week field; the
    // scenario's 'DATE' resources hold exactly these twelve bytes.
    struct ScenarioDate
    {
        uint16_t year = 0;
        uint16_t month = 0;
        uint16_t day = 0;
        uint16_t hour = 0;
        uint16_t minute = 0;
        uint16_t second = 0;
    };
    static_assert(sizeof(ScenarioDate) == 12);

    // The word an unnamed scenario file gets after "Untitled.".
    static constexpr const char* kExtensionWord = "orvx";

    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Zeroes the flag, the dates, the edit count and the fingerprint; the
    // texts keep their values.
    void Clear();
    // Prepares the identity for a new scenario load: title, author and version
    // emptied, both dates set to now, edit count and fingerprint 0. The file
    // name, descriptions, units and money stay until the readers replace them.
    bool InitializeNewScenario();
    // An empty name becomes "Untitled." followed by the extension word.
    void SetScenarioFileName(const MString& name);
    // The folder of the scenario file, then its name as SetScenarioFileName sets it.
    void SetScenarioPathAndFileName(const MPath& folder, const MString& name);
    // The modification date becomes now; the edit count stays.
    void SetModificationDate();

    // Formatting: each writes its text into `formatBuffer` and returns a copy,
    // which stays valid after the next call.
    // "%4d/%02d/%02d %02d:%02d:%02d"; without a date, an empty text.
    MString FormatDateString(const ScenarioDate* date);
    MString GetCreationDate();
    MString GetModificationDate();
    // The time from creation to the last modification as "%0.1f days"
    // (negative when the modification date lies before the creation date).
    MString GetCreationPeriod();
    MString GetNumberEditsString();
    MString GetScenarioStartingMoneyString();
    MString GetScenarioDistanceUnitScaleString();

    // Seconds from the start of 1904 (the epoch of the stored dates) to
    // `date`, read as a calendar date; fields out of their range carry over
    // (month 13 is January of the next year, day 0 the last of the month before).
    static int64_t DateToSeconds(const ScenarioDate& date);

    // The current local date and time.
    static ScenarioDate CurrentLocalDate();

    int32_t initialized = 0;
    MString fileName;
    MPath path;
    MString name;
    MString author;
    MString version;
    ScenarioDate creationDate;
    ScenarioDate modificationDate;
    uint32_t numberEdits = 0;
    MString shortDescription;
    MString longDescription;
    MString changes;
    MString distanceUnitName;
    double distanceUnitScale = 0.0;
    MString singleMonetaryUnit;
    MString pluralMonetaryUnit;
    uint32_t startingMoney = 0;
    uint32_t fingerprint = 0;
    MString formatBuffer;
};

extern Scenario scenario;
