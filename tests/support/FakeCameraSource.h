// A camera frame source for tests: devices as the test adds them, a source
// of the size given, and a picture drawn at each Idle whose pixels tell where
// they are (A = 7, R = x, G = y, B = the count of pictures so far). What it
// was asked to do is counted in a FakeCameraLog.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "PlatformCamera.h"

// What the fake was asked to do.
struct FakeCameraLog
{
    int opens = 0, closes = 0, starts = 0, stops = 0, idles = 0;
    std::vector<std::string> offered;  // names given to SetDevice, in order
};

class FakeCameraSource final : public platform::CameraFrameSource
{
public:
    FakeCameraSource(FakeCameraLog& theLog, int32_t width, int32_t height) : log(theLog), sourceWidth(width), sourceHeight(height) {}

    void AddDevice(const char* name, uint32_t flags = 0, bool accepts = true)
    {
        platform::CameraDevice device;
        std::snprintf(device.name, sizeof(device.name), "%s", name);
        device.flags = flags;
        devices.push_back(device);
        accepting.push_back(accepts);
    }

    bool Open() override
    {
        ++log.opens;
        return facility;
    }
    void Close() override { ++log.closes; }
    uint32_t DeviceCount() const override { return static_cast<uint32_t>(devices.size()); }
    const platform::CameraDevice* Device(uint32_t index) const override
    {
        return index < devices.size() ? &devices[index] : nullptr;
    }
    bool SetDevice(const char* name) override
    {
        log.offered.push_back(name);
        for (size_t i = 0; i < devices.size(); ++i)
            if (name == std::string(devices[i].name))
                return accepting[i];
        return false;
    }
    bool GetSourceSize(int32_t* width, int32_t* height) override
    {
        *width = sourceWidth;
        *height = sourceHeight;
        return true;
    }
    bool SetTarget(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes) override
    {
        target = pixels;
        targetWidth = width;
        targetHeight = height;
        targetRowBytes = rowBytes;
        return true;
    }
    bool StartPreview() override
    {
        ++log.starts;
        return true;
    }
    bool StopPreview() override
    {
        ++log.stops;
        return true;
    }
    // Draws A = 7, R = x, G = y, B = the count of pictures so far.
    void Idle() override
    {
        ++log.idles;
        for (int32_t y = 0; y < targetHeight; ++y)
            for (int32_t x = 0; x < targetWidth; ++x)
            {
                uint8_t* p = target + y * targetRowBytes + x * 4;
                p[0] = 7;
                p[1] = static_cast<uint8_t>(x);
                p[2] = static_cast<uint8_t>(y);
                p[3] = static_cast<uint8_t>(log.idles);
            }
    }

    bool facility = true;

private:
    FakeCameraLog& log;
    int32_t sourceWidth, sourceHeight;
    std::vector<platform::CameraDevice> devices;
    std::vector<bool> accepting;
    uint8_t* target = nullptr;
    int32_t targetWidth = 0, targetHeight = 0, targetRowBytes = 0;
};
