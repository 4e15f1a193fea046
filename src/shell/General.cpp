/*
 * Keeps the player's settings in one global object: volumes, difficulty, detail levels and cheat
 * switches, with localized words for the choices. Initialize has to come first, because the stored
 * records are read through the preferences store it binds. Both records take the same path:
 * fetched by ID, checked for length and byte order, then limited to their ranges, or replaced by
 * defaults that are saved at once. Volumes are held twice, as whole settings from 0 to 10 and as
 * levels derived from them. Windows report input events through a listener that the constructor
 * registers.
 */
#include "General.h"

#include <cstring>

#include "Logger.h"
#include "MFile.h"
#include "MPreferences.h"
#include "MStringLocalizer.h"
#include "MWindow.h"
#include "Music.h"
#include "PlatformCursor.h"
#include "SingletonLookup.h"
#include "VideoTimer.h"
#include "WorldTables.h"

General* General::general = nullptr;
General general;

namespace {

// The words in these tables are the keys given to the string localizer, and their positions follow
// the setting values: difficulty 3 belongs to "Hard", texture detail 8 to "Spartan".
const char* const kGameTypeNames[4] = {"campaign", "survival", "timed score", "timed level"};
const char* const kDifficultyBoardNames[5] = {"trivial", "easy", "medium", "challenging", "diabolical"};
const char* const kDifficultyNames[5] = {"Trivial", "Easy", "Medium", "Hard", "Diabolical"};
const char* const kGraphicalComplexityNames[5] = {"Maximum", "Heavy", "Moderate", "Light", "Spartan"};
const char* const kBackgroundComplexityNames[3] = {"Maximum", "Medium", "Light"};
const char* const kTextureDetailNames[9] = {"Maximum", "Heavy",  "Serious", "Moderate", "Medium",
                                            "Light",   "Airy",   "Limited", "Spartan"};

// Largest stored value of each field of the two records; the order check of a
// stored record tests these.
constexpr uint32_t kAudioLimits[4] = {10, 10, 10, 10};
// Indexed by the number ForEachNumber passes, so a number added to the layout table needs a limit
// at the same position, or the check would read past the array.
constexpr uint32_t kOtherLimits[5] = {4, 4, 2, 8, 1};

// Calls `visit(value, number)` for each 4-byte number of a record's table,
// numbered in table order.
template <class Visit>
void ForEachNumber(const uint8_t* data, std::span<const ResourceLayout::LayoutField> fields, Visit visit)
{
    // Skipped fields take no number, which keeps the count in step with the limit tables; a field
    // with a count of 4 takes four numbers in a row.
    int number = 0;
    for (const ResourceLayout::LayoutField& field : fields)
    {
        if ((field.role & ResourceLayout::kSwapAlways) == 0 || field.width != 4)
            continue;
        for (uint32_t i = 0; i < field.count; ++i)
        {
            uint32_t value = 0;
            std::memcpy(&value, data + field.offset + 4 * i, sizeof(value));
            visit(value, number++);
        }
    }
}

// The game's windows report every keyboard and mouse event here.
void NoteUserActivity(void* settings)
{
    static_cast<General*>(settings)->EventReceived();
}

} // namespace

// The singleton pointers stay null until Initialize, which is why methods that may run earlier
// test them. The listener is registered here already, so events can arrive before the timer is
// bound.
General::General()
    : initialized(0), music(nullptr), preferences(nullptr), videoTimer(nullptr), soundEffectsVolumeSetting(0),
      vocalEffectsVolumeSetting(0), droneEffectsVolumeSetting(0), musicEffectsVolumeSetting(0),
      soundEffectsVolume(0.0), vocalEffectsVolume(0.0), droneEffectsVolume(0.0), musicEffectsVolume(0.0),
      lastUserEventTime(0.0), mouseHidden(0), moveMouse(0), gameType(0), difficulty(2), graphicalComplexity(0),
      backgroundComplexity(0), textureDetail(0), distortionsOff(1), gameTypeLabel{}, gameTypeNames{},
      difficultyLabel{}, difficultyBoardNames{}, difficultyNames{}, graphicalComplexityNames{},
      backgroundComplexityNames{}, textureDetailNames{}, firstRun(1), levelStage(0), anyCheat(0), shieldCheat(0),
      shieldRegenerationCheat(0), fuelCheat(0), fuelRegenerationCheat(0), weaponDamageCheat(0), levelTimeCheat(0),
      weaponLevelCheat(0), weaponModeCheat(0), unlimitedFireRateCheat(0), allAircraftCheat(0),
      specialMovesCheat(0), invincibleGoodiesCheat(0), doubleGoodiesCheat(0)
{
    general = this;
    MWindow::SetActivityListener(&NoteUserActivity, this);
}

// Gives up the pointer and the listener only where they still name this object, so another
// instance that took them over keeps them. A listener left behind would call into a destroyed
// object.
General::~General()
{
    if (general == this)
        general = nullptr;
    if (MWindow::ActivityListenerData() == this)
        MWindow::SetActivityListener(nullptr, nullptr);
}

// The music player, preferences store and video timer must exist by now. The chain stops at the
// first one that can't be obtained, and `initialized` is then not set.
bool General::Initialize()
{
    TRACE_FUNCTION();
    if (!ObtainSingleton(music, Music::music, "The Music singleton pointer could not be obtained.") ||
        !ObtainSingleton(preferences, MPreferences::preferences,
                         "The MPreferences singleton pointer could not be obtained.") ||
        !ObtainSingleton(videoTimer, VideoTimer::videoTimer, "The VideoTimer singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    initialized = 1;
    lastUserEventTime = videoTimer->clock;
    CopyLocalizedNames();
    return true;
}

// A missing localizer doesn't fail Initialize: the names stay the empty strings the constructor
// made them.
void General::CopyLocalizedNames()
{
    MStringLocalizer* localizer = MStringLocalizer::stringLocalizer;
    if (localizer == nullptr)
    {
        LOG_MESSAGE("The MStringLocalizer singleton pointer could not be obtained.");
        return;
    }
    // The names are at most 255 characters and always terminated.
    const auto copy = [localizer](const char* key, char* destination) {
        localizer->CopyLocalizedString(key, destination, kNameSize);
        destination[kNameSize - 1] = '\0';
    };
    copy("Game type", gameTypeLabel);
    copy("Difficulty", difficultyLabel);
    for (int i = 0; i < 4; ++i)
        copy(kGameTypeNames[i], gameTypeNames[i]);
    for (int i = 0; i < 5; ++i)
    {
        copy(kDifficultyBoardNames[i], difficultyBoardNames[i]);
        copy(kDifficultyNames[i], difficultyNames[i]);
        copy(kGraphicalComplexityNames[i], graphicalComplexityNames[i]);
    }
    for (int i = 0; i < 3; ++i)
        copy(kBackgroundComplexityNames[i], backgroundComplexityNames[i]);
    for (int i = 0; i < 9; ++i)
        copy(kTextureDetailNames[i], textureDetailNames[i]);
}

// Returns null for a record that is absent, too short or in the other byte order, so callers have
// one case for using defaults. Values are tested here but not clamped.
const uint8_t* General::StoredRecordBytes(uint32_t id, uint32_t size,
                                         std::span<const ResourceLayout::LayoutField> fields, const uint32_t* limits)
{
    if (preferences == nullptr)
        return nullptr;
    uint32_t length = 0;
    const uint8_t* data = preferences->GetPreferenceResource(id, &length);
    if (data == nullptr)
        return nullptr;
    // A record cut short would be read past its end: it counts as missing.
    if (length < size)
    {
        LOG_FORMAT("The preference resource with ID %d is too short; its defaults are used.", static_cast<int>(id));
        return nullptr;
    }
    // A record written by a machine of the other byte order reads as huge
    // values. When every field makes sense only after swapping, the record is
    // foreign and counts as missing, rather than clamping its garbage.
    bool anyOutOfRange = false;
    // Both flags are needed. A foreign difficulty of 2 reads as 33554432, over the limit of 4, and
    // swaps back to 2; if the other numbers fit swapped too, the record is dropped. A native 7 is
    // also over 4 but swaps to 117440512, so the record is kept and the caller clamps it to 4.
    bool allFitSwapped = true;
    ForEachNumber(data, fields, [&](uint32_t value, int number) {
        if (value > limits[number])
            anyOutOfRange = true;
        if (MFile::FlipLong(value) > limits[number])
            allFitSwapped = false;
    });
    if (anyOutOfRange && allFitSwapped)
    {
        LOG_FORMAT("The preference resource with ID %d is in the other byte order; its defaults are used.",
                   static_cast<int>(id));
        return nullptr;
    }
    return data;
}

template <class Record>
bool General::ReadStoredRecord(uint32_t id, std::span<const ResourceLayout::LayoutField> fields,
                               const uint32_t* limits, Record& out)
{
    const uint8_t* data = StoredRecordBytes(id, sizeof(Record), fields, limits);
    // The settings are kept in this machine's order: nothing to convert.
    return data != nullptr && RecordLayout::Read(data, sizeof(Record), fields, false, out);
}

// Without a usable record the defaults are set and stored for the next start; a failed save leaves
// them in force. `firstRun` tells SetVideoTextureMemory which case occurred, so this must run
// before it.
bool General::SetSettingsFromPreferences()
{
    TRACE_FUNCTION();
    OtherSettingsRecord stored;
    if (ReadStoredRecord(kOtherPreferencesID, OtherSettingsLayout::kFields, kOtherLimits, stored))
    {
        firstRun = 0;
        difficulty = stored.difficulty;
        graphicalComplexity = stored.graphicalComplexity;
        backgroundComplexity = stored.backgroundComplexity;
        textureDetail = stored.textureDetail;
        distortionsOff = stored.distortionsOff == 1 ? 1 : 0;
        // The byte order check lets a native record with values out of range through, so they are
        // limited here to stay inside the name tables.
        if (difficulty > 4)
            difficulty = 4;
        if (graphicalComplexity > 4)
            graphicalComplexity = 4;
        if (backgroundComplexity > 2)
            backgroundComplexity = 2;
        if (textureDetail > 8)
            textureDetail = 8;
    }
    else
    {
        distortionsOff = 0;
        graphicalComplexity = 0;
        backgroundComplexity = 0;
        textureDetail = 0;
        difficulty = 2;
        firstRun = 1;
        SaveNewSettingsPreferences();
    }
    return true;
}

// Writes the current fields unswapped, to match the reading side, and at full record size, which
// the length check asks for on the next reading.
bool General::SaveNewSettingsPreferences()
{
    TRACE_FUNCTION();
    OtherSettingsRecord stored{};
    stored.difficulty = difficulty;
    stored.graphicalComplexity = graphicalComplexity;
    stored.backgroundComplexity = backgroundComplexity;
    stored.textureDetail = textureDetail;
    stored.distortionsOff = static_cast<uint32_t>(distortionsOff);
    uint8_t record[kOtherPreferencesSize];
    RecordLayout::Write(stored, OtherSettingsLayout::kFields, false, record);
    if (preferences == nullptr ||
        !preferences->AddPreferenceResource(kOtherPreferencesID, "Other preferences", sizeof(record), record))
    {
        LOG_FORMAT("Could not save other preferences with resource ID %d.", static_cast<int>(kOtherPreferencesID));
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// All four settings are filled before the levels are derived and the music player is told its
// level. Returns true even if saving the defaults fails.
bool General::SetVolumesFromPreferences()
{
    TRACE_FUNCTION();
    AudioSettingsRecord stored;
    const bool found = ReadStoredRecord(kAudioPreferencesID, AudioSettingsLayout::kFields, kAudioLimits, stored);
    if (found)
    {
        // This order must match SaveNewVolumesPreferences, or volumes would trade places between
        // runs.
        uint32_t* settings[4] = {&soundEffectsVolumeSetting, &vocalEffectsVolumeSetting, &droneEffectsVolumeSetting,
                                 &musicEffectsVolumeSetting};
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t value = stored.volumes[i];
            *settings[i] = value > kMaxVolumeSetting ? kMaxVolumeSetting : value;
        }
    }
    else
    {
        soundEffectsVolumeSetting = 4;
        vocalEffectsVolumeSetting = 8;
        droneEffectsVolumeSetting = 2;
        musicEffectsVolumeSetting = 4;
    }
    ComputeVolumeLevels();
    if (music != nullptr)
        music->SetVolumeLevel(static_cast<double>(musicEffectsVolumeSetting) / 10.0);
    if (!found)
        SaveNewVolumesPreferences();
    return true;
}

bool General::SaveNewVolumesPreferences()
{
    TRACE_FUNCTION();
    AudioSettingsRecord stored{};
    stored.volumes[0] = soundEffectsVolumeSetting;
    stored.volumes[1] = vocalEffectsVolumeSetting;
    stored.volumes[2] = droneEffectsVolumeSetting;
    stored.volumes[3] = musicEffectsVolumeSetting;
    uint8_t record[kAudioPreferencesSize];
    RecordLayout::Write(stored, AudioSettingsLayout::kFields, false, record);
    if (preferences == nullptr ||
        !preferences->AddPreferenceResource(kAudioPreferencesID, "Audio preferences", sizeof(record), record))
    {
        LOG_FORMAT("Could not save audio preferences with resource ID %d.", static_cast<int>(kAudioPreferencesID));
        TRACE_FAILURE();
        return false;
    }
    return true;
}

// Has to follow each change to a setting, or the levels go stale. A setting of 4 gives a level of
// 0.4, and 10 gives 1.0.
void General::ComputeVolumeLevels()
{
    soundEffectsVolume = soundEffectsVolumeSetting * 0.1;
    vocalEffectsVolume = vocalEffectsVolumeSetting * 0.1;
    droneEffectsVolume = droneEffectsVolumeSetting * 0.1;
    musicEffectsVolume = musicEffectsVolumeSetting * 0.1;
}

// The volume setters share this pattern: a value over 10 is refused and the old one stays. The
// test comes before the narrowing cast, which could otherwise wrap a large value into the range.
// Nothing is stored until SaveNewVolumesPreferences is called.
bool General::SetSoundEffectsVolumeSetting(unsigned long value)
{
    TRACE_FUNCTION();
    if (value > kMaxVolumeSetting)
    {
        TRACE_FAILURE();
        return false;
    }
    soundEffectsVolumeSetting = static_cast<uint32_t>(value);
    ComputeVolumeLevels();
    return true;
}

bool General::SetVocalEffectsVolumeSetting(unsigned long value)
{
    TRACE_FUNCTION();
    if (value > kMaxVolumeSetting)
    {
        TRACE_FAILURE();
        return false;
    }
    vocalEffectsVolumeSetting = static_cast<uint32_t>(value);
    ComputeVolumeLevels();
    return true;
}

bool General::SetDroneEffectsVolumeSetting(unsigned long value)
{
    TRACE_FUNCTION();
    if (value > kMaxVolumeSetting)
    {
        TRACE_FAILURE();
        return false;
    }
    droneEffectsVolumeSetting = static_cast<uint32_t>(value);
    ComputeVolumeLevels();
    return true;
}

// Unlike the other volume setters, this one also passes the new level to the music player, if one
// is bound.
bool General::SetMusicEffectsVolumeSetting(unsigned long value)
{
    TRACE_FUNCTION();
    if (value > kMaxVolumeSetting)
    {
        TRACE_FAILURE();
        return false;
    }
    musicEffectsVolumeSetting = static_cast<uint32_t>(value);
    ComputeVolumeLevels();
    if (music != nullptr)
        music->SetVolumeLevel(static_cast<double>(value) / 10.0);
    return true;
}

// The world's table holds the one choice of factors; these answer with it
// for the settings as they are now.
double General::ConvertVelocityForDifficulty(double value) const
{
    return WorldConversions::For(difficulty, graphicalComplexity).Velocity(value);
}

double General::ConvertAngularRateForDifficulty(double value) const
{
    return WorldConversions::For(difficulty, graphicalComplexity).AngularRate(value);
}

double General::ConvertDistanceForDifficulty(double value) const
{
    return WorldConversions::For(difficulty, graphicalComplexity).Distance(value);
}

double General::ConvertDamageForDifficulty(double value) const
{
    return WorldConversions::For(difficulty, graphicalComplexity).Damage(value);
}

long General::ConvertQuantityForDifficulty(long value) const
{
    return WorldConversions::For(difficulty, graphicalComplexity).QuantityForDifficulty(value);
}

// The conversion named plain Quantity is the one for graphical complexity; the one for difficulty
// is QuantityForDifficulty.
long General::ConvertQuantityForGraphicalComplexity(long value) const
{
    return WorldConversions::For(difficulty, graphicalComplexity).Quantity(value);
}

double General::ConvertRateForGraphicalComplexity(double value) const
{
    return WorldConversions::For(difficulty, graphicalComplexity).Rate(value);
}

// Leaves settings read from a stored record alone. The smaller size decides: 32 and 128 switch
// distortions off with detail 3, 64 and 128 switch them on with detail 1, and 128 and 128 switch
// them on and keep the detail as it was. The result isn't saved here.
void General::SetVideoTextureMemory(double videoMegabytes, double textureMegabytes)
{
    TRACE_FUNCTION();
    if (firstRun == 0)
        return;
    if (videoMegabytes == 0.0 || textureMegabytes == 0.0 || videoMegabytes <= 32.0 || textureMegabytes <= 32.0)
    {
        distortionsOff = 1;
        textureDetail = 3;
    }
    else if (videoMegabytes > 64.0 && textureMegabytes > 64.0)
    {
        distortionsOff = 0;
    }
    else
    {
        distortionsOff = 0;
        textureDetail = 1;
    }
}

void General::ResetCheats()
{
    TRACE_FUNCTION();
    anyCheat = 0;
    shieldCheat = shieldRegenerationCheat = fuelCheat = fuelRegenerationCheat = 0;
    weaponDamageCheat = levelTimeCheat = weaponLevelCheat = weaponModeCheat = 0;
    unlimitedFireRateCheat = allAircraftCheat = specialMovesCheat = 0;
    invincibleGoodiesCheat = doubleGoodiesCheat = 0;
}

// `anyCheat` is a summary that doesn't follow the switches by itself, so call this after changing
// one. A new switch has to be listed both here and in ResetCheats.
void General::CheckCheats()
{
    TRACE_FUNCTION();
    const int32_t switches[13] = {shieldCheat,      shieldRegenerationCheat, fuelCheat,
                                  fuelRegenerationCheat, weaponDamageCheat, levelTimeCheat,
                                  weaponLevelCheat, weaponModeCheat,         unlimitedFireRateCheat,
                                  allAircraftCheat, specialMovesCheat,       invincibleGoodiesCheat,
                                  doubleGoodiesCheat};
    anyCheat = 0;
    for (int32_t value : switches)
        if (value != 0)
            anyCheat = 1;
}

// The null test covers events that arrive before Initialize has bound the timer.
void General::EventReceived()
{
    // Called for every input event: not traced.
    if (videoTimer != nullptr)
        lastUserEventTime = videoTimer->clock;
}

// `mouseHidden` makes the platform calls alternate: three hides in a row reach the platform once,
// and a single ShowMouse undoes them.
void General::HideMouse()
{
    TRACE_FUNCTION();
    if (mouseHidden != 0)
        return;
    platform::HideCursor();
    mouseHidden = 1;
}

void General::ShowMouse()
{
    TRACE_FUNCTION();
    if (mouseHidden == 0)
        return;
    platform::ShowCursor();
    mouseHidden = 0;
}

void General::SetMouse(bool move)
{
    TRACE_FUNCTION();
    // The flag only ever goes back to clear; nothing asks for more.
    (void)move;
    moveMouse = 0;
}
