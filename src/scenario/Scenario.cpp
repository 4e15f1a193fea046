/*
 * Resets and stamps the identity of the loaded scenario, and turns its dates, counts and scale
 * into display text. InitializeNewScenario and SetModificationDate take their dates from the local
 * clock through CurrentLocalDate. Date arithmetic goes through DateToSeconds, which counts days in
 * 64-bit integers before adding the time of day, so GetCreationPeriod can subtract two dates. The
 * text functions share formatBuffer, so each call replaces the text left there by the one before.
 */
#include "Scenario.h"

#include <cstdio>
#include <ctime>

#include "Logger.h"

Scenario* Scenario::scenario = nullptr;
Scenario scenario;

Scenario::Scenario()
{
    // Inside the class, the name means the static pointer, not the global object of the same name.
    scenario = this;
}

Scenario::~Scenario()
{
    initialized = 0;
    // The pointer is cleared only while it still names this object, since a later instance would
    // have taken it over.
    if (scenario == this)
        scenario = nullptr;
}

void Scenario::Clear()
{
    TRACE_FUNCTION();
    initialized = 0;
    creationDate = ScenarioDate{};
    modificationDate = ScenarioDate{};
    numberEdits = 0;
    fingerprint = 0;
}

Scenario::ScenarioDate Scenario::CurrentLocalDate()
{
    const std::time_t now = std::time(nullptr);
    struct tm local{};
    localtime_r(&now, &local);
    ScenarioDate date;
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    date.year = static_cast<uint16_t>(local.tm_year + 1900);
    date.month = static_cast<uint16_t>(local.tm_mon + 1);
    date.day = static_cast<uint16_t>(local.tm_mday);
    date.hour = static_cast<uint16_t>(local.tm_hour);
    date.minute = static_cast<uint16_t>(local.tm_min);
    date.second = static_cast<uint16_t>(local.tm_sec);
    return date;
}

bool Scenario::InitializeNewScenario()
{
    TRACE_FUNCTION();
    initialized = 1;
    name = "";
    author = "";
    version = "";
    // One reading of the clock for both dates, so a new scenario's creation
    // and modification are the same moment.
    const ScenarioDate now = CurrentLocalDate();
    creationDate = now;
    modificationDate = now;
    numberEdits = 0;
    fingerprint = 0;
    return true;
}

void Scenario::SetScenarioFileName(const MString& newName)
{
    TRACE_FUNCTION();
    if (newName.Length() == 0)
    {
        fileName = "Untitled.";
        fileName += kExtensionWord;
        return;
    }
    fileName = newName;
}

void Scenario::SetScenarioPathAndFileName(const MPath& folder, const MString& newName)
{
    TRACE_FUNCTION();
    path = folder;
    SetScenarioFileName(newName);
}

void Scenario::SetModificationDate()
{
    TRACE_FUNCTION();
    modificationDate = CurrentLocalDate();
}

namespace {

int64_t FloorDivide(int64_t value, int64_t divisor)
{
    // Plain integer division truncates toward zero; this rounds down, so -1 / 12 gives -1 and
    // month 0 becomes December of the year before.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

// Days since 1 March of year 0 of the proleptic Gregorian calendar; months
// outside 1 to 12 carry over into the year, days outside the month into the
// months around it.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    const int64_t carried = FloorDivide(month - 1, 12);
    year += carried;
    month -= 12 * carried;
    // Counting years from March puts the leap day at the end of the year, so it shifts no month
    // after it.
    if (month <= 2)
        year -= 1;
    const int64_t era = FloorDivide(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // The month term gives the days before each month from March: 0 for March, 31 for April, 306
    // for January.
    const int64_t dayOfYear = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

} // namespace

int64_t Scenario::DateToSeconds(const ScenarioDate& date)
{
    const int64_t days = DaysFromCivil(date.year, date.month, date.day) - DaysFromCivil(1904, 1, 1);
    return days * 86400 + int64_t{date.hour} * 3600 + int64_t{date.minute} * 60 + int64_t{date.second};
}

MString Scenario::FormatDateString(const ScenarioDate* date)
{
    if (date == nullptr)
    {
        formatBuffer = "";
        return formatBuffer;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%4d/%02d/%02d %02d:%02d:%02d", date->year, date->month, date->day, date->hour,
                  date->minute, date->second);
    formatBuffer = text;
    return formatBuffer;
}

MString Scenario::GetCreationDate()
{
    return FormatDateString(&creationDate);
}

MString Scenario::GetModificationDate()
{
    return FormatDateString(&modificationDate);
}

MString Scenario::GetCreationPeriod()
{
    // A signed difference: a modification before the creation is shown as a
    // negative period, not as a wrapped count of some 49710 days.
    const int64_t seconds = DateToSeconds(modificationDate) - DateToSeconds(creationDate);
    char text[64];
    // 129600 seconds, a day and a half, become "1.5 days".
    std::snprintf(text, sizeof(text), "%0.1f days", static_cast<double>(seconds) / 60.0 / 60.0 / 24.0);
    formatBuffer = text;
    return formatBuffer;
}

MString Scenario::GetNumberEditsString()
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", numberEdits);
    formatBuffer = text;
    return formatBuffer;
}

MString Scenario::GetScenarioStartingMoneyString()
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u", startingMoney);
    formatBuffer = text;
    return formatBuffer;
}

MString Scenario::GetScenarioDistanceUnitScaleString()
{
    // The largest double has 309 digits before the point, so the buffer holds any scale in full.
    char text[400];
    std::snprintf(text, sizeof(text), "%0.2f", distanceUnitScale);
    formatBuffer = text;
    return formatBuffer;
}
