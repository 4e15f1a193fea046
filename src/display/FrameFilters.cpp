/*
 * Turns one RGBA byte picture into another of the same size through one of ten filters picked by
 * name. A filter is set up in order: Make fixes the kind, SetDefaults fills in the numbers that
 * kind uses, and SetValue and SetVector then change them, with HasKey deciding which keys the kind
 * accepts. Apply changes nothing in the filter and branches on the kind: colour filters work pixel
 * by pixel, blur and edge filters go through float pictures in the workspace, and the cell and
 * distortion filters work out for each output pixel which input point to show.
 */
#include "FrameFilters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

struct Named
{
    const char* name;
    FrameFilter::Kind kind;
};

// Make compares these names exactly, case included. A new filter needs an entry here and also its
// cases in SetDefaults, HasKey and Apply, because each of those switches on the kind separately.
constexpr Named kFilterNames[] = {
    {"CIColorControls", FrameFilter::kColorControls},   {"CISepiaTone", FrameFilter::kSepiaTone},
    {"CIGloom", FrameFilter::kGloom},                   {"CIGaussianBlur", FrameFilter::kGaussianBlur},
    {"CIEdges", FrameFilter::kEdges},                   {"CIEdgeWork", FrameFilter::kEdgeWork},
    {"CIPixellate", FrameFilter::kPixellate},           {"CICrystallize", FrameFilter::kCrystallize},
    {"CIBumpDistortion", FrameFilter::kBumpDistortion}, {"CITwirlDistortion", FrameFilter::kTwirlDistortion},
};

constexpr float kToUnit = 1.0f / 255.0f;
// The longest blur reach, in standard deviations and in pixels.
constexpr double kBlurReach = 3.0;
// Sizes the fixed weight array in BlurRGBA, so the half width must never exceed it. The cap takes
// effect once sigma passes 256 / 3, about 85 pixels; beyond that the tails of the curve are cut
// short.
constexpr int32_t kMaxBlurHalfWidth = 256;

// Clamping happens here, so the filters may let their sums run below 0 or above 1 until the last
// step. Halves round up: 0.5 x 255 = 127.5 becomes 128.
uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

float Luminance(const float* p)
{
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
}

void ToFloat(const uint8_t* in, float* out, size_t pixels)
{
    for (size_t i = 0; i < pixels * 4; ++i)
        out[i] = in[i] * kToUnit;
}

void ToBytes(const float* in, uint8_t* out, size_t pixels)
{
    for (size_t i = 0; i < pixels * 4; ++i)
        out[i] = ToByte(in[i]);
}

// The pixel nearest to (x, y), the edge repeated outside.
const uint8_t* Nearest(const uint8_t* in, int32_t width, int32_t height, double x, double y)
{
    const int32_t px = std::clamp(static_cast<int32_t>(std::floor(x)), 0, width - 1);
    const int32_t py = std::clamp(static_cast<int32_t>(std::floor(y)), 0, height - 1);
    // The row is widened to size_t before the multiplication, so the offset of a large picture is
    // not computed in 32 bits.
    return in + (static_cast<size_t>(py) * width + px) * 4;
}

// Bilinear sample at (x, y) in pixel coordinates (pixel centres at +0.5).
void Sample(const uint8_t* in, int32_t width, int32_t height, double x, double y, uint8_t* out)
{
    // Taking off 0.5 moves from pixel edges to pixel centres: x = 2.25 gives fx = 1.75, a quarter
    // of pixel 1 and three quarters of pixel 2. The clamp repeats the edge and keeps fx from being
    // negative, so the cast below rounds down.
    const double fx = std::clamp(x - 0.5, 0.0, static_cast<double>(width - 1));
    const double fy = std::clamp(y - 0.5, 0.0, static_cast<double>(height - 1));
    const int32_t x0 = static_cast<int32_t>(fx);
    const int32_t y0 = static_cast<int32_t>(fy);
    // At the last column fx equals width - 1, and x0 + 1 would lie outside the picture. The clamp
    // makes both columns the same one.
    const int32_t x1 = std::min(x0 + 1, width - 1);
    const int32_t y1 = std::min(y0 + 1, height - 1);
    const double ax = fx - x0;
    const double ay = fy - y0;
    const uint8_t* p00 = in + (static_cast<size_t>(y0) * width + x0) * 4;
    const uint8_t* p10 = in + (static_cast<size_t>(y0) * width + x1) * 4;
    const uint8_t* p01 = in + (static_cast<size_t>(y1) * width + x0) * 4;
    const uint8_t* p11 = in + (static_cast<size_t>(y1) * width + x1) * 4;
    for (int c = 0; c < 4; ++c)
    {
        const double top = p00[c] + (p10[c] - p00[c]) * ax;
        const double bottom = p01[c] + (p11[c] - p01[c]) * ax;
        out[c] = static_cast<uint8_t>(std::lround(std::clamp(top + (bottom - top) * ay, 0.0, 255.0)));
    }
}

// Scrambles a grid square's number into bits that look random but depend on nothing except the
// input, so no table or seed is kept. Zero maps to zero.
uint32_t Hash(uint32_t value)
{
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

// Sobel gradient magnitude of channel `c` (stride 4) at (x, y), edges repeated.
float Gradient(const float* p, int32_t width, int32_t height, int32_t x, int32_t y, int c)
{
    auto at = [&](int32_t dx, int32_t dy) {
        const int32_t sx = std::clamp(x + dx, 0, width - 1);
        const int32_t sy = std::clamp(y + dy, 0, height - 1);
        return p[(static_cast<size_t>(sy) * width + sx) * 4 + c];
    };
    // The Sobel weights are not divided out: an upright step of height h between two flat areas
    // gives 4h, so the result can go well above 1. Callers scale or clamp it.
    const float gx = (at(1, -1) + 2 * at(1, 0) + at(1, 1)) - (at(-1, -1) + 2 * at(-1, 0) + at(-1, 1));
    const float gy = (at(-1, 1) + 2 * at(0, 1) + at(1, 1)) - (at(-1, -1) + 2 * at(0, -1) + at(1, -1));
    return std::sqrt(gx * gx + gy * gy);
}

} // namespace

void FrameFilter::Workspace::Reserve(size_t pixels)
{
    // The three buffers grow together, so the size of the first speaks for all of them. Old
    // contents are of no use to callers, which fill their buffers anew on each call.
    if (a.size() < pixels * 4)
    {
        a.resize(pixels * 4);
        b.resize(pixels * 4);
        c.resize(pixels * 4);
    }
}

// A two-dimensional Gaussian is the product of two one-dimensional ones, so a pass along the rows
// and one along the columns give the full blur at far lower cost. All four channels are blurred,
// alpha included. The two buffers must not overlap.
void BlurRGBA(float* pixels, float* scratch, int32_t width, int32_t height, double sigma)
{
    // Written as a negated comparison so that a NaN sigma also leaves the picture as it is, just
    // as zero and negative ones do.
    if (!(sigma > 0.0) || width <= 0 || height <= 0)
        return;
    const int32_t half = std::min(kMaxBlurHalfWidth, static_cast<int32_t>(std::ceil(sigma * kBlurReach)));
    float weights[kMaxBlurHalfWidth + 1];
    float total = 0.0f;
    for (int32_t i = 0; i <= half; ++i)
    {
        weights[i] = static_cast<float>(std::exp(-(i * i) / (2.0 * sigma * sigma)));
        // Only one side of the symmetric curve is stored, so each weight but the middle one counts
        // twice. Dividing by this total makes the weights sum to 1, which keeps flat areas at
        // their brightness even where the tails were cut.
        total += i == 0 ? weights[i] : 2.0f * weights[i];
    }
    for (int32_t i = 0; i <= half; ++i)
        weights[i] /= total;
    // Rows into the scratch picture, then columns back.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
            {
                float sum = 0.0f;
                for (int32_t k = -half; k <= half; ++k)
                {
                    const int32_t sx = std::clamp(x + k, 0, width - 1);
                    sum += weights[std::abs(k)] * pixels[(static_cast<size_t>(y) * width + sx) * 4 + c];
                }
                scratch[(static_cast<size_t>(y) * width + x) * 4 + c] = sum;
            }
    // The second pass may overwrite the picture in place because it reads only the scratch copy,
    // which the first pass has completely filled.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
            {
                float sum = 0.0f;
                for (int32_t k = -half; k <= half; ++k)
                {
                    const int32_t sy = std::clamp(y + k, 0, height - 1);
                    sum += weights[std::abs(k)] * scratch[(static_cast<size_t>(sy) * width + x) * 4 + c];
                }
                pixels[(static_cast<size_t>(y) * width + x) * 4 + c] = sum;
            }
}

// Changes the kind alone; the numbers keep what they held before until SetDefaults runs. After a
// failure the kind is kNone, so a filter that was usable earlier no longer applies.
bool FrameFilter::Make(const char* name)
{
    kind = kNone;
    if (name == nullptr)
        return false;
    for (const Named& named : kFilterNames)
    {
        if (std::strcmp(named.name, name) == 0)
        {
            kind = named.kind;
            return true;
        }
    }
    return false;
}

// Call it after Make and before setting values, since it overwrites them. Numbers the current kind
// does not use may stay stale, which does no harm: HasKey keeps them from being read or set, and
// Apply ignores them for that kind.
void FrameFilter::SetDefaults()
{
    saturation = 1.0;
    brightness = 0.0;
    contrast = 1.0;
    centerX = centerY = 150.0;
    switch (kind)
    {
    case kSepiaTone: intensity = 1.0; break;
    case kGloom: radius = 10.0; intensity = 0.5; break;
    case kGaussianBlur: radius = 10.0; break;
    case kEdges: intensity = 1.0; break;
    case kEdgeWork: radius = 3.0; break;
    case kPixellate: scale = 8.0; break;
    case kCrystallize: radius = 20.0; break;
    case kBumpDistortion: radius = 300.0; scale = 0.5; break;
    case kTwirlDistortion: radius = 300.0; angle = 3.14159265358979; break;
    default: break;
    }
}

namespace {

// Which keys each filter has.
bool HasKey(FrameFilter::Kind kind, const char* key)
{
    auto is = [key](const char* name) { return std::strcmp(key, name) == 0; };
    switch (kind)
    {
    case FrameFilter::kColorControls: return is("inputSaturation") || is("inputBrightness") || is("inputContrast");
    case FrameFilter::kSepiaTone: return is("inputIntensity");
    case FrameFilter::kGloom: return is("inputRadius") || is("inputIntensity");
    case FrameFilter::kGaussianBlur: return is("inputRadius");
    case FrameFilter::kEdges: return is("inputIntensity");
    case FrameFilter::kEdgeWork: return is("inputRadius");
    case FrameFilter::kPixellate: return is("inputCenter") || is("inputScale");
    case FrameFilter::kCrystallize: return is("inputCenter") || is("inputRadius");
    case FrameFilter::kBumpDistortion: return is("inputCenter") || is("inputRadius") || is("inputScale");
    case FrameFilter::kTwirlDistortion: return is("inputCenter") || is("inputRadius") || is("inputAngle");
    default: return false;
    }
}

} // namespace

bool FrameFilter::SetValue(const char* key, double value)
{
    // The centre is refused here although the filter may have it, because it takes two numbers and
    // belongs to SetVector.
    if (key == nullptr || !HasKey(kind, key) || std::strcmp(key, "inputCenter") == 0)
        return false;
    // The last arm needs no comparison: HasKey has let the key through and every other accepted
    // name has been tested, so only "inputAngle" is left. A new key must get its own arm here and
    // in Value, or it would land on the angle.
    double* field = std::strcmp(key, "inputSaturation") == 0   ? &saturation
                    : std::strcmp(key, "inputBrightness") == 0 ? &brightness
                    : std::strcmp(key, "inputContrast") == 0   ? &contrast
                    : std::strcmp(key, "inputIntensity") == 0  ? &intensity
                    : std::strcmp(key, "inputRadius") == 0     ? &radius
                    : std::strcmp(key, "inputScale") == 0      ? &scale
                                                               : &angle;
    *field = value;
    return true;
}

bool FrameFilter::SetVector(const char* key, double x, double y)
{
    if (key == nullptr || std::strcmp(key, "inputCenter") != 0 || !HasKey(kind, key))
        return false;
    centerX = x;
    centerY = y;
    return true;
}

double FrameFilter::Value(const char* key) const
{
    if (key == nullptr || !HasKey(kind, key))
        return std::numeric_limits<double>::quiet_NaN();
    return std::strcmp(key, "inputSaturation") == 0   ? saturation
           : std::strcmp(key, "inputBrightness") == 0 ? brightness
           : std::strcmp(key, "inputContrast") == 0   ? contrast
           : std::strcmp(key, "inputIntensity") == 0  ? intensity
           : std::strcmp(key, "inputRadius") == 0     ? radius
           : std::strcmp(key, "inputScale") == 0      ? scale
           : std::strcmp(key, "inputCenter") == 0     ? centerX
                                                      : angle;
}

// On false the output is untouched. The two pictures must be distinct, since most filters still
// read neighbouring input pixels after writing earlier output. Alpha is copied from the same pixel
// by the colour, gloom and edge filters, but is blurred, interpolated or taken from the chosen
// source pixel by the rest.
bool FrameFilter::Apply(const uint8_t* in, uint8_t* out, int32_t width, int32_t height, Workspace& workspace) const
{
    if (kind == kNone || in == nullptr || out == nullptr || width <= 0 || height <= 0)
        return false;
    const size_t pixels = static_cast<size_t>(width) * height;
    switch (kind)
    {
    case kColorControls:
    case kSepiaTone:
    {
        for (size_t i = 0; i < pixels; ++i)
        {
            float p[4] = {in[i * 4] * kToUnit, in[i * 4 + 1] * kToUnit, in[i * 4 + 2] * kToUnit, in[i * 4 + 3] * kToUnit};
            float q[3];
            if (kind == kColorControls)
            {
                const float grey = Luminance(p);
                for (int c = 0; c < 3; ++c)
                {
                    const float saturated = grey + static_cast<float>(saturation) * (p[c] - grey);
                    // Brightness is added before the contrast scaling, so contrast enlarges it
                    // too: 0.5 with brightness 0.1 and contrast 2 gives (0.5 + 0.1 - 0.5) x 2 +
                    // 0.5 = 0.7.
                    q[c] = (saturated + static_cast<float>(brightness) - 0.5f) * static_cast<float>(contrast) + 0.5f;
                }
            }
            else
            {
                // The first two rows add up to more than 1, so bright colours are cut off in
                // ToByte: at full intensity white becomes 255, 255, 239.
                const float sepia[3] = {0.393f * p[0] + 0.769f * p[1] + 0.189f * p[2],
                                        0.349f * p[0] + 0.686f * p[1] + 0.168f * p[2],
                                        0.272f * p[0] + 0.534f * p[1] + 0.131f * p[2]};
                const float k = static_cast<float>(intensity);
                for (int c = 0; c < 3; ++c)
                    q[c] = p[c] + (sepia[c] - p[c]) * k;
            }
            out[i * 4] = ToByte(q[0]);
            out[i * 4 + 1] = ToByte(q[1]);
            out[i * 4 + 2] = ToByte(q[2]);
            out[i * 4 + 3] = in[i * 4 + 3];
        }
        return true;
    }
    case kGloom:
    case kGaussianBlur:
    {
        workspace.Reserve(pixels);
        float* picture = workspace.a.data();
        ToFloat(in, picture, pixels);
        BlurRGBA(picture, workspace.b.data(), width, height, radius);
        if (kind == kGloom)
        {
            const float k = static_cast<float>(intensity);
            for (size_t i = 0; i < pixels * 4; ++i)
            {
                const float original = in[i] * kToUnit;
                // Taking the darker value lets the blur pull highlights down but never lift
                // shadows. At intensity 0.5, a 0.9 over a blur of 0.5 becomes 0.7, while a 0.2
                // over the same blur stays 0.2.
                const float dull = std::min(original, picture[i]);
                picture[i] = (i & 3) == 3 ? original : original + (dull - original) * k;
            }
        }
        ToBytes(picture, out, pixels);
        return true;
    }
    case kEdges:
    case kEdgeWork:
    {
        workspace.Reserve(pixels);
        float* picture = workspace.a.data();
        ToFloat(in, picture, pixels);
        if (kind == kEdgeWork)
        {
            // Grey goes into all three colour channels, though only channel 0 is read afterwards.
            // The luminance is worked out before any of the three is overwritten.
            for (size_t i = 0; i < pixels; ++i)
                picture[i * 4] = picture[i * 4 + 1] = picture[i * 4 + 2] = Luminance(picture + i * 4);
            BlurRGBA(picture, workspace.b.data(), width, height, radius);
        }
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                uint8_t* o = out + (static_cast<size_t>(y) * width + x) * 4;
                if (kind == kEdges)
                {
                    // Each colour is traced on its own, so an edge in red alone shows up red. At
                    // intensity 1 an upright step of 0.25 already reaches full brightness.
                    for (int c = 0; c < 3; ++c)
                        o[c] = ToByte(Gradient(picture, width, height, x, y, c) * static_cast<float>(intensity));
                }
                else
                {
                    // A line where the blurred luminance changes by a tenth within a pixel or so.
                    const float line = std::clamp((Gradient(picture, width, height, x, y, 0) - 0.05f) * 8.0f, 0.0f, 1.0f);
                    // Gradients up to 0.05 stay black, which hides faint noise, and those from
                    // about 0.175 are fully white, with a short ramp between them that softens the
                    // line.
                    o[0] = o[1] = o[2] = ToByte(line);
                }
                o[3] = in[(static_cast<size_t>(y) * width + x) * 4 + 3];
            }
        return true;
    }
    case kPixellate:
    {
        // A side of at least 1 avoids dividing by zero and squares smaller than a pixel.
        const double side = std::max(1.0, scale);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                // Finds the square holding the pixel's centre, then its middle. With centre 150
                // and side 8, x = 0 gives floor(-18.69) = -19, and 150 - 18.5 x 8 = 2, so the
                // square from -2 to 6 takes its colour from column 2. A middle outside the picture
                // is moved to the edge by Nearest.
                const double bx = centerX + (std::floor((x + 0.5 - centerX) / side) + 0.5) * side;
                const double by = centerY + (std::floor((y + 0.5 - centerY) / side) + 0.5) * side;
                std::memcpy(out + (static_cast<size_t>(y) * width + x) * 4, Nearest(in, width, height, bx, by), 4);
            }
        return true;
    }
    case kCrystallize:
    {
        const double side = std::max(1.0, radius);
        // The point of grid square (i, j): somewhere inside it, the same on every call.
        auto point = [&](int32_t i, int32_t j, double* px, double* py) {
            // Negative square numbers wrap when made unsigned, so squares left of or below the
            // centre work as well. The low half of the hash places the point across and the high
            // half upwards, each as a fraction below 1, which keeps it inside its square.
            const uint32_t h = Hash(static_cast<uint32_t>(i) * 73856093U ^ static_cast<uint32_t>(j) * 19349663U);
            *px = centerX + (i + (h & 0xffff) / 65536.0) * side;
            *py = centerY + (j + (h >> 16) / 65536.0) * side;
        };
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const double fx = x + 0.5, fy = y + 0.5;
                const int32_t ci = static_cast<int32_t>(std::floor((fx - centerX) / side));
                const int32_t cj = static_cast<int32_t>(std::floor((fy - centerY) / side));
                double best = std::numeric_limits<double>::max(), bx = fx, by = fy;
                // A point in a neighbouring square can be nearer than the one in the pixel's own
                // square, so the eight squares around it are searched too. Looking only at its own
                // would give plain squares instead of irregular cells.
                for (int32_t j = cj - 1; j <= cj + 1; ++j)
                    for (int32_t i = ci - 1; i <= ci + 1; ++i)
                    {
                        double px = 0, py = 0;
                        point(i, j, &px, &py);
                        const double d = (px - fx) * (px - fx) + (py - fy) * (py - fy);
                        if (d < best)
                        {
                            best = d;
                            bx = px;
                            by = py;
                        }
                    }
                std::memcpy(out + (static_cast<size_t>(y) * width + x) * 4, Nearest(in, width, height, bx, by), 4);
            }
        return true;
    }
    case kBumpDistortion:
    case kTwirlDistortion:
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                const double dx = x + 0.5 - centerX, dy = y + 0.5 - centerY;
                const double d = std::sqrt(dx * dx + dy * dy);
                uint8_t* o = out + (static_cast<size_t>(y) * width + x) * 4;
                // Pixels outside the circle are copied byte for byte, without resampling. The test
                // also catches a zero, negative or NaN radius before the division below.
                if (!(radius > 0.0) || d >= radius)
                {
                    std::memcpy(o, in + (static_cast<size_t>(y) * width + x) * 4, 4);
                    continue;
                }
                const double t = d / radius;
                double sx = 0, sy = 0;
                if (kind == kBumpDistortion)
                {
                    // The factor is 1 at the rim, so the bulge joins the untouched picture without
                    // a seam. With scale 0.5 and radius 300, a pixel 150 from the centre has t =
                    // 0.5 and f = 1 - 0.5 x 0.75 = 0.625, and shows the point 93.75 away. A
                    // negative scale pinches instead.
                    const double f = 1.0 - scale * (1.0 - t * t);
                    sx = centerX + dx * f;
                    sy = centerY + dy * f;
                }
                else
                {
                    // The turn fades to nothing at the rim; halfway out, the default angle gives a
                    // quarter turn. It is the sampling point that is rotated, so the picture
                    // itself appears to turn the opposite way.
                    const double turn = angle * (1.0 - t);
                    sx = centerX + dx * std::cos(turn) - dy * std::sin(turn);
                    sy = centerY + dx * std::sin(turn) + dy * std::cos(turn);
                }
                Sample(in, width, height, sx, sy, o);
            }
        return true;
    }
    // Reached by a kind that is not a filter, such as kKindCount.
    default:
        return false;
    }
}
