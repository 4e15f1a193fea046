// A movie file played into a caller's pixel buffer, on FFmpeg.
//
// Contract:
// - Open() reads the file's header, finds its first picture stream (and its
//   first sound stream, if any), and decodes the first picture to prove the
//   file can be played. A file that cannot be opened, has no picture, a
//   picture of 0 or more than kMaxSide pixels a side, or whose first picture
//   cannot be decoded is refused: false, with LastError() set and the reason
//   in the platform log.
// - The whole sound track is decoded on Open() into interleaved stereo 16-bit
//   frames at the mixer's rate; while the movie plays it is written into the
//   mixer's song stream. Without an open mixer the movie plays silently.
// - SetTarget() names the pixel buffer pictures are drawn into: bytes A, R, G,
//   B per pixel (A = 255), `rowBytes` per row, top row first. The movie draws
//   into its top-left Width() x Height() pixels and nothing else.
// - Time: Start(now) starts (or resumes) the movie clock at `now` (seconds of
//   any monotonic clock the caller keeps using); Task(now) draws the latest
//   picture whose presentation time, counted from the movie's start, has come,
//   and tops up the sound. Stop(now) freezes the clock and silences the sound.
// - IsDone() is true once the last picture has been shown for its duration
//   and the sound has been written out.
// - Nothing here allocates per picture apart from what FFmpeg itself pools.
// - Main thread only. The mixer's song stream is shared with the songs: a
//   movie and a song do not play at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Mixer;

class MovieDecoder
{
public:
    static constexpr int32_t kMaxSide = 4096;

    // `mixer` null: the process's mixer (SystemMixer()).
    explicit MovieDecoder(Mixer* mixer = nullptr);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // The mixer the next Open() decodes its sound for (null: the process's).
    void SetMixer(Mixer* newMixer) { mixer = newMixer; }

    bool Open(const char* path);
    // Releases everything Open() made; silences the movie's sound.
    void Close();
    bool IsOpen() const { return state != nullptr; }

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    // Seconds from the first picture to the end of the last picture or sound.
    double Duration() const;
    bool HasSound() const { return !sound.empty(); }
    // The decoded sound track, stereo frames interleaved, at SoundRate() Hz.
    const std::vector<int16_t>& Sound() const { return sound; }
    uint32_t SoundRate() const { return soundRate; }

    bool SetTarget(uint8_t* pixels, int32_t targetWidth, int32_t targetHeight, int32_t rowBytes);
    void Start(double now);
    void Stop(double now);
    // Back to the first picture; the clock restarts at the next Task() while playing.
    bool Rewind(double now);
    // False when decoding failed (LastError() tells why); the movie then ends.
    bool Task(double now);
    bool IsDone() const { return done; }
    bool IsPlaying() const { return playing; }
    // Pictures drawn into the target since Open().
    uint32_t PicturesShown() const { return picturesShown; }
    // Presentation time of the picture in the target (-1 before the first).
    double ShownTime() const { return shownTime; }
    // The last FFmpeg error code, 0 when none.
    int LastError() const { return lastError; }

private:
    struct State;

    bool DecodeSound(const char* path);
    // Decodes the next picture into the pending frame; false at the end or on an error.
    bool DecodeNext();
    bool DrawReady();
    // Presentation time and end of a decoded picture (an FFmpeg frame).
    double PictureTime(const void* picture) const;
    void NotePictureEnd(const void* picture);
    void FeedSound(double movieTime);
    bool Fail(int code, const char* what);

    Mixer* mixer = nullptr;
    std::unique_ptr<State> state;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* target = nullptr;
    int32_t targetRowBytes = 0;
    std::vector<int16_t> sound;
    uint32_t soundRate = 0;
    uint32_t soundCursor = 0;   // stereo frames written into the song stream
    double clockStart = 0.0;    // the clock's reading at movie time 0
    double pausedAt = 0.0;      // movie time when stopped
    double lastPictureEnd = 0.0;
    double shownTime = -1.0;
    bool playing = false;
    bool pendingValid = false;
    bool pictureEnded = false;
    bool done = false;
    uint32_t picturesShown = 0;
    int lastError = 0;
};

} // namespace platform
