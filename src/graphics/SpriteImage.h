// One sprite sheet with its OpenGL texture: the sheet's data (SpriteSheet)
// and the texture made from its pixels, which this image owns and frees.
//
// Without a current OpenGL context a sheet keeps its metadata (sizes, frames,
// radius, colours) and has no texture (textureID 0), so the world step, the
// tests and the tools run without a window.
//
// The sprite manager owns every image; the rest of the game borrows them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "GlowQuadTrim.h"
#include "PlayFieldTransform.h"
#include "SpriteSheet.h"

class MGLProperties;
struct FSSpec;

class SpriteImage : public SpriteSheet
{
public:
    SpriteImage();
    ~SpriteImage() override;

    // Makes the texture (when a context is current), then finishes the sheet.
    bool FinalizeSpriteSetup() override;
    // Frees the texture and the record of a previous load.
    bool CleanUpPredecessor() override;
    // Frees the texture and the record and clears the sheet.
    void DeleteSpriteResource();

    // Drawing (the context's model-view space, game units growing right and
    // up). Angles in radians, positive turns clockwise on the screen; the
    // scales multiply the sheet's own xScale and yScale. Forms without a frame
    // draw frame 0; a frame at or above frameCount draws frame 0. Plain forms
    // blend additively for GL_ALPHA and GL_LUMINANCE sheets and premultiplied
    // otherwise; the others use a colour mode. Callers enable GL_TEXTURE_2D and
    // cull; the draws leave blending on, their blend function, texture
    // environment, colour and texture as the last pass set them.
    void Draw(double x, double y, double angle);
    void Draw(double x, double y, double angle, double scale);
    void Draw(double x, double y, unsigned short frame, double angle, double scale);
    // Frame 0 at scale 1 inside the scissor rectangle (window pixels from the
    // lower left); the scissor test is off afterwards.
    void Draw(double x, double y, double angle, long clipLeft, long clipBottom, long clipWidth, long clipHeight);
    void Draw(double x, double y, double angle, double scale, PlayFieldTransform mode, double intensity);
    void Draw(double x, double y, unsigned short frame, double angle, double scale, PlayFieldTransform mode,
              double intensity);
    void DrawScaled(double x, double y, double angle, double xScaleFactor, double yScaleFactor);
    void DrawScaled(double x, double y, unsigned short frame, double angle, double xScaleFactor, double yScaleFactor);
    void DrawScaled(double x, double y, double angle, double xScaleFactor, double yScaleFactor,
                    PlayFieldTransform mode, double intensity);
    void DrawScaled(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                    double yScaleFactor, PlayFieldTransform mode, double intensity);
    // The frame turns by spin inside the scaling and the scaled result by the
    // axis angle, so the scales act along the axes of the axis angle.
    void DrawScaledRotated(double x, double y, double spin, double axisAngle, double xScaleFactor,
                           double yScaleFactor);
    void DrawScaledRotated(double x, double y, unsigned short frame, double spin, double axisAngle,
                           double xScaleFactor, double yScaleFactor);
    void DrawScaledRotated(double x, double y, double spin, double axisAngle, double xScaleFactor,
                           double yScaleFactor, PlayFieldTransform mode, double intensity);
    void DrawScaledRotated(double x, double y, unsigned short frame, double spin, double axisAngle,
                           double xScaleFactor, double yScaleFactor, PlayFieldTransform mode, double intensity);
    // The bare quads: no blend function, texture environment or colour is set.
    void RenderImage(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                     double yScaleFactor);
    void RenderImageRotated(double x, double y, unsigned short frame, double spin, double axisAngle,
                            double xScaleFactor, double yScaleFactor);
    // RenderImage of a glow blended additively (source alpha over one) in
    // the colour and alpha the caller made current, given here too: only the
    // part of the frame whose texels can add to the picture (FrameTrim) is
    // drawn, with the whole quad's mapping, and nothing when none can (the
    // texture is bound all the same). The picture is RenderImage's.
    void RenderGlow(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                    double yScaleFactor, double red, double green, double blue, double alpha);

    // The corners of the quad the unrotated-axis draws (Draw, DrawScaled)
    // put on the screen, in the same order and game units: four x, y pairs
    // and their four texture coordinate pairs. For callers that gather many
    // quads into one vertex array.
    void QuadCorners(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                     double yScaleFactor, float positions[8], float textureCoordinates[8]) const;

    // The measure of `frame` as the quads sample it (a frame at or above
    // frameCount: frame 0; a sheet of one frame: the whole texture), for
    // cutting a quad to what can change the picture (TrimQuad). Every frame
    // is measured from the sheet's pixels on the first call after a load,
    // each texel as the modulated fragment takes it (an alpha sheet's colour
    // is the quad's own, a sheet without alpha is opaque), a frame's edge
    // texels holding their neighbours past the edge, which filtering blends
    // in. Null when the sheet cannot be measured: no pixels, frames larger
    // than the trim takes, or frames that do not tile the texture.
    const GlowQuadTrim* FrameTrim(unsigned short frame) const;

    // An off-screen picture: 32 bits a pixel, the bytes of each pixel alpha,
    // red, green, blue, rows from the top edge down without padding.
    struct GraphicsWorld
    {
        uint32_t width = 0, height = 0, rowBytes = 0;
        std::vector<uint8_t> pixels;
    };
    enum PictureImportResult : int32_t
    {
        kPictureImported = 0,
        kPictureWithoutPixels = 1,
        kPictureUnreadable = -1, // no reader takes the file, or it could not be read
        kNoGraphicsWorld = -2,   // no memory for the picture's pixels
    };
    // Reads a picture file through the platform's picture reader into this
    // image's own off-screen picture (graphicsWorld), which takes the
    // picture's size; the sheet, its record and texture do not change. On
    // success (0) the out-arguments that are not null receive the world, the
    // address of its first pixel and its bytes per row, valid until the next
    // import or DeleteSpriteResource. Otherwise a PictureImportResult, the
    // reason in the trace log, and the world empty.
    int32_t DrawPictureIntoGraphicsWorld(const FSSpec* fileSpec, GraphicsWorld** world, uint8_t** baseAddress,
                                         uint32_t* rowBytes);
    GraphicsWorld graphicsWorld;

    MGLProperties* glProperties = nullptr;
    uint32_t textureID = 0;

    // While one of these lives, sheets loaded with a context get their
    // texture name at once but their pixels only when they are first drawn:
    // the start-up loads far more sheets than its first screens show. Whoever
    // binds a sheet's texture therefore binds Texture(), never textureID
    // itself. Not nested; main thread only.
    class DeferredUploads
    {
    public:
        DeferredUploads() { deferring = true; }
        ~DeferredUploads() { deferring = false; }
        DeferredUploads(const DeferredUploads&) = delete;
        DeferredUploads& operator=(const DeferredUploads&) = delete;
    };
    // The texture with its pixels in it (uploaded now when they were deferred).
    uint32_t Texture() const;
    bool UploadPending() const { return uploadPending; }

private:
    static bool deferring;
    mutable bool uploadPending = false;
    // One per frame once measured; forgotten with the pixels they came from.
    mutable std::unique_ptr<GlowQuadTrim[]> frameTrims;
    mutable bool frameTrimsTried = false;
    void MeasureFrameTrims() const;
    void ForgetFrameTrims();

    void SetPlainColorState() const;
    // Sets the state of a one-pass mode, or the first (tint) pass of a flash
    // mode; true when the mode draws a second, flash pass.
    bool SetColorModeState(PlayFieldTransform mode, double intensity) const;
    void DrawPlain(bool stretched, double x, double y, unsigned short frame, double spin, double angle,
                   double xScaleFactor, double yScaleFactor);
    void DrawInMode(bool stretched, double x, double y, unsigned short frame, double spin, double angle,
                    double xScaleFactor, double yScaleFactor, PlayFieldTransform mode, double intensity);
    // The texture box of a frame: the whole texture for a sheet of one frame.
    void FrameTextureBox(unsigned short frame, double* left, double* right, double* top, double* bottom) const;
    // The part [partLeft, partRight] x [partTop, partBottom] of the frame
    // (fractions of it across and from its top edge) with the whole
    // quad's mapping; the whole quad by default.
    void DrawQuad(bool stretched, double x, double y, unsigned short frame, double spin, double angle,
                  double xScaleFactor, double yScaleFactor, double partLeft = 0.0, double partRight = 1.0,
                  double partTop = 0.0, double partBottom = 1.0) const;
    bool UploadTexture();
};
