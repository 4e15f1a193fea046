/*
 * Decodes an audio file piece by piece into interleaved stereo 16-bit frames at a rate the caller
 * picks, and writes such frames as a FLAC file. In SongDecoder, Open() builds the chain of
 * container, decoder and resampler; Read() hands out frames from `pending`, and DecodeMore()
 * refills that buffer whenever it is used up. `draining`, `ended` and `failed` record how far the
 * song has come and are reset by Close(), which Open() runs first. EncodeSong() stands apart from
 * the decoder and makes and frees its own FFmpeg objects.
 */
#include "PlatformSong.h"

#include "PlatformFFmpeg.h"
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Without FFmpeg the code cannot be looked up, so the initial text is returned whatever the code
// is.
std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = "FFmpeg is not loaded";
    if (FFmpegLoaded())
        FFmpeg().av_strerror(code, text, sizeof(text));
    return text;
}

bool Fail(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
    return false;
}

// A tag of the file or, when the file has none, of its audio stream.
std::string TagOf(const AVFormatContext* format, const AVStream* stream, const char* key)
{
    // With no flags the lookup ignores case, so a file's "TITLE" is found under "title".
    const AVDictionaryEntry* entry = FFmpeg().av_dict_get(format->metadata, key, nullptr, 0);
    if (entry == nullptr && stream != nullptr)
        entry = FFmpeg().av_dict_get(stream->metadata, key, nullptr, 0);
    return entry != nullptr && entry->value != nullptr ? entry->value : "";
}

} // namespace

SongDecoder::~SongDecoder()
{
    Close();
}

// Can be called in any state, also twice or after an Open() that stopped halfway: the free
// functions accept null and set the pointers back to null. The storage of `pending` is kept for
// the next song; only its counters are cleared.
void SongDecoder::Close()
{
    // Without FFmpeg nothing was opened.
    if (FFmpegLoaded())
    {
        FFmpeg().swr_free(&resampler);
        FFmpeg().av_frame_free(&frame);
        FFmpeg().av_packet_free(&packet);
        FFmpeg().avcodec_free_context(&codec);
        FFmpeg().avformat_close_input(&format);
    }
    stream = -1;
    pendingFrames = 0;
    pendingOffset = 0;
    draining = false;
    ended = false;
    failed = false;
    tags = SongTags{};
}

// Starts by closing the previous song, so even a failed call ends that one. The failures after the
// file has been opened go through Close(), leaving the decoder closed.
bool SongDecoder::Open(const char* path, uint32_t outputRate, std::string* error)
{
    Close();
    if (path == nullptr || outputRate == 0)
        return Fail(error, "no file or no rate");
    if (WaitForFFmpeg() == nullptr)
        return Fail(error, "FFmpeg is not loaded");
    int result = FFmpeg().avformat_open_input(&format, path, nullptr, nullptr);
    if (result < 0)
    {
        format = nullptr;
        return Fail(error, ErrorText(result));
    }
    if ((result = FFmpeg().avformat_find_stream_info(format, nullptr)) < 0)
    {
        Close();
        return Fail(error, ErrorText(result));
    }
    const AVCodec* decoder = nullptr;
    // Gives the index of the stream or a negative error. Other streams, such as a cover picture,
    // stay in the file, and DecodeMore() skips their packets.
    stream = FFmpeg().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || decoder == nullptr)
    {
        Close();
        return Fail(error, "no audio stream");
    }
    codec = FFmpeg().avcodec_alloc_context3(decoder);
    if (codec == nullptr || FFmpeg().avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
        (result = FFmpeg().avcodec_open2(codec, decoder, nullptr)) < 0)
    {
        Close();
        return Fail(error, "the audio decoder could not be opened");
    }
    // The resampler is set up from both values, so a stream without them is refused first.
    if (codec->ch_layout.nb_channels <= 0 || codec->sample_rate <= 0)
    {
        Close();
        return Fail(error, "no channels or no sample rate");
    }
    // One resampler does three jobs: it mixes the channels to stereo, converts the samples to 16
    // bits and changes the rate.
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (FFmpeg().swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, static_cast<int>(outputRate), &codec->ch_layout,
                            codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0 ||
        FFmpeg().swr_init(resampler) < 0)
    {
        Close();
        return Fail(error, "the resampler could not be set up");
    }
    packet = FFmpeg().av_packet_alloc();
    frame = FFmpeg().av_frame_alloc();
    if (packet == nullptr || frame == nullptr)
    {
        Close();
        return Fail(error, "out of memory");
    }
    rate = outputRate;
    const AVStream* audio = format->streams[stream];
    tags.title = TagOf(format, audio, "title");
    tags.artist = TagOf(format, audio, "artist");
    tags.album = TagOf(format, audio, "album");
    return true;
}

// Puts the next decoded piece into `pending`, overwriting the last one, so it may be called only
// when that is used up. True means at least one new frame. The decoder is asked first and fed a
// packet only when it reports EAGAIN, because one packet can hold several frames.
bool SongDecoder::DecodeMore()
{
    while (true)
    {
        int result = FFmpeg().avcodec_receive_frame(codec, frame);
        if (result == 0)
        {
            // An upper bound that counts what the resampler still holds from before. The buffer
            // only grows, two samples per frame, so after the first pieces it is seldom
            // reallocated.
            const int most = FFmpeg().swr_get_out_samples(resampler, frame->nb_samples);
            if (most < 0)
                return false;
            if (pending.size() < 2u * static_cast<size_t>(most))
                pending.resize(2u * static_cast<size_t>(most));
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pending.data())};
            const int converted = FFmpeg().swr_convert(resampler, out, most, const_cast<const uint8_t**>(frame->extended_data),
                                              frame->nb_samples);
            FFmpeg().av_frame_unref(frame);
            if (converted < 0)
                return false;
            pendingFrames = static_cast<uint32_t>(converted);
            pendingOffset = 0;
            if (converted > 0)
                return true;
            // The resampler kept all the input for itself, which is no end and no error; the next
            // frame may bring output.
            continue;
        }
        if (result == AVERROR_EOF)
        {
            // What the resampler still holds ends the song.
            const int most = FFmpeg().swr_get_out_samples(resampler, 0);
            if (most > 0)
            {
                if (pending.size() < 2u * static_cast<size_t>(most))
                    pending.resize(2u * static_cast<size_t>(most));
                uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pending.data())};
                // A null input flushes the resampler. The next call meets EOF again, finds nothing
                // left and sets `ended`.
                const int converted = FFmpeg().swr_convert(resampler, out, most, nullptr, 0);
                if (converted > 0)
                {
                    pendingFrames = static_cast<uint32_t>(converted);
                    pendingOffset = 0;
                    return true;
                }
            }
            ended = true;
            return false;
        }
        if (result != AVERROR(EAGAIN))
        {
            failed = true;
            return false;
        }
        // Once draining, the decoder gets no more packets, so asking for one would repeat without
        // end.
        if (draining)
        {
            ended = true;
            return false;
        }
        result = FFmpeg().av_read_frame(format, packet);
        if (result < 0)
        {
            // The end of the file, or a read error: either way the decoder gives what it holds.
            draining = true;
            // The null packet switches the decoder to draining: it gives its remaining frames and
            // then answers EOF, which leads to the flush above.
            FFmpeg().avcodec_send_packet(codec, nullptr);
            continue;
        }
        if (packet->stream_index == stream)
        {
            result = FFmpeg().avcodec_send_packet(codec, packet);
            if (result < 0 && result != AVERROR(EAGAIN))
            {
                FFmpeg().av_packet_unref(packet);
                failed = true;
                return false;
            }
        }
        // av_read_frame() hands over a new reference each time, so it is released for skipped
        // packets too.
        FFmpeg().av_packet_unref(packet);
    }
}

// Fills `out` with up to maxFrames stereo frames and returns how many were written. A smaller
// count means DecodeMore() had nothing more to give; the rest of `out` is left untouched.
uint32_t SongDecoder::Read(int16_t* out, uint32_t maxFrames)
{
    if (!IsOpen() || out == nullptr)
        return 0;
    uint32_t done = 0;
    while (done < maxFrames)
    {
        if (pendingOffset >= pendingFrames)
        {
            if (ended || failed || !DecodeMore())
                break;
        }
        // A piece may span several calls: with 1152 frames pending and 1000 wanted, the offset
        // moves to 1000 and the next call starts with the remaining 152.
        const uint32_t n = std::min(maxFrames - done, pendingFrames - pendingOffset);
        std::memcpy(out + 2u * done, pending.data() + 2u * pendingOffset, n * 2u * sizeof(int16_t));
        pendingOffset += n;
        done += n;
    }
    return done;
}

// `samples` must hold 2 * frames values. Once the container exists, a failure clears `ok` instead
// of returning, so that every path reaches the cleanup at the end.
bool EncodeSong(const char* path, const int16_t* samples, uint32_t frames, uint32_t rate, const SongTags& tags,
                std::string* error)
{
    if (WaitForFFmpeg() == nullptr)
        return Fail(error, "FFmpeg is not loaded");
    const AVCodec* encoder = FFmpeg().avcodec_find_encoder(AV_CODEC_ID_FLAC);
    if (encoder == nullptr)
        return Fail(error, "no FLAC encoder");
    AVFormatContext* format = nullptr;
    if (FFmpeg().avformat_alloc_output_context2(&format, nullptr, "flac", path) < 0 || format == nullptr)
        return Fail(error, "no FLAC muxer");
    // No library versions in the file: the same song gives the same bytes.
    format->flags |= AVFMT_FLAG_BITEXACT;
    AVCodecContext* codec = FFmpeg().avcodec_alloc_context3(encoder);
    AVStream* stream = FFmpeg().avformat_new_stream(format, nullptr);
    AVFrame* frame = FFmpeg().av_frame_alloc();
    AVPacket* packet = FFmpeg().av_packet_alloc();
    bool ok = codec != nullptr && stream != nullptr && frame != nullptr && packet != nullptr;
    std::string reason = "out of memory";
    if (ok)
    {
        codec->sample_fmt = AV_SAMPLE_FMT_S16;
        codec->sample_rate = static_cast<int>(rate);
        FFmpeg().av_channel_layout_default(&codec->ch_layout, 2);
        // One tick per stereo frame, so a block's timestamp is the index of its first frame.
        codec->time_base = AVRational{1, static_cast<int>(rate)};
        codec->flags |= AV_CODEC_FLAG_BITEXACT;
        int result = FFmpeg().avcodec_open2(codec, encoder, nullptr);
        if (result < 0 || FFmpeg().avcodec_parameters_from_context(stream->codecpar, codec) < 0)
        {
            ok = false;
            reason = "the encoder could not be opened";
        }
        stream->time_base = codec->time_base;
    }
    if (ok)
    {
        // The tags are written as part of the header, so they must be set before it.
        FFmpeg().av_dict_set(&format->metadata, "title", tags.title.c_str(), 0);
        FFmpeg().av_dict_set(&format->metadata, "artist", tags.artist.c_str(), 0);
        FFmpeg().av_dict_set(&format->metadata, "album", tags.album.c_str(), 0);
        int result = FFmpeg().avio_open(&format->pb, path, AVIO_FLAG_WRITE);
        if (result < 0 || FFmpeg().avformat_write_header(format, nullptr) < 0)
        {
            ok = false;
            reason = result < 0 ? ErrorText(result) : "the header could not be written";
        }
    }
    // Writes the packets that are ready. The loop ends at EAGAIN, when more input is needed, and
    // at EOF after the final flush. The timestamps are rescaled because the container may have
    // changed the stream's time base while writing its header.
    const auto drain = [&]() {
        while (FFmpeg().avcodec_receive_packet(codec, packet) == 0)
        {
            FFmpeg().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (FFmpeg().av_interleaved_write_frame(format, packet) < 0)
                ok = false;
        }
    };
    if (ok)
    {
        // The opened encoder names its block size, and only the last block may be shorter. With
        // 4096, a song of 10000 frames goes in as 4096, 4096 and 1808.
        const uint32_t block = codec->frame_size > 0 ? static_cast<uint32_t>(codec->frame_size) : 4096u;
        for (uint32_t at = 0; ok && at < frames; at += block)
        {
            const uint32_t n = std::min(block, frames - at);
            frame->nb_samples = static_cast<int>(n);
            frame->format = AV_SAMPLE_FMT_S16;
            frame->sample_rate = static_cast<int>(rate);
            FFmpeg().av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
            if (FFmpeg().av_frame_get_buffer(frame, 0) < 0)
            {
                ok = false;
                break;
            }
            std::memcpy(frame->data[0], samples + 2u * at, n * 2u * sizeof(int16_t));
            frame->pts = at;
            if (FFmpeg().avcodec_send_frame(codec, frame) < 0)
                ok = false;
            // Gives up this side's reference and clears the fields, while the encoder may keep its
            // own. The next block therefore gets a new buffer and its fields again.
            FFmpeg().av_frame_unref(frame);
            drain();
        }
        // The null frame makes the encoder release what it still holds; that has to be written
        // before the trailer.
        FFmpeg().avcodec_send_frame(codec, nullptr);
        drain();
        // Allowed only after the header was written, which `ok` at the top of this block ensures.
        // It runs even when a block failed, so the container can finish its own work.
        if (FFmpeg().av_write_trailer(format) < 0)
            ok = false;
        if (!ok)
            reason = "the song could not be written";
    }
    // Still null when the file was not opened. The handle must be closed before the context that
    // holds it is freed.
    if (format->pb != nullptr)
        FFmpeg().avio_closep(&format->pb);
    FFmpeg().av_packet_free(&packet);
    FFmpeg().av_frame_free(&frame);
    FFmpeg().avcodec_free_context(&codec);
    FFmpeg().avformat_free_context(format);
    return ok ? true : Fail(error, reason);
}

} // namespace platform
