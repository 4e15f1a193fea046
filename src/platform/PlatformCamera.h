// Live pictures from a camera, behind a frame-source interface: the game's
// camera object talks to a CameraFrameSource, tests give it a fake one, and
// the machine's is V4L2 (MakeCameraFrameSource).
//
// Contract of a frame source:
// - Open() opens the capture facility and its video channel and takes the
//   device list; false when there is no camera facility at all (no capture
//   device on the machine): the "no camera" path. Close() releases all of it;
//   Open() may follow again.
// - The device list holds every capture device with its name and a flags word,
//   0 when the device can be used (another program may hold it). The channel
//   starts on the first usable device; SetDevice(name) switches it, false when
//   that device cannot be used.
// - GetSourceSize() gives the channel's picture size; SetTarget() names where
//   the preview is drawn: `width` x `height` pixels of 4 bytes A, R, G, B (A =
//   255), `rowBytes` a row, top row first, the whole picture scaled into it.
// - StartPreview()/StopPreview() run and halt capture; Idle() draws the newest
//   captured picture into the target when one has arrived (never blocks).
// - Main thread only.
//
// The V4L2 source opens the "/dev/video*" nodes that capture video, takes
// YUYV or Motion JPEG pictures through memory-mapped buffers and converts
// them with FFmpeg.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

struct CameraDevice
{
    char name[64] = {};   // at most 63 characters
    uint32_t flags = 0;   // 0: usable
};

class CameraFrameSource
{
public:
    virtual ~CameraFrameSource() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual uint32_t DeviceCount() const = 0;
    // Null for an index out of range.
    virtual const CameraDevice* Device(uint32_t index) const = 0;
    virtual bool SetDevice(const char* name) = 0;
    virtual bool GetSourceSize(int32_t* width, int32_t* height) = 0;
    virtual bool SetTarget(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes) = 0;
    virtual bool StartPreview() = 0;
    virtual bool StopPreview() = 0;
    virtual void Idle() = 0;
};

// The machine's cameras.
std::unique_ptr<CameraFrameSource> MakeCameraFrameSource();

} // namespace platform
