// The song player: the audio files of the sub-folders of the data folder's
// "Music" folder, grouped by category (0 the menus, 1 the game, 2 the win
// screen; "Common" serves all three). A pick avoids the last one or two songs;
// songs start at once, fade out over a second, can fade out into a song of
// another category, pause and resume with the game timer, follow the music
// volume setting, and show their title, artist and album over the menus.
//
// Songs are decoded on the main thread (Update) into the mixer's song
// stream, which holds about three quarters of a second ahead.
//
// One instance, the global `music`, reached through `Music::music`.
#pragma once

#include <cstdint>

#include "PlatformSong.h"
#include "ProgramRandom.h"

class TextRenderer;
class VideoTimer;

// Whom the songs play for: the clock their fades and title are timed by and
// the generator their picks draw from. A world hands its own with the calls
// it makes; the program's (`Music::program`) serve the rest. Nothing is lent.
struct SongsFor
{
    const VideoTimer* clock = nullptr;
    RandomGenerator* random = nullptr;
};

namespace platform {
class Mixer;
}

enum MusicSongCategory : int16_t
{
    musicSongInterface = 0,
    musicSongGame = 1,
    musicSongWin = 2,
};

struct MusicSongEntry
{
    char subfolder[256] = {};
    char fileName[256] = {};
};

class Music
{
public:
    static constexpr int16_t kCategories = 3;
    static constexpr int16_t kMaxSongs = 128;
    static constexpr int16_t kNoCategory = 99;
    static constexpr double kFadeTime = 1.0;
    // Song frames decoded per read.
    static constexpr uint32_t kStagingFrames = 4096;

    enum Mode : int32_t
    {
        modeOff = 0,
        modePlaying = 1,
        modeFadingIn = 2,
        modeFadingOut = 3,
        modeStopped = 6,
        modeFadeThenRestart = 7,
    };

    static Music* music;

    // The program's clock (from Initialize) and generator: what the songs
    // play for when a call names no one else.
    SongsFor program{nullptr, &programRandom};

    Music();
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Takes the inventory of the song files; `output` is the mixer to play on
    // (the process's own when null).
    bool Initialize(const char* dataFolderName, platform::Mixer* output = nullptr);
    void StartPlayingSong(int16_t category) { StartPlayingSong(program, category); }
    void StartPlayingSong(const SongsFor& as, int16_t category);
    void FadeOutAndRestart(int16_t category) { FadeOutAndRestart(program, category); }
    void FadeOutAndRestart(const SongsFor& as, int16_t category);
    void FadeOutSong() { FadeOutSong(program); }
    void FadeOutSong(const SongsFor& as);
    void PauseSong();
    void RestartSong();
    void SetVolumeLevel(double level) { SetVolumeLevel(program, level); }
    void SetVolumeLevel(const SongsFor& as, double level);
    // The loaded song's rate (1.0 as recorded, 2.0 twice as fast and an
    // octave higher, 0 held); a song starts or restarts at 1.0. Nothing
    // without a song.
    void SetPlaybackRate(double rate);
    void Update() { Update(program); }
    void Update(const SongsFor& as);
    void Draw();
    void StartTemporaryFade(double duration);
    void ResetTemporaryFade(double duration);
    void ShutDown();
    bool IsMovieFile(const char* folder, const char* fileName);
    void StartPlayingSongVolumized() {}
    void StartPlayingSongDelayed() {}
    void CueNewSong() {}
    void CloseAllSongs() {}
    void HandleMovieError() {}

    int16_t NumberSongs(int16_t category) const
    {
        return category >= 0 && category < kCategories ? numberSongs[category] : 0;
    }
    const MusicSongEntry* Song(int16_t category, int16_t index) const;
    bool SongLoaded() const { return decoder.IsOpen(); }

    int32_t initialized = 0;
    int32_t mode = modeOff;
    VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    platform::Mixer* mixer = nullptr;
    int32_t available = 1;
    int32_t active = 1;
    double currentVolume = 255.0;
    double targetVolume = 255.0;
    double volumeLevel = 0.0;
    int16_t movieVolume = 255;
    double fadeStartTime = 0.0;
    int16_t currentCategory = kNoCategory;
    int16_t currentSong = -1;
    int16_t cuedCategory = 0;
    int16_t lastSong = -1;
    int16_t songBeforeLast = -1;

    // The title display.
    int32_t hasTitle = 0;
    int32_t hasName = 0;
    int32_t hasArtist = 0;
    int32_t hasAlbum = 0;
    char name[256] = {};
    char artist[256] = {};
    char album[256] = {};
    double nameX = 0.0, artistX = 0.0, albumX = 0.0;
    double nameSpeed = 0.0, artistSpeed = 0.0, albumSpeed = 0.0;
    double titleStartTime = 0.0;
    double slideStartTime = 0.0;
    double titleFade = 0.0;
    int32_t titleShowing = 0;
    // The game area, from which the title is placed (its top right corner).
    double gameAreaWidth = 0.0;
    double gameAreaHeight = 0.0;

    int32_t movieStarted = 0;
    int32_t continueAfterEnd = 1;
    int32_t temporaryFadeActive = 0;
    double temporaryFadeEnd = 0.0;
    double temporaryFadeLevel = 0.0;

private:
    static double Now(const SongsFor& as);
    void PreFlightSongs(const char* dataFolderName);
    // Opens the song of `index` in the current category; false (logged) when it does not play.
    bool OpenSong(int16_t index);
    void StartNewSong(const SongsFor& as);
    void FinishStartingMovie(const SongsFor& as);
    void GetMovieData();
    void DisposeSong();
    void SendVolume();
    // Keeps the mixer's song stream filled from the decoder.
    void FeedSong();
    bool SongDone() const;
    static int16_t DrawSong(const SongsFor& as, int16_t count);

    MusicSongEntry songs[kCategories][kMaxSongs];
    int16_t numberSongs[kCategories] = {};
    char dataFolder[256] = {};
    platform::SongDecoder decoder;
    int16_t staging[2 * kStagingFrames] = {};
    uint32_t stagedFrames = 0;
    uint32_t stagedOffset = 0;
    bool paused = false;
};

extern Music music;
