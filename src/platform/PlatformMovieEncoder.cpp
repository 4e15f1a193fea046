/*
 * Encodes pictures and sound asked from two callbacks into one movie file. WriteMovieFile()
 * gathers the FFmpeg objects in an Output, writes the container header, then loops, asking for
 * whichever of picture or sound comes next in time and handing it to Encode(), which passes the
 * finished packets to the container. The order matters: an encoder is opened before its parameters
 * are copied to its stream, the streams are complete before the header, and both encoders are
 * emptied before the trailer. A failure returns through Failed(), and the Output destructor
 * releases whatever had been made.
 */
#include "PlatformMovieEncoder.h"

#include "PlatformFFmpeg.h"
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <vector>

namespace platform {

namespace {

// Stereo frames handed to the encoder at a time. At 44100 Hz one packet lasts about 23 ms, which
// sets how finely sound and pictures alternate in the file.
constexpr int kSoundFramesPerPacket = 1024;

// Owns the FFmpeg objects of one movie, so that the early returns of WriteMovieFile() need no
// cleanup of their own. The two streams belong to `format` and are not freed separately. Make an
// Output only after FFmpeg is loaded, because its destructor calls into the library.
struct Output
{
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* soundFrame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* converter = nullptr;
    bool fileOpen = false;

    // The FFmpeg free functions accept null, so an Output filled only in part can be destroyed.
    // The file is closed before the context is freed, because its handle is kept in format->pb.
    ~Output()
    {
        FFmpeg().sws_freeContext(converter);
        FFmpeg().av_packet_free(&packet);
        FFmpeg().av_frame_free(&picture);
        FFmpeg().av_frame_free(&soundFrame);
        FFmpeg().avcodec_free_context(&video);
        FFmpeg().avcodec_free_context(&audio);
        if (format != nullptr && fileOpen)
            FFmpeg().avio_closep(&format->pb);
        FFmpeg().avformat_free_context(format);
    }
};

// The result is false every time, so a caller can report and leave in one statement. Without
// FFmpeg the code cannot be turned into text, and the initial wording of `text` stands instead.
bool Failed(std::string* reason, const std::string& what, int code)
{
    if (reason != nullptr)
    {
        char text[AV_ERROR_MAX_STRING_SIZE] = "FFmpeg is not loaded";
        if (FFmpegLoaded())
            FFmpeg().av_strerror(code, text, sizeof(text));
        *reason = what + " (" + text + ")";
    }
    return false;
}

// Sends `frame` (null: the end) and writes every packet the encoder gives,
// each lasting `duration` in the codec's time base: without it the container
// would end its edit list before the last picture, which players then drop.
int Encode(Output& out, AVCodecContext* codec, AVStream* stream, AVFrame* frame, int64_t duration)
{
    int result = FFmpeg().avcodec_send_frame(codec, frame);
    if (result < 0)
        return result;
    // One frame may yield no packet or several, so the encoder is asked until it wants more input
    // (EAGAIN) or, after the null frame, has nothing left (EOF). Both are normal ends and give 0.
    for (;;)
    {
        result = FFmpeg().avcodec_receive_packet(codec, out.packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return 0;
        if (result < 0)
            return result;
        // This must come before the rescaling, since `duration` counts in the codec's time base
        // and is converted together with the timestamps.
        if (out.packet->duration <= 0)
            out.packet->duration = duration;
        FFmpeg().av_packet_rescale_ts(out.packet, codec->time_base, stream->time_base);
        out.packet->stream_index = stream->index;
        // The call takes over the packet's data and leaves the packet blank, so the same packet
        // can receive the next one.
        result = FFmpeg().av_interleaved_write_frame(out.format, out.packet);
        if (result < 0)
            return result;
    }
}

} // namespace

bool WriteMovieFile(const std::string& path, const MovieClipPlan& plan, const MoviePictureFunction& picture,
                    const MovieSoundFunction& sound, std::string* reason)
{
    // Both sides must be even because YUV 4:2:0 stores one colour sample for each 2 x 2 block of
    // pixels.
    if (plan.width <= 0 || plan.height <= 0 || (plan.width & 1) != 0 || (plan.height & 1) != 0 ||
        plan.picturesPerSecond <= 0 || plan.pictureCount <= 0)
        return Failed(reason, "The movie plan is not usable", AVERROR(EINVAL));
    if (WaitForFFmpeg() == nullptr)
        return Failed(reason, "The movie could not be written", AVERROR(ENOSYS));
    Output out;
    int result = FFmpeg().avformat_alloc_output_context2(&out.format, nullptr, "mov", path.c_str());
    if (result < 0 || out.format == nullptr)
        return Failed(reason, "The movie container could not be made", result);
    out.format->flags |= AVFMT_FLAG_BITEXACT;

    const AVCodec* videoCodec = FFmpeg().avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (videoCodec == nullptr)
        return Failed(reason, "No MPEG-4 encoder", AVERROR_ENCODER_NOT_FOUND);
    out.videoStream = FFmpeg().avformat_new_stream(out.format, nullptr);
    out.video = FFmpeg().avcodec_alloc_context3(videoCodec);
    if (out.videoStream == nullptr || out.video == nullptr)
        return Failed(reason, "The picture stream could not be made", AVERROR(ENOMEM));
    out.video->width = plan.width;
    out.video->height = plan.height;
    // One tick per picture, so a picture's index is also its timestamp: at 15 pictures a second,
    // picture 30 is shown at 2 s.
    out.video->time_base = AVRational{1, plan.picturesPerSecond};
    out.video->framerate = AVRational{plan.picturesPerSecond, 1};
    out.video->pix_fmt = AV_PIX_FMT_YUV420P;
    // At least one key picture a second, which bounds how far a player must decode after a seek.
    out.video->gop_size = plan.picturesPerSecond;
    // Without B-pictures the packets leave the encoder in the order they are shown.
    out.video->max_b_frames = 0;
    out.video->thread_count = 1;
    out.video->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
    // The QSCALE flag above selects constant quality, given in lambda units: a quality of 2
    // becomes 2 * 118 = 236.
    out.video->global_quality = FF_QP2LAMBDA * plan.quality;
    // Such containers keep the codec's setup data in their own header rather than in the packets.
    // The flag has to be set before the encoder is opened.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER)
        out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((result = FFmpeg().avcodec_open2(out.video, videoCodec, nullptr)) < 0)
        return Failed(reason, "The picture encoder could not be opened", result);
    FFmpeg().avcodec_parameters_from_context(out.videoStream->codecpar, out.video);
    out.videoStream->time_base = out.video->time_base;

    if (plan.soundRate > 0)
    {
        const AVCodec* audioCodec = FFmpeg().avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        out.audioStream = FFmpeg().avformat_new_stream(out.format, nullptr);
        out.audio = audioCodec != nullptr ? FFmpeg().avcodec_alloc_context3(audioCodec) : nullptr;
        if (out.audioStream == nullptr || out.audio == nullptr)
            return Failed(reason, "The sound stream could not be made", AVERROR(ENOMEM));
        out.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        out.audio->sample_rate = static_cast<int>(plan.soundRate);
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        FFmpeg().av_channel_layout_copy(&out.audio->ch_layout, &stereo);
        // One tick per stereo frame, so a block's timestamp is simply the index of its first
        // frame.
        out.audio->time_base = AVRational{1, static_cast<int>(plan.soundRate)};
        out.audio->flags |= AV_CODEC_FLAG_BITEXACT;
        if ((result = FFmpeg().avcodec_open2(out.audio, audioCodec, nullptr)) < 0)
            return Failed(reason, "The sound encoder could not be opened", result);
        FFmpeg().avcodec_parameters_from_context(out.audioStream->codecpar, out.audio);
        out.audioStream->time_base = out.audio->time_base;
    }

    out.packet = FFmpeg().av_packet_alloc();
    out.picture = FFmpeg().av_frame_alloc();
    out.soundFrame = FFmpeg().av_frame_alloc();
    if (out.packet == nullptr || out.picture == nullptr || out.soundFrame == nullptr)
        return Failed(reason, "Out of memory", AVERROR(ENOMEM));
    out.picture->format = AV_PIX_FMT_YUV420P;
    out.picture->width = plan.width;
    out.picture->height = plan.height;
    if ((result = FFmpeg().av_frame_get_buffer(out.picture, 0)) < 0)
        return Failed(reason, "The picture buffer could not be made", result);
    // Source and target have the same size, so only the colour format changes.
    out.converter = FFmpeg().sws_getContext(plan.width, plan.height, AV_PIX_FMT_RGB24, plan.width, plan.height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr,
                                   nullptr, nullptr);
    if (out.converter == nullptr)
        return Failed(reason, "The picture converter could not be made", AVERROR(EINVAL));

    if ((result = FFmpeg().avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        return Failed(reason, "The movie file " + path + " could not be made", result);
    out.fileOpen = true;
    // The container may replace the streams' time bases here, which is why Encode() rescales with
    // stream->time_base instead of assuming the value set above.
    if ((result = FFmpeg().avformat_write_header(out.format, nullptr)) < 0)
        return Failed(reason, "The movie header could not be written", result);

    std::vector<uint8_t> rgb(static_cast<size_t>(plan.width) * plan.height * 3, 0);
    // The product is formed in 64 bits before dividing, so the sound lasts as long as the
    // pictures: 30 pictures at 15 a second and 44100 Hz give 88200 frames.
    const uint64_t soundTotal =
        plan.soundRate > 0 ? static_cast<uint64_t>(plan.pictureCount) * plan.soundRate / plan.picturesPerSecond : 0;
    int32_t nextPicture = 0;
    uint64_t nextSound = 0;
    while (nextPicture < plan.pictureCount || nextSound < soundTotal)
    {
        // The earlier timestamp goes first, and a picture wins a tie. At 15 pictures a second and
        // 44100 Hz, picture 1 is due at frame 2940, so three sound packets (3072 frames) follow
        // picture 0 before it. Without sound the first test already decides, and the time base
        // with a rate of 0 is not used.
        const bool pictureFirst =
            nextSound >= soundTotal ||
            (nextPicture < plan.pictureCount &&
             FFmpeg().av_compare_ts(nextPicture, out.video->time_base, static_cast<int64_t>(nextSound),
                           AVRational{1, static_cast<int>(plan.soundRate)}) <= 0);
        if (pictureFirst)
        {
            std::fill(rgb.begin(), rgb.end(), 0);
            if (picture)
                picture(nextPicture, rgb.data());
            // The encoder may still hold a reference to the last picture's buffer; this gives the
            // frame a buffer of its own before it is overwritten.
            if ((result = FFmpeg().av_frame_make_writable(out.picture)) < 0)
                return Failed(reason, "The picture buffer is busy", result);
            const uint8_t* source[1] = {rgb.data()};
            const int sourceStride[1] = {plan.width * 3};
            FFmpeg().sws_scale(out.converter, source, sourceStride, 0, plan.height, out.picture->data,
                      out.picture->linesize);
            out.picture->pts = nextPicture++;
            if ((result = Encode(out, out.video, out.videoStream, out.picture, 1)) < 0)
                return Failed(reason, "A picture could not be encoded", result);
        }
        else
        {
            // The last block may be shorter: of 88200 frames, 86 full blocks leave 136.
            const uint32_t count = static_cast<uint32_t>(
                std::min<uint64_t>(kSoundFramesPerPacket, soundTotal - nextSound));
            // Unreferencing also clears the frame's fields, so format, rate, layout and length are
            // set anew for each block before its buffer is made.
            FFmpeg().av_frame_unref(out.soundFrame);
            out.soundFrame->format = AV_SAMPLE_FMT_S16;
            out.soundFrame->sample_rate = static_cast<int>(plan.soundRate);
            FFmpeg().av_channel_layout_copy(&out.soundFrame->ch_layout, &out.audio->ch_layout);
            out.soundFrame->nb_samples = static_cast<int>(count);
            if ((result = FFmpeg().av_frame_get_buffer(out.soundFrame, 0)) < 0)
                return Failed(reason, "The sound buffer could not be made", result);
            int16_t* samples = reinterpret_cast<int16_t*>(out.soundFrame->data[0]);
            std::fill(samples, samples + count * 2, 0);
            if (sound)
                sound(nextSound, count, samples);
            out.soundFrame->pts = static_cast<int64_t>(nextSound);
            nextSound += count;
            if ((result = Encode(out, out.audio, out.audioStream, out.soundFrame, count)) < 0)
                return Failed(reason, "Sound could not be encoded", result);
        }
    }
    // The null frame makes the encoder give up what it still holds. This must happen before the
    // trailer, after which no packet can be added.
    if ((result = Encode(out, out.video, out.videoStream, nullptr, 1)) < 0)
        return Failed(reason, "The last pictures could not be encoded", result);
    if (out.audio != nullptr && (result = Encode(out, out.audio, out.audioStream, nullptr, kSoundFramesPerPacket)) < 0)
        return Failed(reason, "The last sound could not be encoded", result);
    if ((result = FFmpeg().av_write_trailer(out.format)) < 0)
        return Failed(reason, "The movie could not be finished", result);
    return true;
}

} // namespace platform
