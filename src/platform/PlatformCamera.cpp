/*
 * Finds video capture nodes, runs one of them at a time through memory-mapped V4L2 buffers, and
 * scales its newest picture into memory the caller supplies. Open builds the device list and
 * selects a device through SetDevice, which relies on OpenDevice and CloseDevice for everything
 * tied to one descriptor. StartPreview hands the buffers to the driver; each Idle call then drains
 * the finished ones, passes the last to Convert and Scale, and gives it back. The descriptor, the
 * streaming flag and the buffers are shared by these steps, so a device must be open before
 * capture starts, and a target set before anything is drawn.
 */
#include "PlatformCamera.h"

#include "PlatformFFmpeg.h"
#include "PlatformLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// Nodes are probed by number from 0 to 63; gaps in the numbering are skipped.
constexpr int kMaxNodes = 64;
// The number asked for; the driver may grant a different one, and OpenDevice goes by its answer.
constexpr uint32_t kBufferCount = 4;
// A capture picture larger than this is refused.
constexpr uint32_t kMaxSide = 4096;

// Repeats a request that a signal interrupted, so callers see only real results. On failure errno
// is still that of the last attempt.
int Control(int fd, unsigned long request, void* argument)
{
    int result = 0;
    do
        result = ioctl(fd, request, argument);
    while (result < 0 && errno == EINTR);
    return result;
}

class V4L2FrameSource final : public CameraFrameSource
{
public:
    ~V4L2FrameSource() override { Close(); }

    bool Open() override
    {
        // Opening again starts from an empty list, so devices are not listed twice.
        Close();
        for (int node = 0; node < kMaxNodes; ++node)
        {
            const std::string path = "/dev/video" + std::to_string(node);
            // Non-blocking mode matters most in OpenDevice, but it also keeps the probe from
            // waiting on a device.
            const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
            {
                // A node that exists but cannot be opened is listed as not usable.
                if (errno == ENOENT || errno == ENXIO || errno == ENODEV)
                    continue;
                Entry entry;
                std::snprintf(entry.device.name, sizeof(entry.device.name), "video%d", node);
                entry.device.flags = 1;
                entry.path = path;
                entries.push_back(entry);
                continue;
            }
            v4l2_capability capability{};
            if (Control(fd, VIDIOC_QUERYCAP, &capability) == 0)
            {
                // One camera can have several nodes. The capabilities field covers the whole
                // device, while device_caps covers this node, so a camera's metadata node is not
                // taken for a capture node when the driver reports both.
                const uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0
                                          ? capability.device_caps
                                          : capability.capabilities;
                if ((caps & V4L2_CAP_VIDEO_CAPTURE) != 0 && (caps & V4L2_CAP_STREAMING) != 0)
                {
                    Entry entry;
                    // The card field has a fixed size, and the precision stops the copy at its end
                    // even if no terminator is there.
                    std::snprintf(entry.device.name, sizeof(entry.device.name), "%.*s",
                                  static_cast<int>(sizeof(capability.card)),
                                  reinterpret_cast<const char*>(capability.card));
                    entry.path = path;
                    entries.push_back(entry);
                }
            }
            ::close(fd);
        }
        // A list holding only unusable devices still counts as success: the caller can show them,
        // but no device is open and GetSourceSize answers false.
        if (entries.empty())
            return false;
        // The channel starts on the first usable device, as a grabber's would.
        for (const Entry& entry : entries)
        {
            // Falls through to the next usable entry when a device cannot be set up, for example
            // because it offers neither picture format.
            if (entry.device.flags == 0 && SetDevice(entry.device.name))
                break;
        }
        open = true;
        return true;
    }

    void Close() override
    {
        // Frees the descriptor, mappings and decoder; the target set by SetTarget is kept.
        CloseDevice();
        entries.clear();
        open = false;
    }

    uint32_t DeviceCount() const override { return static_cast<uint32_t>(entries.size()); }

    const CameraDevice* Device(uint32_t index) const override
    {
        return index < entries.size() ? &entries[index].device : nullptr;
    }

    // Switches to the first usable entry with this name. The old device is closed before the new
    // one is opened, so a failed switch leaves no device open. An unknown or unusable name leaves
    // the current device untouched.
    bool SetDevice(const char* name) override
    {
        if (name == nullptr)
            return false;
        for (const Entry& entry : entries)
        {
            if (entry.device.flags == 0 && std::strcmp(entry.device.name, name) == 0)
            {
                // Remembered here because CloseDevice resets the flag; a running preview carries
                // on with the new device.
                const bool wasStreaming = streaming;
                CloseDevice();
                if (!OpenDevice(entry.path))
                {
                    // OpenDevice returns at its first failing step without undoing the earlier
                    // ones, so the cleanup is done here.
                    CloseDevice();
                    return false;
                }
                if (wasStreaming)
                    StartPreview();
                return true;
            }
        }
        return false;
    }

    bool GetSourceSize(int32_t* width, int32_t* height) override
    {
        if (fd < 0 || width == nullptr || height == nullptr)
            return false;
        *width = static_cast<int32_t>(sourceWidth);
        *height = static_cast<int32_t>(sourceHeight);
        return true;
    }

    bool SetTarget(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes) override
    {
        // Each pixel takes 4 bytes, so a target 640 wide needs rows of at least 2560 bytes; longer
        // rows are allowed as padding.
        if (pixels == nullptr || width <= 0 || height <= 0 || rowBytes < width * 4)
            return false;
        // The memory is borrowed and written by later Idle calls, so it must live until another
        // target replaces it or drawing has ended. It survives a change of device.
        target = pixels;
        targetWidth = width;
        targetHeight = height;
        targetRowBytes = rowBytes;
        return true;
    }

    bool StartPreview() override
    {
        if (fd < 0)
            return false;
        if (streaming)
            return true;
        // The driver can fill only queued buffers, so all are handed over before the stream
        // starts. This is needed at every start, since stopping the stream empties the queue.
        for (uint32_t i = 0; i < buffers.size(); ++i)
        {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Control(fd, VIDIOC_QBUF, &buffer) < 0)
                return false;
        }
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (Control(fd, VIDIOC_STREAMON, &type) < 0)
            return false;
        streaming = true;
        return true;
    }

    bool StopPreview() override
    {
        if (fd < 0)
            return false;
        // Stopping an idle preview succeeds, just as starting a running one does.
        if (!streaming)
            return true;
        int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // Turning the stream off also takes back every queued buffer.
        if (Control(fd, VIDIOC_STREAMOFF, &type) < 0)
            return false;
        streaming = false;
        return true;
    }

    void Idle() override
    {
        if (fd < 0 || !streaming)
            return;
        // Take every picture that has arrived and keep the newest.
        int newest = -1;
        uint32_t newestBytes = 0;
        for (;;)
        {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            // The descriptor is non-blocking, so an empty queue makes this fail at once and ends
            // the loop.
            if (Control(fd, VIDIOC_DQBUF, &buffer) < 0)
                break;
            if (buffer.index >= buffers.size())
                break;
            // An older picture goes straight back to the driver. If buffers 0, 1 and 2 are ready,
            // 0 is returned when 1 arrives, 1 when 2 arrives, and only 2 is converted.
            if (newest >= 0)
                Requeue(static_cast<uint32_t>(newest));
            newest = static_cast<int>(buffer.index);
            // The driver's byte count is capped at the mapped length, so the conversion is never
            // told of more data than the mapping holds.
            newestBytes = std::min<uint32_t>(buffer.bytesused, static_cast<uint32_t>(buffers[buffer.index].length));
        }
        if (newest < 0)
            return;
        // Conversion comes before requeueing, because the driver may overwrite a buffer as soon as
        // it has it back.
        Convert(static_cast<const uint8_t*>(buffers[static_cast<uint32_t>(newest)].start), newestBytes);
        Requeue(static_cast<uint32_t>(newest));
    }

private:
    struct Entry
    {
        CameraDevice device;
        std::string path;
    };
    // MAP_FAILED marks a buffer that is not mapped, which lets CloseDevice clean up after a setup
    // that stopped halfway.
    struct Mapped
    {
        void* start = MAP_FAILED;
        size_t length = 0;
    };

    // Expects the state CloseDevice leaves: no descriptor, no buffers and a pixel format of 0. It
    // chooses a format, then requests and maps buffers, then prepares a decoder if the pictures
    // are compressed. On false, the caller must run CloseDevice.
    bool OpenDevice(const std::string& path)
    {
        // Every picture is converted with FFmpeg: without it there is no camera.
        if (WaitForFFmpeg() == nullptr)
            return false;
        fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        // YUYV when the device offers it, else Motion JPEG.
        for (const uint32_t format : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG})
        {
            v4l2_format wanted{};
            wanted.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            wanted.fmt.pix.width = 640;
            wanted.fmt.pix.height = 480;
            wanted.fmt.pix.pixelformat = format;
            wanted.fmt.pix.field = V4L2_FIELD_ANY;
            // A driver may accept the request yet substitute another format or size. The format
            // must therefore match exactly, while the size is taken from the answer and need not
            // be 640 by 480.
            if (Control(fd, VIDIOC_S_FMT, &wanted) == 0 && wanted.fmt.pix.pixelformat == format)
            {
                pixelFormat = format;
                sourceWidth = wanted.fmt.pix.width;
                sourceHeight = wanted.fmt.pix.height;
                bytesPerLine = wanted.fmt.pix.bytesperline;
                break;
            }
        }
        // The pixel format is still 0 when neither request was accepted.
        if (pixelFormat == 0 || sourceWidth == 0 || sourceHeight == 0 || sourceWidth > kMaxSide ||
            sourceHeight > kMaxSide)
        {
            PLATFORM_LOG_MESSAGE("The camera offers no picture format the game can read.");
            return false;
        }
        // YUYV takes 2 bytes a pixel, so a row 640 wide needs at least 1280 bytes. A smaller value
        // from the driver, such as 0, is raised to that.
        if (pixelFormat == V4L2_PIX_FMT_YUYV && bytesPerLine < sourceWidth * 2)
            bytesPerLine = sourceWidth * 2;
        v4l2_requestbuffers request{};
        request.count = kBufferCount;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (Control(fd, VIDIOC_REQBUFS, &request) < 0 || request.count == 0)
            return false;
        // Sized by the granted count, since buffer indexes from the driver refer to that.
        buffers.resize(request.count);
        for (uint32_t i = 0; i < request.count; ++i)
        {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (Control(fd, VIDIOC_QUERYBUF, &buffer) < 0)
                return false;
            buffers[i].length = buffer.length;
            // The offset reported by the driver identifies this buffer within the device and has
            // to be passed to mmap unchanged.
            buffers[i].start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, buffer.m.offset);
            if (buffers[i].start == MAP_FAILED)
                return false;
        }
        // YUYV needs no decoder, so these three pointers stay null for it.
        if (pixelFormat == V4L2_PIX_FMT_MJPEG)
        {
            const AVCodec* codec = FFmpeg().avcodec_find_decoder(AV_CODEC_ID_MJPEG);
            decoder = codec != nullptr ? FFmpeg().avcodec_alloc_context3(codec) : nullptr;
            picture = FFmpeg().av_frame_alloc();
            packet = FFmpeg().av_packet_alloc();
            if (decoder == nullptr || picture == nullptr || packet == nullptr ||
                FFmpeg().avcodec_open2(decoder, codec, nullptr) < 0)
                return false;
        }
        return true;
    }

    // Works on a device that is fully open, partly open or already closed. The stream is stopped
    // first, then the buffers are unmapped and the descriptor closed.
    void CloseDevice()
    {
        if (fd >= 0 && streaming)
        {
            int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            Control(fd, VIDIOC_STREAMOFF, &type);
        }
        streaming = false;
        for (Mapped& mapped : buffers)
        {
            if (mapped.start != MAP_FAILED)
                munmap(mapped.start, mapped.length);
        }
        buffers.clear();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        // The decoder objects can only have been made once FFmpeg was loaded, so without it there
        // is nothing to free. The first three calls also null the pointers they are given; the
        // scaler is passed by value and is nulled separately.
        if (FFmpegLoaded())
        {
            FFmpeg().avcodec_free_context(&decoder);
            FFmpeg().av_frame_free(&picture);
            FFmpeg().av_packet_free(&packet);
            FFmpeg().sws_freeContext(scaler);
        }
        scaler = nullptr;
        // Needed by the next OpenDevice, which reads 0 as no format chosen yet.
        pixelFormat = 0;
        sourceWidth = sourceHeight = bytesPerLine = 0;
    }

    void Requeue(uint32_t index)
    {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = index;
        Control(fd, VIDIOC_QBUF, &buffer);
    }

    void Scale(const uint8_t* const planes[], const int strides[], int width, int height, AVPixelFormat format)
    {
        if (target == nullptr)
            return;
        // Reuses the scaler while sizes and formats stay the same and replaces it when one
        // changes, so a new target or a new picture size needs no extra handling. ARGB gives the
        // byte order A, R, G, B.
        scaler = FFmpeg().sws_getCachedContext(scaler, width, height, format, targetWidth, targetHeight, AV_PIX_FMT_ARGB,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr)
            return;
        // ARGB is a packed format, so only the first plane and its stride are used.
        uint8_t* out[4] = {target, nullptr, nullptr, nullptr};
        int outStrides[4] = {targetRowBytes, 0, 0, 0};
        FFmpeg().sws_scale(scaler, planes, strides, 0, height, out, outStrides);
    }

    // Turns one captured buffer into a drawn picture: YUYV goes directly to Scale, Motion JPEG
    // through the decoder first. A picture that cannot be used is dropped, and the target keeps
    // what it showed before.
    void Convert(const uint8_t* data, uint32_t bytes)
    {
        if (pixelFormat == V4L2_PIX_FMT_YUYV)
        {
            // A short picture (the driver's own count) is not drawn.
            if (static_cast<uint64_t>(bytesPerLine) * sourceHeight > bytes)
                return;
            const uint8_t* planes[4] = {data, nullptr, nullptr, nullptr};
            const int strides[4] = {static_cast<int>(bytesPerLine), 0, 0, 0};
            Scale(planes, strides, static_cast<int>(sourceWidth), static_cast<int>(sourceHeight), AV_PIX_FMT_YUYV422);
            return;
        }
        // The packet only points into the mapped buffer and does not own it. The cast is there
        // because the packet's data field is not const.
        packet->data = const_cast<uint8_t*>(data);
        packet->size = static_cast<int>(bytes);
        if (FFmpeg().avcodec_send_packet(decoder, packet) < 0)
            return;
        if (FFmpeg().avcodec_receive_frame(decoder, picture) == 0)
        {
            // Size and format come from the decoded frame and not from the driver's answer, since
            // the JPEG data decides them.
            if (picture->width > 0 && picture->height > 0)
                Scale(picture->data, picture->linesize, picture->width, picture->height,
                      static_cast<AVPixelFormat>(picture->format));
            FFmpeg().av_frame_unref(picture);
        }
    }

    std::vector<Entry> entries;
    bool open = false;
    // A value of -1 means no device is open; the public methods test this before using the device.
    int fd = -1;
    bool streaming = false;
    // Either 0 or one of the two formats OpenDevice asks for, which is why Convert can treat
    // anything but YUYV as Motion JPEG.
    uint32_t pixelFormat = 0;
    uint32_t sourceWidth = 0, sourceHeight = 0, bytesPerLine = 0;
    std::vector<Mapped> buffers;
    uint8_t* target = nullptr;
    int32_t targetWidth = 0, targetHeight = 0, targetRowBytes = 0;
    AVCodecContext* decoder = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
};

} // namespace

std::unique_ptr<CameraFrameSource> MakeCameraFrameSource()
{
    // Nothing is opened yet: the caller has to call Open before there is a device list.
    return std::make_unique<V4L2FrameSource>();
}

} // namespace platform
