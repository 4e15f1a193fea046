// Camera capture.
//
// One instance, the global `digitalCamera`, reached through
// `DigitalCamera::digitalCamera`. While capture runs, the frame source
// previews into an off-screen picture whose shorter side is 128 pixels; each
// frame the centre 128 x 128 square of it is copied into an RGBA image, loaded
// into a 128 x 128 texture, and can be drawn as a quad or copied into a
// thumbnail (a pilot's picture). The camera prefers a device whose name holds
// "FireWire". Start-up initialises it; no screen starts capture.
//
// Main thread, with the game's GL context current.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "PlatformCamera.h"

class MGLProperties;
class SpriteManager;
class Thumbnail;
class VideoTimer;

// The off-screen picture for a source of `sourceWidth` x `sourceHeight`: its
// shorter side 128, and the top-left corner of its centre 128 x 128 square.
// False for a source without a picture (a side of 0 or less).
struct CameraGeometry
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t cropLeft = 0;
    int32_t cropTop = 0;
};
bool ComputeCameraGeometry(int32_t sourceWidth, int32_t sourceHeight, CameraGeometry* geometry);

class DigitalCamera
{
public:
    static DigitalCamera* digitalCamera;
    static constexpr int32_t kSide = 128;
    static constexpr uint32_t kImageBytes = kSide * kSide * 4;
    static constexpr uint32_t kMaxDevices = 16;

    DigitalCamera();
    ~DigitalCamera();
    DigitalCamera(const DigitalCamera&) = delete;
    DigitalCamera& operator=(const DigitalCamera&) = delete;

    bool Initialize();
    bool StartSequenceGrabber();
    bool SequenceGrabberExists() const { return running != 0; }
    uint32_t GetNumberAvailableDevices() const { return availableDeviceCount; }
    const char* GetAvailableDeviceName(uint32_t index) const;
    bool SetCurrentDevice(uint32_t index);
    bool PauseSequenceGrabber();
    bool ResumeSequenceGrabber();
    bool StopSequenceGrabber();
    void Update();
    void Draw(double x, double y, double width, double height);
    bool CopyToThumbnail(Thumbnail* thumbnail);

    // Test seam: the frame source capture uses (by default the machine's cameras).
    void UseFrameSource(std::unique_ptr<platform::CameraFrameSource> source);

    SpriteManager* spriteManager = nullptr;
    VideoTimer* frameTimer = nullptr;
    MGLProperties* glProperties = nullptr;
    int32_t initialized = 0;
    int32_t running = 0;
    int32_t paused = 0;
    int32_t grabberOpen = 0;
    int32_t sourceWidth = 0, sourceHeight = 0;
    std::vector<uint8_t> offscreen;  // A, R, G, B pixels, offscreenWidth x offscreenHeight
    int32_t offscreenWidth = 0, offscreenHeight = 0;
    int32_t cropLeft = 0, cropTop = 0;
    uint32_t availableDeviceCount = 0;
    int32_t totalDeviceCount = 0;
    int32_t preferredDevice = -1;  // none chosen
    uint32_t availableDeviceIndices[kMaxDevices] = {};
    char availableDeviceNames[kMaxDevices][128] = {};
    uint8_t* blankImage = nullptr;
    uint8_t* frameImage = nullptr;
    uint32_t textureName = 0;

private:
    // Gives back the off-screen picture and closes the source.
    void ReleaseGrabber();

    std::unique_ptr<platform::CameraFrameSource> frameSource;
};

extern DigitalCamera digitalCamera;
