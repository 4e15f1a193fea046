// FFmpeg's entry points, loaded at run time rather than at link.
//
// The program does not link FFmpeg: its libraries pull some hundred and thirty
// shared objects that would otherwise be mapped and relocated before main()
// and would sit in the global symbol scope that every later symbol look-up
// (the OpenGL driver's above all) searches. Here they are opened with
// dlopen(RTLD_LOCAL) under the sonames of the headers' major versions, so
// their dependencies stay in their own scope.
//
// Contract:
// - BeginLoadingFFmpeg() starts the load on a worker thread and returns at
//   once, so that it overlaps the caller's own work. The load holds the
//   dynamic loader's locks while it maps and relocates the libraries: a thread
//   created, a dlsym or dladdr, or a shader compiled by a software renderer
//   (its compiler opens the process's own handle) on another thread waits
//   until the load has ended. Opening the libraries one by one leaves gaps
//   that a waiting thread seldom wins and makes the whole load slower.
//   Calling it again, or after the load, does nothing. The worker never
//   writes the log.
// - WaitForFFmpeg() waits for that load (or loads on the caller's thread when
//   none was started) and gives the table, or null when a library or an entry
//   point is missing; the reason is written to the platform log once, by the
//   first caller that finds the libraries missing. Every user of FFmpeg calls
//   it before its first FFmpeg call and fails, as it does for a bad file, on
//   null; nothing crashes and the program runs without movies and songs.
// - FFmpeg() is the loaded table, for calls on objects made after a successful
//   WaitForFFmpeg(). FFmpegLoaded() tells, without waiting, whether the table
//   is loaded (releases of objects that may never have been made ask it).
// - Once loaded, FFmpeg's own console messages are silenced: they would
//   bypass the trace log.
// - EndLoadingFFmpeg() waits for a load that BeginLoadingFFmpeg() started and
//   ends its worker; main() calls it before it returns. The libraries'
//   constructors register exit handlers while they load, and those run before
//   any handler registered earlier: a process that ended under a running load
//   would tear those libraries' globals down before the worker has finished
//   (a thread key deleted before the worker's own value of it is released).
// - The libraries stay loaded until the process ends.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace platform {

// The libraries, in the order they are opened (each one's FFmpeg
// dependencies before it).
enum class FFmpegLibrary
{
    avutil,
    swresample,
    swscale,
    avcodec,
    avformat,
    count
};

// Every entry point the program calls, with the library that exports it.
#define ORVEX_FFMPEG_ENTRY_POINTS(X)                                                                                   \
    X(avutil, av_channel_layout_copy)                                                                                  \
    X(avutil, av_channel_layout_default)                                                                               \
    X(avutil, av_compare_ts)                                                                                           \
    X(avutil, av_dict_get)                                                                                             \
    X(avutil, av_dict_set)                                                                                             \
    X(avutil, av_frame_alloc)                                                                                          \
    X(avutil, av_frame_free)                                                                                           \
    X(avutil, av_frame_get_buffer)                                                                                     \
    X(avutil, av_frame_make_writable)                                                                                  \
    X(avutil, av_frame_move_ref)                                                                                       \
    X(avutil, av_frame_unref)                                                                                          \
    X(avutil, av_log_set_level)                                                                                        \
    X(avutil, av_strerror)                                                                                             \
    X(swresample, swr_alloc_set_opts2)                                                                                 \
    X(swresample, swr_convert)                                                                                         \
    X(swresample, swr_free)                                                                                            \
    X(swresample, swr_get_out_samples)                                                                                 \
    X(swresample, swr_init)                                                                                            \
    X(swscale, sws_freeContext)                                                                                        \
    X(swscale, sws_getCachedContext)                                                                                   \
    X(swscale, sws_getContext)                                                                                         \
    X(swscale, sws_scale)                                                                                              \
    X(avcodec, av_packet_alloc)                                                                                        \
    X(avcodec, av_packet_free)                                                                                         \
    X(avcodec, av_packet_rescale_ts)                                                                                   \
    X(avcodec, av_packet_unref)                                                                                        \
    X(avcodec, avcodec_alloc_context3)                                                                                 \
    X(avcodec, avcodec_find_decoder)                                                                                   \
    X(avcodec, avcodec_find_encoder)                                                                                   \
    X(avcodec, avcodec_flush_buffers)                                                                                  \
    X(avcodec, avcodec_free_context)                                                                                   \
    X(avcodec, avcodec_open2)                                                                                          \
    X(avcodec, avcodec_parameters_from_context)                                                                        \
    X(avcodec, avcodec_parameters_to_context)                                                                          \
    X(avcodec, avcodec_receive_frame)                                                                                  \
    X(avcodec, avcodec_receive_packet)                                                                                 \
    X(avcodec, avcodec_send_frame)                                                                                     \
    X(avcodec, avcodec_send_packet)                                                                                    \
    X(avformat, av_find_best_stream)                                                                                   \
    X(avformat, av_interleaved_write_frame)                                                                            \
    X(avformat, av_read_frame)                                                                                         \
    X(avformat, av_write_trailer)                                                                                      \
    X(avformat, avformat_alloc_output_context2)                                                                        \
    X(avformat, avformat_close_input)                                                                                  \
    X(avformat, avformat_find_stream_info)                                                                             \
    X(avformat, avformat_free_context)                                                                                 \
    X(avformat, avformat_new_stream)                                                                                   \
    X(avformat, avformat_open_input)                                                                                   \
    X(avformat, avformat_seek_file)                                                                                    \
    X(avformat, avformat_write_header)                                                                                 \
    X(avformat, avio_closep)                                                                                           \
    X(avformat, avio_open)

struct FFmpegEntryPoints
{
#define ORVEX_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
    ORVEX_FFMPEG_ENTRY_POINTS(ORVEX_FFMPEG_MEMBER)
#undef ORVEX_FFMPEG_MEMBER
};

void BeginLoadingFFmpeg();
void EndLoadingFFmpeg();
const FFmpegEntryPoints* WaitForFFmpeg();
const FFmpegEntryPoints& FFmpeg();
bool FFmpegLoaded();

// The soname the headers this program was built with name for `library`
// ("libavcodec.so.59" for version 59 of libavcodec).
std::string FFmpegSoname(FFmpegLibrary library);

// Opens the libraries named (one soname per FFmpegLibrary, in its order) and
// fills `table`; false, with the library or entry point that failed in
// `reason`, when one is missing. Writes no log; what it opened stays loaded.
bool LoadFFmpegEntryPoints(const std::string (&sonames)[static_cast<int>(FFmpegLibrary::count)],
                           FFmpegEntryPoints* table, std::string* reason);

// Tests only: makes WaitForFFmpeg() answer as if the libraries were missing
// (false) or as loaded (true, the default).
void SetFFmpegAvailableForTesting(bool available);

} // namespace platform
