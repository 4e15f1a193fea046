/*
 * Brings camera frames into a 128 x 128 OpenGL texture that can be drawn or copied. Initialize
 * makes the texture and two zeroed pixel buffers; StartSequenceGrabber opens the frame source,
 * lists its devices and hands it the off-screen buffer to fill; Update crops that buffer into
 * frameImage and uploads it for Draw. The initialized, running and paused flags gate these calls:
 * capture needs a successful Initialize, and drawing, pausing and copying need a running capture.
 * ReleaseGrabber undoes the opening, both after a failed start and on a stop.
 */
#include "DigitalCamera.h"

#include <GL/gl.h>

#include <cctype>
#include <cstring>
#include <new>

#include "Logger.h"
#include "MGLProperties.h"
#include "SingletonLookup.h"
#include "SpriteManager.h"
#include "Thumbnail.h"
#include "VideoTimer.h"

// Constant-initialised, so it is null before any constructor runs and cannot overwrite what the
// global's constructor stores in it.
DigitalCamera* DigitalCamera::digitalCamera = nullptr;
DigitalCamera digitalCamera;

namespace {

// Looks for the word at each start where it still fits, ignoring case. In "My FireWire Cam" (15
// characters) starts 0 to 7 are allowed and 3 matches; a name under 8 characters never enters the
// loop.
bool NameHoldsFireWire(const char* name)
{
    static constexpr char kWanted[] = "firewire";
    const size_t wanted = sizeof(kWanted) - 1;
    const size_t length = std::strlen(name);
    for (size_t start = 0; start + wanted <= length; ++start)
    {
        size_t i = 0;
        // The cast keeps characters above 127 from reaching tolower as negative values, which is
        // undefined.
        while (i < wanted && std::tolower(static_cast<unsigned char>(name[start + i])) == kWanted[i])
            ++i;
        if (i == wanted)
            return true;
    }
    return false;
}

} // namespace

bool ComputeCameraGeometry(int32_t sourceWidth, int32_t sourceHeight, CameraGeometry* geometry)
{
    // A source without a picture would divide by zero below.
    if (sourceWidth <= 0 || sourceHeight <= 0 || geometry == nullptr)
        return false;
    // In 64 bits, since a side of 16,777,216 or more times 128 would overflow 32.
    const int64_t side = DigitalCamera::kSide;
    if (sourceHeight > sourceWidth)
    {
        geometry->width = DigitalCamera::kSide;
        geometry->height = static_cast<int32_t>(static_cast<int64_t>(sourceHeight) * side / sourceWidth);
    }
    else
    {
        // 640 x 480 gives 640 * 128 / 480 = 170 by 128, with the crop at (21, 0). The longer side
        // never comes out below 128, so the crop corner is not negative and the square lies inside
        // the picture.
        geometry->width = static_cast<int32_t>(static_cast<int64_t>(sourceWidth) * side / sourceHeight);
        geometry->height = DigitalCamera::kSide;
    }
    geometry->cropLeft = (geometry->width - DigitalCamera::kSide) / 2;
    geometry->cropTop = (geometry->height - DigitalCamera::kSide) / 2;
    return true;
}

DigitalCamera::DigitalCamera()
{
    // Inside the class this name means the static pointer, not the global object of the same name.
    digitalCamera = this;
}

DigitalCamera::~DigitalCamera()
{
    delete[] blankImage;
    delete[] frameImage;
    if (digitalCamera == this)
        digitalCamera = nullptr;
}

void DigitalCamera::UseFrameSource(std::unique_ptr<platform::CameraFrameSource> source)
{
    // Stops first, while the old source is still held, so that ReleaseGrabber can close it. After
    // a null source the next start makes the default one.
    if (running)
        StopSequenceGrabber();
    frameSource = std::move(source);
}

// May be called again: the pixel buffers are kept if they exist. On failure initialized stays 0,
// which makes the capture calls refuse.
bool DigitalCamera::Initialize()
{
    TRACE_FUNCTION();
    running = 0;
    initialized = 0;
    if (!ObtainSingleton(spriteManager, SpriteManager::spriteManager,
                         "The SpriteManager singleton pointer could not be obtained.") ||
        !ObtainSingleton(frameTimer, VideoTimer::videoTimer, "The VideoTimer singleton pointer could not be obtained."))
    {
        TRACE_FAILURE();
        return false;
    }
    glProperties = MGLProperties::mGLProperties;
    if (glProperties == nullptr)
    {
        LOG_ASSERT("The MGLProperties singleton was NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (blankImage == nullptr)
        blankImage = new (std::nothrow) uint8_t[kImageBytes]();
    if (frameImage == nullptr)
        frameImage = new (std::nothrow) uint8_t[kImageBytes]();
    if (blankImage == nullptr || frameImage == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    // Zero is OpenGL's default texture, never a generated name, so a call that writes nothing is
    // caught by the test below.
    GLuint name = 0;
    glGenTextures(1, &name);
    textureName = name;
    LOG_FORMAT("Generated new texture identifier: %d", static_cast<int>(name));
    if (name == 0)
    {
        LOG_ASSERT("Generated texture ID was unexpectedly zero.");
        LOG_ERROR_SUMMARY("There was a problem assigning a texture identifier for digital camera image.\n");
        LOG_MESSAGE("Texture identifier was zero!");
        TRACE_FAILURE();
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // Edge clamping is used only when the properties are ready and report it; otherwise plain
    // GL_CLAMP serves.
    const bool propertiesReady = glProperties->initialized != 0 || glProperties->Initialize();
    const GLint wrap = propertiesReady && glProperties->hasTextureEdgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps. Only level 0 is loaded, so the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Gives the texture its storage, which the glTexSubImage2D in Update needs.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, blankImage);
    initialized = 1;
    return true;
}

void DigitalCamera::ReleaseGrabber()
{
    // The source is closed before its target buffer goes, because it holds a pointer into
    // offscreen. The flag keeps Close from being called on a source that did not open.
    if (frameSource && grabberOpen)
        frameSource->Close();
    grabberOpen = 0;
    offscreen.clear();
    offscreen.shrink_to_fit();
}

// Returns true at once if capture is already running, even when paused. From the successful Open
// onward, a failure must go through ReleaseGrabber before returning.
bool DigitalCamera::StartSequenceGrabber()
{
    if (!initialized)
        return false;
    if (running)
        return true;
    if (!frameSource)
        frameSource = platform::MakeCameraFrameSource();
    // Without a camera facility this is where capture stops.
    if (!frameSource || !frameSource->Open())
        return false;
    grabberOpen = 1;

    totalDeviceCount = static_cast<int32_t>(frameSource->DeviceCount());
    availableDeviceCount = 0;
    preferredDevice = -1;
    for (uint32_t i = 0; i < static_cast<uint32_t>(totalDeviceCount); ++i)
    {
        const platform::CameraDevice* device = frameSource->Device(i);
        if (device == nullptr)
            continue;
        // Devices with flags set are left out, so positions in this list differ from the source's
        // own. With three devices and the second flagged, the indices are {0, 2}, and list entry 1
        // means source device 2.
        if (device->flags == 0 && availableDeviceCount < kMaxDevices)
        {
            availableDeviceIndices[availableDeviceCount] = i;
            // Clearing first and copying at most 127 characters keeps each name terminated.
            std::memset(availableDeviceNames[availableDeviceCount], 0, sizeof(availableDeviceNames[0]));
            std::strncpy(availableDeviceNames[availableDeviceCount], device->name, sizeof(availableDeviceNames[0]) - 1);
            ++availableDeviceCount;
        }
        // The first matching device that the source accepts wins; if it refuses one, a later match
        // is still tried.
        if (preferredDevice < 0 && NameHoldsFireWire(device->name) && frameSource->SetDevice(device->name))
            preferredDevice = static_cast<int32_t>(i);
    }

    CameraGeometry geometry;
    if (!frameSource->GetSourceSize(&sourceWidth, &sourceHeight) ||
        !ComputeCameraGeometry(sourceWidth, sourceHeight, &geometry))
    {
        ReleaseGrabber();
        return false;
    }
    offscreenWidth = geometry.width;
    offscreenHeight = geometry.height;
    cropLeft = geometry.cropLeft;
    cropTop = geometry.cropTop;
    // From here until ReleaseGrabber this vector must not be resized, as the source writes through
    // the pointer given to SetTarget.
    offscreen.assign(static_cast<size_t>(offscreenWidth) * offscreenHeight * 4, 0);
    if (!frameSource->SetTarget(offscreen.data(), offscreenWidth, offscreenHeight, offscreenWidth * 4) ||
        !frameSource->StartPreview())
    {
        ReleaseGrabber();
        return false;
    }
    paused = 0;
    running = 1;
    return true;
}

// Falls back to the first entry instead of null. That entry is an empty string until a start has
// listed a device.
const char* DigitalCamera::GetAvailableDeviceName(uint32_t index) const
{
    if (initialized && running && index < availableDeviceCount)
        return availableDeviceNames[index];
    return availableDeviceNames[0];
}

bool DigitalCamera::SetCurrentDevice(uint32_t index)
{
    if (!initialized || !running || index >= availableDeviceCount)
        return false;
    const uint32_t listIndex = availableDeviceIndices[index];
    if (listIndex >= static_cast<uint32_t>(totalDeviceCount))
        return false;
    // Asked for again rather than taken from the list, so a device that has since gone or become
    // flagged is refused.
    const platform::CameraDevice* device = frameSource->Device(listIndex);
    return device != nullptr && device->flags == 0 && frameSource->SetDevice(device->name);
}

// The flag changes only once the source has really stopped. frameImage keeps its last picture, so
// Update and Draw go on showing a still.
bool DigitalCamera::PauseSequenceGrabber()
{
    if (!initialized || !running)
        return false;
    if (paused)
        return true;
    if (!frameSource->StopPreview())
        return false;
    paused = 1;
    return true;
}

bool DigitalCamera::ResumeSequenceGrabber()
{
    if (!initialized || !running)
        return false;
    if (!paused)
        return true;
    if (!frameSource->StartPreview())
        return false;
    paused = 0;
    return true;
}

bool DigitalCamera::StopSequenceGrabber()
{
    if (!initialized || !running)
        return false;
    ReleaseGrabber();
    running = 0;
    return true;
}

void DigitalCamera::Update()
{
    if (!initialized || !running)
        return;
    frameSource->Idle();
    if (!paused)
    {
        // For a 170 x 128 picture a row is 680 bytes, and row r of the crop starts at byte r * 680
        // + 84.
        const size_t rowBytes = static_cast<size_t>(offscreenWidth) * 4;
        for (int32_t r = 0; r < kSide; ++r)
        {
            const uint8_t* source = offscreen.data() + (cropTop + r) * rowBytes + static_cast<size_t>(cropLeft) * 4;
            uint8_t* target = frameImage + static_cast<size_t>(r) * kSide * 4;
            for (int32_t c = 0; c < kSide; ++c, source += 4, target += 4)
            {
                // A, R, G, B becomes R, G, B, A. The source's alpha is dropped and the pixel made
                // opaque.
                target[0] = source[1];
                target[1] = source[2];
                target[2] = source[3];
                target[3] = 255;
            }
        }
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    // Unpack settings are shared by the whole context, so values left by other uploads are
    // replaced before this one.
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, kSide);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, frameImage);
    // Other uploads (the movie's among them) take their rows packed.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// (x, y) is the centre of the quad. The image's first row (t = 0) lands at y + halfHeight, so the
// picture stands upright where y grows upward.
void DigitalCamera::Draw(double x, double y, double width, double height)
{
    if (!initialized || !running)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureName);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const double halfWidth = width / 2.0, halfHeight = height / 2.0;
    glBegin(GL_QUADS);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glTexCoord2d(0.0, 1.0);
    glVertex2d(x - halfWidth, y - halfHeight);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glTexCoord2d(1.0, 1.0);
    glVertex2d(x + halfWidth, y - halfHeight);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glTexCoord2d(1.0, 0.0);
    glVertex2d(x + halfWidth, y + halfHeight);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glTexCoord2d(0.0, 0.0);
    glVertex2d(x - halfWidth, y + halfHeight);
    glEnd();
}

// Copies what the last Update left in frameImage, also while paused.
bool DigitalCamera::CopyToThumbnail(Thumbnail* thumbnail)
{
    if (!initialized || !running || thumbnail == nullptr)
        return false;
    // The thumbnail's own answer: a picture it refused is no copy.
    return thumbnail->InitializeFromImageData(frameImage, GL_RGBA, kSide, kSide, 0, 1, 2, 3, 4, kSide * 4);
}
