// Songs: any audio file FFmpeg reads, decoded into interleaved stereo 16-bit
// frames at the mixer's rate, with its title, artist and album tags; and the
// encoder the data builder makes its songs with.
//
// The decoder's buffers are made when a file is opened and reused for every
// read: reading allocates only when a packet decodes into more frames than
// any before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct AVFrame;
struct SwrContext;

namespace platform {

struct SongTags
{
    std::string title;
    std::string artist;
    std::string album;
};

class SongDecoder
{
public:
    SongDecoder() = default;
    ~SongDecoder();
    SongDecoder(const SongDecoder&) = delete;
    SongDecoder& operator=(const SongDecoder&) = delete;

    // Opens `path` and makes its first audio stream ready to decode at
    // `outputRate` Hz; false, with the reason in `error`, when it cannot.
    bool Open(const char* path, uint32_t outputRate, std::string* error);
    void Close();
    bool IsOpen() const { return format != nullptr; }

    // Decodes up to `maxFrames` stereo frames into `out`; fewer at the end of
    // the song or on an error (Ended() / Failed() tell which).
    uint32_t Read(int16_t* out, uint32_t maxFrames);
    bool Ended() const { return ended; }
    bool Failed() const { return failed; }
    // The tags read when the file was opened; empty texts for missing ones.
    const SongTags& Tags() const { return tags; }

private:
    // Decodes the next frame into `pending`; false at the end or on an error.
    bool DecodeMore();

    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* resampler = nullptr;
    int stream = -1;
    uint32_t rate = 0;
    std::vector<int16_t> pending;  // converted frames not yet handed out
    uint32_t pendingFrames = 0;
    uint32_t pendingOffset = 0;
    bool draining = false;
    bool ended = false;
    bool failed = false;
    SongTags tags;
};

// Writes `frames` interleaved stereo 16-bit frames at `rate` Hz as a FLAC
// file with `tags`; the same input gives the same bytes. False, with the
// reason in `error`, on failure.
bool EncodeSong(const char* path, const int16_t* samples, uint32_t frames, uint32_t rate, const SongTags& tags,
                std::string* error);

} // namespace platform
