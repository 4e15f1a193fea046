// The settings singleton.
//
// Holds the four volume settings and their levels, the game type, the
// difficulty, the graphical and background complexity, the texture detail, the
// distortions switch, the localized names the screens show for them, the cheat
// switches, the level stage, the cursor state and the time of the latest user
// event. The volumes are kept as preference 3000 and the detail settings as
// preference 3001 in the preferences store; object kinds scale their values by
// the difficulty and the graphical complexity through the conversions.
//
// One instance, the global `general`, reached through `General::general`. Other
// singletons read its fields directly. Main thread only.
#pragma once

#include <cstdint>

#include "SettingsRecords.h"

class MPreferences;

class Music;
class VideoTimer;

class General
{
public:
    static General* general;

    static constexpr uint32_t kAudioPreferencesID = 3000;
    static constexpr uint32_t kOtherPreferencesID = 3001;
    static constexpr uint32_t kAudioPreferencesSize = sizeof(AudioSettingsRecord);
    static constexpr uint32_t kOtherPreferencesSize = sizeof(OtherSettingsRecord);
    static constexpr uint32_t kMaxVolumeSetting = 10;
    static constexpr int kNameSize = 256;

    General();
    ~General();
    General(const General&) = delete;
    General& operator=(const General&) = delete;

    // Binds the music player, the preferences store and the video timer, then
    // copies the localized names. No already-initialized check.
    bool Initialize();

    bool SetSettingsFromPreferences();
    bool SaveNewSettingsPreferences();
    bool SetVolumesFromPreferences();
    bool SaveNewVolumesPreferences();

    bool SetSoundEffectsVolumeSetting(unsigned long value);
    bool SetVocalEffectsVolumeSetting(unsigned long value);
    bool SetDroneEffectsVolumeSetting(unsigned long value);
    bool SetMusicEffectsVolumeSetting(unsigned long value);

    double ConvertVelocityForDifficulty(double value) const;
    double ConvertAngularRateForDifficulty(double value) const;
    double ConvertDistanceForDifficulty(double value) const;
    double ConvertDamageForDifficulty(double value) const;
    long ConvertQuantityForDifficulty(long value) const;
    long ConvertQuantityForGraphicalComplexity(long value) const;
    double ConvertRateForGraphicalComplexity(double value) const;

    // Detail defaults from the display memory (megabytes), on a first run only.
    void SetVideoTextureMemory(double videoMegabytes, double textureMegabytes);

    void ResetCheats();
    void CheckCheats();

    // Records the game clock as the time of the latest user event. Never fails.
    void EventReceived();

    void HideMouse();
    void ShowMouse();
    bool IsMouseHidden() const { return mouseHidden != 0; }
    void SetMouse(bool move);
    bool MoveMouse() const { return moveMouse != 0; }

    // The display-mode library is part of the program.
    static bool IsModeloomAvailable() { return true; }

    int32_t initialized;
    Music* music;
    MPreferences* preferences;
    VideoTimer* videoTimer;

    uint32_t soundEffectsVolumeSetting;
    uint32_t vocalEffectsVolumeSetting;
    uint32_t droneEffectsVolumeSetting;
    uint32_t musicEffectsVolumeSetting;
    double soundEffectsVolume;
    double vocalEffectsVolume;
    double droneEffectsVolume;
    double musicEffectsVolume;

    double lastUserEventTime;
    int32_t mouseHidden;
    int32_t moveMouse;

    uint32_t gameType;
    uint32_t difficulty;
    uint32_t graphicalComplexity;
    uint32_t backgroundComplexity;
    uint32_t textureDetail;
    int32_t distortionsOff;

    char gameTypeLabel[kNameSize];
    char gameTypeNames[4][kNameSize];
    char difficultyLabel[kNameSize];
    char difficultyBoardNames[5][kNameSize];
    char difficultyNames[5][kNameSize];
    char graphicalComplexityNames[5][kNameSize];
    char backgroundComplexityNames[3][kNameSize];
    char textureDetailNames[9][kNameSize];

    int32_t firstRun;
    int32_t levelStage;
    int32_t anyCheat;

    int32_t shieldCheat;
    int32_t shieldRegenerationCheat;
    int32_t fuelCheat;
    int32_t fuelRegenerationCheat;
    int32_t weaponDamageCheat;
    int32_t levelTimeCheat;
    int32_t weaponLevelCheat;
    int32_t weaponModeCheat;
    int32_t unlimitedFireRateCheat;
    int32_t allAircraftCheat;
    int32_t specialMovesCheat;
    int32_t invincibleGoodiesCheat;
    int32_t doubleGoodiesCheat;

private:
    void ComputeVolumeLevels();
    void CopyLocalizedNames();
    // Copies the stored record `id` into `out` when it has at least the
    // record's bytes and its numbers make sense in this machine's byte order
    // (`limits`: the largest value of each number, in table order); false
    // otherwise.
    template <class Record>
    bool ReadStoredRecord(uint32_t id, std::span<const ResourceLayout::LayoutField> fields, const uint32_t* limits,
                          Record& out);
    const uint8_t* StoredRecordBytes(uint32_t id, uint32_t size, std::span<const ResourceLayout::LayoutField> fields,
                                     const uint32_t* limits);
};

extern General general;
