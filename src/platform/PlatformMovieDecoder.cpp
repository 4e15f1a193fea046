/*
 * Plays a movie file through FFmpeg: pictures are decoded one ahead and drawn when due, while the
 * whole sound track is decoded to memory up front. Open builds the FFmpeg state, decodes the first
 * picture, then reads the sound from a second opening of the file. After that the caller sets a
 * target, calls Start, and calls Task repeatedly with its own clock; Task draws the latest due
 * picture and passes sound to the mixer. The movie's time is the caller's `now` less clockStart,
 * and Start, Stop and Rewind work by moving clockStart and pausedAt. Sound follows that clock, not
 * the other way round. Failures leave an FFmpeg error code in lastError.
 */
#include "PlatformMovieDecoder.h"

#include "PlatformFFmpeg.h"
#include "PlatformLog.h"
#include "PlatformMixer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The longest sound track kept in memory; the rest plays silently.
constexpr double kMaxSoundSeconds = 600.0;

// FFmpeg's free functions take the address of a pointer so they can null it. Here that is the
// closer's own parameter, which is enough because unique_ptr forgets the pointer itself. The four
// closers below work the same way.
struct FormatCloser
{
    void operator()(AVFormatContext* context) const { FFmpeg().avformat_close_input(&context); }
};
struct CodecCloser
{
    void operator()(AVCodecContext* context) const { FFmpeg().avcodec_free_context(&context); }
};
struct FrameCloser
{
    void operator()(AVFrame* frame) const { FFmpeg().av_frame_free(&frame); }
};
struct PacketCloser
{
    void operator()(AVPacket* packet) const { FFmpeg().av_packet_free(&packet); }
};
struct ResamplerCloser
{
    void operator()(SwrContext* context) const { FFmpeg().swr_free(&context); }
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerCloser>;

// Answers null with the code in `error` on failure. avformat_open_input frees its own context when
// it fails, so `raw` needs an owner only after it succeeds; from then on a failed stream probe
// closes the file through FormatPtr.
FormatPtr OpenFormat(const char* path, int* error)
{
    AVFormatContext* raw = nullptr;
    *error = FFmpeg().avformat_open_input(&raw, path, nullptr, nullptr);
    if (*error < 0)
        return nullptr;
    FormatPtr format(raw);
    *error = FFmpeg().avformat_find_stream_info(format.get(), nullptr);
    if (*error < 0)
        return nullptr;
    return format;
}

// Answers an opened decoder for the stream, or null with the code in `error`. The stream's
// parameters must be copied in before avcodec_open2, since many decoders need the size, rate or
// extra data they carry.
CodecPtr OpenCodec(const AVStream* stream, int* error)
{
    const AVCodec* codec = FFmpeg().avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr)
    {
        *error = AVERROR_DECODER_NOT_FOUND;
        return nullptr;
    }
    CodecPtr context(FFmpeg().avcodec_alloc_context3(codec));
    if (!context)
    {
        *error = AVERROR(ENOMEM);
        return nullptr;
    }
    *error = FFmpeg().avcodec_parameters_to_context(context.get(), stream->codecpar);
    if (*error < 0)
        return nullptr;
    // One thread: decoding stays on the caller's thread and its results do
    // not depend on the machine.
    context->thread_count = 1;
    *error = FFmpeg().avcodec_open2(context.get(), codec, nullptr);
    if (*error < 0)
        return nullptr;
    return context;
}

double Seconds(int64_t timestamp, AVRational base)
{
    return static_cast<double>(timestamp) * av_q2d(base);
}

} // namespace

// Everything FFmpeg holds for the open movie; a null `state` means no movie is open. Members are
// destroyed in reverse order, so the frames and the decoder go before the format context.
struct MovieDecoder::State
{
    FormatPtr format;
    CodecPtr codec;
    PacketPtr packet;
    FramePtr pending;  // the next picture, decoded but not yet due
    FramePtr ready;    // the latest picture that is due, not yet drawn
    // A plain pointer because sws_getCachedContext takes the old context and gives back the one to
    // keep. The destructor frees it, and null is allowed there.
    SwsContext* scaler = nullptr;
    int stream = -1;
    // Stream timestamps count in this unit, from firstTimestamp, so that the movie's own time
    // starts at 0 even when the file's stamps do not.
    AVRational timeBase{1, 1};
    int64_t firstTimestamp = 0;
    // Set once the file has no more packets and the decoder has been told to give up what it
    // holds. No packet may be sent after that until Rewind flushes the decoder.
    bool flushing = false;

    ~State() { FFmpeg().sws_freeContext(scaler); }
};

// A null mixer means SystemMixer(), which is looked up again at each use.
MovieDecoder::MovieDecoder(Mixer* theMixer) : mixer(theMixer) {}

MovieDecoder::~MovieDecoder()
{
    Close();
}

// Records the code, logs it and answers false, so callers can return its result directly. A code
// of 0 becomes AVERROR_UNKNOWN, so a failure always leaves lastError set. It also works before
// FFmpeg is loaded, when av_strerror cannot be called and the default text stands.
bool MovieDecoder::Fail(int code, const char* what)
{
    lastError = code != 0 ? code : AVERROR_UNKNOWN;
    char text[AV_ERROR_MAX_STRING_SIZE] = "FFmpeg is not loaded";
    if (FFmpegLoaded())
        FFmpeg().av_strerror(lastError, text, sizeof(text));
    PLATFORM_LOG_FORMAT("%s (%s).", what, text);
    return false;
}

// Closes any earlier movie first, even if this opening then fails. On success the movie is stopped
// at time 0 with its first picture pending; nothing is drawn until SetTarget, Start and Task are
// called.
bool MovieDecoder::Open(const char* path)
{
    PLATFORM_TRACE_FUNCTION();
    Close();
    lastError = 0;
    if (path == nullptr)
        return Fail(AVERROR(EINVAL), "No movie file was named");
    if (WaitForFFmpeg() == nullptr)
        return Fail(AVERROR(ENOSYS), "The movie file could not be opened");

    // Built in a local and moved into `state` only when complete, so each early return frees what
    // was made so far and leaves no movie open.
    auto opened = std::make_unique<State>();
    int error = 0;
    opened->format = OpenFormat(path, &error);
    if (!opened->format)
        return Fail(error, "The movie file could not be opened");
    opened->stream = FFmpeg().av_find_best_stream(opened->format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (opened->stream < 0)
        return Fail(opened->stream, "The movie file holds no picture");
    AVStream* stream = opened->format->streams[opened->stream];
    const int32_t side[2] = {stream->codecpar->width, stream->codecpar->height};
    if (side[0] <= 0 || side[1] <= 0 || side[0] > kMaxSide || side[1] > kMaxSide)
    {
        PLATFORM_LOG_FORMAT("The movie's picture of %d x %d pixels is refused.", side[0], side[1]);
        lastError = AVERROR_INVALIDDATA;
        return false;
    }
    // Packets of the other streams are dropped by the demuxer, so DecodeNext does not read through
    // sound packets it has no use for.
    for (unsigned i = 0; i < opened->format->nb_streams; ++i)
    {
        if (static_cast<int>(i) != opened->stream)
            opened->format->streams[i]->discard = AVDISCARD_ALL;
    }
    opened->codec = OpenCodec(stream, &error);
    if (!opened->codec)
        return Fail(error, "The movie's pictures cannot be decoded");
    opened->timeBase = stream->time_base;
    opened->firstTimestamp = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    opened->packet.reset(FFmpeg().av_packet_alloc());
    opened->pending.reset(FFmpeg().av_frame_alloc());
    opened->ready.reset(FFmpeg().av_frame_alloc());
    if (!opened->packet || !opened->pending || !opened->ready)
        return Fail(AVERROR(ENOMEM), "The movie's decoder could not be made");

    width = side[0];
    height = side[1];
    state = std::move(opened);
    pendingValid = false;
    pictureEnded = false;
    done = false;
    playing = false;
    picturesShown = 0;
    // Below any real picture time: no picture has been drawn yet.
    shownTime = -1.0;
    lastPictureEnd = 0.0;
    clockStart = pausedAt = 0.0;
    // A movie whose first picture cannot be decoded is no movie.
    if (!DecodeNext())
    {
        // DecodeNext can fail without setting lastError, when the file ends before any picture
        // comes out; that case is reported as invalid data.
        const int code = lastError != 0 ? lastError : AVERROR_INVALIDDATA;
        Close();
        return Fail(code, "The movie's first picture could not be decoded");
    }
    if (!DecodeSound(path))
    {
        const int code = lastError;
        Close();
        return Fail(code, "The movie's sound could not be decoded");
    }
    return true;
}

// Decodes the sound track into `sound` as interleaved 16-bit stereo at the mixer's rate, so
// FeedSound can copy it with no conversion. It opens the file anew because reading sound packets
// through the picture's format context would move that reader past pictures not yet decoded.
// Answers true with `sound` empty when there is no sound stream.
bool MovieDecoder::DecodeSound(const char* path)
{
    sound.clear();
    soundCursor = 0;
    soundRate = mixer != nullptr ? mixer->DeviceRate() : SystemMixer().DeviceRate();
    int error = 0;
    FormatPtr format = OpenFormat(path, &error);
    if (!format)
    {
        lastError = error;
        return false;
    }
    const int index = FFmpeg().av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        return true;  // a silent movie
    for (unsigned i = 0; i < format->nb_streams; ++i)
    {
        if (static_cast<int>(i) != index)
            format->streams[i]->discard = AVDISCARD_ALL;
    }
    CodecPtr codec = OpenCodec(format->streams[index], &error);
    if (!codec)
    {
        lastError = error;
        return false;
    }
    if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0)
    {
        lastError = AVERROR_INVALIDDATA;
        return false;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* rawResampler = nullptr;
    error = FFmpeg().swr_alloc_set_opts2(&rawResampler, &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(soundRate),
                                &codec->ch_layout, codec->sample_fmt, codec->sample_rate, 0, nullptr);
    // Takes ownership before the error check, so the resampler is freed on the failing paths too.
    ResamplerPtr resampler(rawResampler);
    if (error < 0 || (error = FFmpeg().swr_init(resampler.get())) < 0)
    {
        lastError = error;
        return false;
    }
    PacketPtr packet(FFmpeg().av_packet_alloc());
    FramePtr frame(FFmpeg().av_frame_alloc());
    if (!packet || !frame)
    {
        lastError = AVERROR(ENOMEM);
        return false;
    }
    // Counted in samples, two to a frame: at 48000 Hz, 600 s gives 28,800,000 frames, or
    // 57,600,000 samples.
    const size_t limit = static_cast<size_t>(kMaxSoundSeconds * soundRate) * 2;
    bool truncated = false;
    // Appends what the resampler gives for `frame` (null: what it still holds).
    auto convert = [&](const AVFrame* input) -> bool {
        const int inSamples = input != nullptr ? input->nb_samples : 0;
        // An upper bound on the frames to come, counting what the resampler already holds. The
        // buffer grows to that bound and is then cut to what was made: with room for 1100 frames
        // and 1024 made, it grows by 2200 samples and keeps 2048.
        const int room = FFmpeg().swr_get_out_samples(resampler.get(), inSamples);
        if (room < 0)
            return false;
        const size_t start = sound.size();
        if (start + static_cast<size_t>(room) * 2 > limit)
        {
            // Reaching the limit is not an error: the sound so far is kept, and the reading loop
            // stops at its next check.
            truncated = true;
            return true;
        }
        sound.resize(start + static_cast<size_t>(room) * 2);
        // Taken after the resize, which may move the vector's storage.
        uint8_t* out = reinterpret_cast<uint8_t*>(sound.data() + start);
        const int made = FFmpeg().swr_convert(resampler.get(), &out, room,
                                     input != nullptr ? const_cast<const uint8_t**>(input->extended_data) : nullptr,
                                     inSamples);
        if (made < 0)
        {
            sound.resize(start);
            return false;
        }
        sound.resize(start + static_cast<size_t>(made) * 2);
        return true;
    };
    // Converts every frame the decoder has ready. EAGAIN (it wants another packet) and EOF (it is
    // empty) are both normal ends; other errors fail the whole sound track.
    auto drain = [&]() -> bool {
        for (;;)
        {
            const int result = FFmpeg().avcodec_receive_frame(codec.get(), frame.get());
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            const bool converted = convert(frame.get());
            FFmpeg().av_frame_unref(frame.get());
            if (!converted)
                return false;
        }
    };
    bool ok = true;
    while (ok && !truncated && FFmpeg().av_read_frame(format.get(), packet.get()) >= 0)
    {
        if (packet->stream_index == index)
        {
            // A damaged packet loses its own sound only.
            if (FFmpeg().avcodec_send_packet(codec.get(), packet.get()) >= 0)
                ok = drain();
        }
        FFmpeg().av_packet_unref(packet.get());
    }
    if (ok && !truncated)
    {
        // A null packet makes the decoder release its delayed frames. Only then is the resampler
        // emptied, since those frames still pass through it; skipping either step would lose the
        // end of the sound.
        FFmpeg().avcodec_send_packet(codec.get(), nullptr);
        ok = drain() && convert(nullptr);
    }
    if (truncated)
        PLATFORM_LOG_FORMAT("The movie's sound is cut after %d seconds.", static_cast<int>(kMaxSoundSeconds));
    if (!ok)
    {
        lastError = AVERROR_INVALIDDATA;
        return false;
    }
    sound.shrink_to_fit();
    return true;
}

// Can be called with no movie open, and keeps lastError so that a caller can still report why it
// closed. The target is forgotten too, so SetTarget is needed again after each Open.
void MovieDecoder::Close()
{
    // A stopped movie has already stopped its song in Stop, so the mixer is touched only while
    // playing.
    if (playing && !sound.empty())
        (mixer != nullptr ? *mixer : SystemMixer()).StopSong();
    state.reset();
    sound.clear();
    sound.shrink_to_fit();
    soundCursor = 0;
    target = nullptr;
    targetRowBytes = 0;
    width = height = 0;
    playing = false;
    pendingValid = false;
    pictureEnded = false;
    done = false;
}

// The longest of the container's stated length, the decoded sound and the end of the last picture
// seen. For example, 960,000 samples at 48000 Hz are 480,000 frames, or 10 s. The answer can grow
// during play as lastPictureEnd moves on.
double MovieDecoder::Duration() const
{
    double seconds = 0.0;
    if (state && state->format->duration > 0)
        seconds = static_cast<double>(state->format->duration) / AV_TIME_BASE;
    if (soundRate > 0)
        seconds = std::max(seconds, static_cast<double>(sound.size() / 2) / soundRate);
    return std::max(seconds, lastPictureEnd);
}

// The buffer must hold the whole picture at 4 bytes a pixel; a larger one is filled only from its
// top left corner, without scaling. Only the pointer is kept, so the memory must stay valid until
// another target is set or the movie is closed.
bool MovieDecoder::SetTarget(uint8_t* pixels, int32_t targetWidth, int32_t targetHeight, int32_t rowBytes)
{
    if (!state || pixels == nullptr || targetWidth < width || targetHeight < height || rowBytes < targetWidth * 4)
    {
        lastError = AVERROR(EINVAL);
        return false;
    }
    target = pixels;
    targetRowBytes = rowBytes;
    return true;
}

// Fills `pending` with the next picture and sets pendingValid, or sets pictureEnded and answers
// false. It asks the decoder first and reads a packet only when the decoder wants one, because one
// packet may yield no picture or several. Needs an open `state`.
bool MovieDecoder::DecodeNext()
{
    State& s = *state;
    for (;;)
    {
        const int received = FFmpeg().avcodec_receive_frame(s.codec.get(), s.pending.get());
        if (received >= 0)
        {
            pendingValid = true;
            return true;
        }
        if (received == AVERROR_EOF)
        {
            pictureEnded = true;
            return false;
        }
        if (received != AVERROR(EAGAIN))
        {
            lastError = received;
            pictureEnded = true;
            return false;
        }
        // Once flushing there is nothing left to send, so a decoder still asking for input counts
        // as ended; otherwise the loop would go on reading at the end of the file.
        if (s.flushing)
        {
            pictureEnded = true;
            return false;
        }
        const int read = FFmpeg().av_read_frame(s.format.get(), s.packet.get());
        if (read < 0)
        {
            // The end of the file: take what the decoder still holds.
            s.flushing = true;
            FFmpeg().avcodec_send_packet(s.codec.get(), nullptr);
            continue;
        }
        if (s.packet->stream_index == s.stream)
        {
            const int sent = FFmpeg().avcodec_send_packet(s.codec.get(), s.packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN))
                lastError = sent;  // a damaged packet: its picture is skipped
        }
        FFmpeg().av_packet_unref(s.packet.get());
    }
}

// Seconds from the movie's start. With a time base of 1/600 and a first timestamp of 1200, a stamp
// of 1500 gives 300/600 = 0.5 s. A picture with no timestamp at all counts as time 0 and so is due
// at once.
double MovieDecoder::PictureTime(const void* picture) const
{
    const AVFrame* frame = static_cast<const AVFrame*>(picture);
    int64_t stamp = frame->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE)
        stamp = frame->pts != AV_NOPTS_VALUE ? frame->pts : state->firstTimestamp;
    return Seconds(stamp - state->firstTimestamp, state->timeBase);
}

// Called for skipped pictures as well as drawn ones, so Duration also covers how long the last
// picture stays up: one at 9.96 s lasting 0.04 s ends the movie no earlier than 10 s.
void MovieDecoder::NotePictureEnd(const void* picture)
{
    const AVFrame* frame = static_cast<const AVFrame*>(picture);
    const double length = frame->pkt_duration > 0 ? Seconds(frame->pkt_duration, state->timeBase) : 0.0;
    lastPictureEnd = std::max(lastPictureEnd, PictureTime(picture) + length);
}

// Converts `ready` into the target and releases it on every path, leaving it empty for the next
// picture. With no target the picture is used up and the answer is true, but picturesShown and
// shownTime do not change.
bool MovieDecoder::DrawReady()
{
    State& s = *state;
    AVFrame* frame = s.ready.get();
    const double time = PictureTime(frame);
    NotePictureEnd(frame);
    bool drawn = true;
    if (target != nullptr)
    {
        // The target was checked against the size found at Open, so a picture that changes size in
        // mid-stream is refused rather than written.
        if (frame->width != width || frame->height != height)
        {
            lastError = AVERROR_INVALIDDATA;
            drawn = false;
        }
        else
        {
            // Reuses the scaler while size and pixel format stay the same and replaces it when the
            // format changes. The old pointer may have been freed by this call, so the result must
            // be stored back.
            s.scaler = FFmpeg().sws_getCachedContext(s.scaler, width, height, static_cast<AVPixelFormat>(frame->format), width,
                                            height, AV_PIX_FMT_ARGB, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr,
                                            nullptr, nullptr);
            if (s.scaler == nullptr)
            {
                lastError = AVERROR(EINVAL);
                drawn = false;
            }
            else
            {
                uint8_t* planes[4] = {target, nullptr, nullptr, nullptr};
                int strides[4] = {targetRowBytes, 0, 0, 0};
                FFmpeg().sws_scale(s.scaler, frame->data, frame->linesize, 0, height, planes, strides);
                ++picturesShown;
                shownTime = time;
            }
        }
    }
    FFmpeg().av_frame_unref(frame);
    return drawn;
}

// Offers the mixer all the sound not yet written and moves soundCursor, counted in stereo frames,
// by the number WriteSong returns; the rest waits for the next call.
void MovieDecoder::FeedSound(double movieTime)
{
    Mixer& out = mixer != nullptr ? *mixer : SystemMixer();
    if (sound.empty() || !out.IsOpen())
        return;
    const uint32_t total = static_cast<uint32_t>(sound.size() / 2);
    // Keep the sound where the clock says the movie is when the stream runs dry.
    if (out.SongFramesQueued() == 0 && movieTime > 0.0)
    {
        // Skips sound whose time has passed. At 48000 Hz and 2.0 s the clock stands at frame
        // 96000, so a cursor at 90000 jumps 6000 frames (0.125 s) ahead. A cursor already further
        // on is never moved back.
        const double behind = movieTime * soundRate;
        if (behind > soundCursor)
            soundCursor = static_cast<uint32_t>(std::min<double>(behind, total));
    }
    if (soundCursor >= total)
        return;
    soundCursor += out.WriteSong(sound.data() + static_cast<size_t>(soundCursor) * 2, total - soundCursor);
}

// Resumes from pausedAt: stopped at 3 s and started at now = 10, clockStart becomes 7, so the
// movie's time is again 3. A finished movie does not start until Rewind clears `done`.
void MovieDecoder::Start(double now)
{
    if (!state || playing || done)
        return;
    clockStart = now - pausedAt;
    playing = true;
    FeedSound(pausedAt);
}

void MovieDecoder::Stop(double now)
{
    if (!state || !playing)
        return;
    pausedAt = now - clockStart;
    playing = false;
    if (!sound.empty())
    {
        Mixer& out = mixer != nullptr ? *mixer : SystemMixer();
        // What was queued but not heard is written again on the next start.
        const uint32_t queued = out.SongFramesQueued();
        // For example, a cursor at 96000 with 9600 frames still queued goes back to 86400. The
        // queue must be measured before StopSong ends the song.
        soundCursor = soundCursor > queued ? soundCursor - queued : 0;
        out.StopSong();
    }
}

// Goes back to time 0 and decodes the first picture again, keeping the movie playing or stopped as
// it was. The clock, sound and flags are reset even when the seek fails.
bool MovieDecoder::Rewind(double now)
{
    if (!state)
        return false;
    State& s = *state;
    const int sought = FFmpeg().avformat_seek_file(s.format.get(), s.stream, INT64_MIN, s.firstTimestamp, s.firstTimestamp,
                                          AVSEEK_FLAG_BACKWARD);
    // Drops pictures decoded from the old position and lets a decoder that was drained at the end
    // of the file take packets again.
    FFmpeg().avcodec_flush_buffers(s.codec.get());
    FFmpeg().av_frame_unref(s.pending.get());
    FFmpeg().av_frame_unref(s.ready.get());
    s.flushing = false;
    pendingValid = false;
    pictureEnded = false;
    done = false;
    pausedAt = 0.0;
    clockStart = now;
    soundCursor = 0;
    if (!sound.empty())
        (mixer != nullptr ? *mixer : SystemMixer()).StopSong();
    if (sought < 0)
    {
        lastError = sought;
        return false;
    }
    if (!DecodeNext())
        return false;
    if (playing)
        FeedSound(0.0);
    return true;
}

// Must be called often while playing, since both pictures and sound advance only here. Answers
// false with no movie open or on a new error, and true when the movie is merely stopped.
bool MovieDecoder::Task(double now)
{
    if (!state)
        return false;
    if (!playing)
        return true;
    const double movieTime = now - clockStart;
    // Compared at the end, so an error left by an earlier call is not reported again.
    const int before = lastError;
    bool ok = true;
    // Every picture that is due replaces the one before it; only the latest is drawn.
    State& s = *state;
    bool haveReady = false;
    // With pictures every 0.04 s and a movie time of 0.13, those at 0.00, 0.04, 0.08 and 0.12 are
    // due: the first three are dropped, 0.12 is drawn, and 0.16 stays pending.
    while (pendingValid)
    {
        // A microsecond's grace: times made of sums of frame lengths round.
        if (PictureTime(s.pending.get()) > movieTime + 1e-6)
            break;
        if (haveReady)
        {
            NotePictureEnd(s.ready.get());
            // av_frame_move_ref does not release what its destination holds, so a skipped picture
            // must be let go first or its buffers would leak.
            FFmpeg().av_frame_unref(s.ready.get());
        }
        FFmpeg().av_frame_move_ref(s.ready.get(), s.pending.get());
        pendingValid = false;
        haveReady = true;
        DecodeNext();
    }
    if (haveReady)
        ok = DrawReady();
    FeedSound(movieTime);
    // Running out of pictures is not enough: the last picture and any longer sound play to their
    // end first. `playing` stays set, so a Rewind from here plays on at once.
    if (pictureEnded && !pendingValid && movieTime >= Duration())
        done = true;
    if (lastError != before && lastError != 0)
    {
        // A decoding failure ends the movie where it stands.
        if (pictureEnded)
            done = true;
        return false;
    }
    return ok;
}

} // namespace platform
