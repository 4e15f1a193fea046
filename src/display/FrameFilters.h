// The ten picture filters behind the frame moods, worked on the processor.
//
// A filter is made by name, given its default values, then its values are set
// by key, as numbers (a centre as two). It turns an RGBA picture (4 bytes a
// pixel, row 0 at the bottom, coordinates in pixels with the origin at the
// lower-left corner) into another of the same size. Samples outside the
// picture repeat its edge.
//
//   "CIColorControls"   "inputSaturation" 1, "inputBrightness" 0, "inputContrast" 1:
//                       colour = grey + saturation x (colour - grey) (grey: the
//                       luminance), then + brightness, then scaled by contrast about 0.5.
//   "CISepiaTone"       "inputIntensity" 1: mixes the picture with its sepia toning.
//   "CIGloom"           "inputRadius" 10, "inputIntensity" 0.5: mixes the picture
//                       with the darker of itself and its blur of that radius,
//                       so highlights are dulled and flat areas stay.
//   "CIGaussianBlur"    "inputRadius" 10: a Gaussian blur with that standard deviation.
//   "CIEdges"           "inputIntensity" 1: the brightness of each colour's
//                       gradient (Sobel) times the intensity; flat areas go black.
//   "CIEdgeWork"        "inputRadius" 3: white lines on black where the
//                       luminance, blurred by the radius, changes.
//   "CIPixellate"       "inputCenter" (150, 150), "inputScale" 8: squares of the
//                       scale's side, one square's corner on the centre, each
//                       of the colour at its middle.
//   "CICrystallize"     "inputCenter" (150, 150), "inputRadius" 20: cells around
//                       points scattered one per square of the radius's side on
//                       a grid through the centre; each cell of its point's colour.
//   "CIBumpDistortion"  "inputCenter" (150, 150), "inputRadius" 300, "inputScale" 0.5:
//                       within the radius the picture bulges: a pixel at
//                       distance d shows the one at d x (1 - scale x (1 - (d/radius)^2)).
//   "CITwirlDistortion" "inputCenter" (150, 150), "inputRadius" 300, "inputAngle" pi:
//                       within the radius the picture turns about the centre by
//                       angle x (1 - d/radius), the most at the centre.
//
// Apply() allocates nothing once the workspace has grown to the picture's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class FrameFilter
{
public:
    enum Kind : int32_t
    {
        kColorControls,
        kSepiaTone,
        kGloom,
        kGaussianBlur,
        kEdges,
        kEdgeWork,
        kPixellate,
        kCrystallize,
        kBumpDistortion,
        kTwirlDistortion,
        kKindCount,
        kNone = -1
    };

    // False for a name that is none of the ten.
    bool Make(const char* name);
    Kind GetKind() const { return kind; }
    void SetDefaults();
    // False for a key the filter does not have.
    bool SetValue(const char* key, double value);
    bool SetVector(const char* key, double x, double y);
    // The value of a key (the first component for the centre); NaN when the filter has no such key.
    double Value(const char* key) const;

    // Scratch space shared by the filters; grows, never shrinks.
    struct Workspace
    {
        std::vector<float> a, b, c;
        void Reserve(size_t pixels);
    };
    // Filters `width` x `height` RGBA pixels from `in` into `out` (distinct).
    bool Apply(const uint8_t* in, uint8_t* out, int32_t width, int32_t height, Workspace& workspace) const;

private:
    Kind kind = kNone;
    double saturation = 1.0, brightness = 0.0, contrast = 1.0;
    double intensity = 1.0;
    double radius = 10.0;
    double scale = 8.0;
    double angle = 3.14159265358979;
    double centerX = 150.0, centerY = 150.0;
};

// Gaussian blur of a float RGBA picture in place, standard deviation `sigma`
// pixels; `scratch` holds a picture of the same size.
void BlurRGBA(float* pixels, float* scratch, int32_t width, int32_t height, double sigma);
