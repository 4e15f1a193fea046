/*
 * Gives a sprite sheet an OpenGL texture and draws its frames as textured quads with the
 * fixed-function pipeline. Setup creates the texture name and either uploads the pixels at once or
 * leaves that to the first request for the texture. The public drawing calls set the blend,
 * texture environment and colour state, then meet in one quad routine, which hands the quad to a
 * gathering batch or draws it directly. The render calls skip the state step and use what the
 * caller has set. Glow quads can be cut down to a part of the frame, using measurements taken from
 * the pixels on first need. A separate path decodes a picture file into a 32-bit buffer that the
 * sprite owns.
 */
#include "SpriteImage.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "Logger.h"
#include "MGLProperties.h"
#include "PlatformFileMapping.h"
#include "PlatformFolders.h"
#include "PlatformGLContext.h"
#include "PlatformPicture.h"
#include "SpriteQuadBatch.h"

// The sheet names the texture's pixel formats by number.
static_assert(sprite_format::kGLAlpha == GL_ALPHA && sprite_format::kGLRGB == GL_RGB &&
              sprite_format::kGLRGBA == GL_RGBA && sprite_format::kGLLuminance == GL_LUMINANCE &&
              sprite_format::kGLLuminanceAlpha == GL_LUMINANCE_ALPHA);

namespace {

// Does nothing for name 0, which stands for "no texture" throughout, or when no context is
// current, since GL calls need one. Callers that keep living afterwards must zero their own copy
// of the name.
void FreeTexture(uint32_t textureID)
{
    if (textureID != 0 && platform::PlatformGLContext::HasCurrentContext())
    {
        GLuint name = textureID;
        glDeleteTextures(1, &name);
    }
}

} // namespace

// Shared by all sprites. While it is set, FinalizeSpriteSetup only reserves a texture name and
// Texture() performs the upload later.
bool SpriteImage::deferring = false;

SpriteImage::SpriteImage() = default;

// Returns the texture name, first carrying out an upload that FinalizeSpriteSetup put off. If no
// context is current the upload stays pending and a later call tries again. Because the upload
// issues GL calls and changes the bound texture, this must not be called between glBegin and
// glEnd.
uint32_t SpriteImage::Texture() const
{
    if (uploadPending && textureID != 0 && pixels != nullptr && platform::PlatformGLContext::HasCurrentContext())
    {
        uploadPending = false;
        const_cast<SpriteImage*>(this)->UploadTexture();
    }
    return textureID;
}

// The texture goes with its owner, so nothing leaks; the sheet then frees its record.
SpriteImage::~SpriteImage()
{
    FreeTexture(textureID);
}

// Sends the pixels to the texture named by textureID and leaves that texture bound. It needs a
// current context and a non-null glProperties, which FinalizeSpriteSetup sets before any upload.
// It reads textureID directly, since going through Texture() is what leads here.
bool SpriteImage::UploadTexture()
{
    glBindTexture(GL_TEXTURE_2D, textureID);
    // A tiling sprite repeats so that its opposite edges join under linear filtering. Others
    // clamp; GL_CLAMP_TO_EDGE is preferred because plain GL_CLAMP lets the border colour blend
    // into the outermost texels.
    GLint wrap = GL_REPEAT;
    if (!tiling)
    {
        bool edgeClamp = false;
        // The capabilities are looked up on first need; if that fails, edgeClamp stays false and
        // GL_CLAMP is used.
        if (glProperties->initialized || glProperties->Initialize())
            edgeClamp = glProperties->hasTextureEdgeClamp != 0;
        wrap = edgeClamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
    // line the texture would be incomplete and would not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Rows are packed without padding. An RGB row 3 texels wide takes 9 bytes, while GL's default
    // alignment of 4 would step 12 and skew the image. A row length of 0 makes GL use the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    GLenum type = GL_UNSIGNED_BYTE;
    if (layoutCode == SpriteRecord::kLayoutABGR)
    {
        // Packed words with red in the low byte; written in the other byte
        // order their bytes arrive reversed, which the big-to-little packing
        // of the same channels reads correctly.
        type = recordSwapped ? GL_UNSIGNED_INT_8_8_8_8 : GL_UNSIGNED_INT_8_8_8_8_REV;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), width, height, 0, glFormat, type, pixels);
    // The texture holds its own copy; pixels read from a mapping of the file
    // need not stay resident beside it.
    platform::FileMapping::LetPagesGo(pixels, uint64_t(width) * height * BytesPerPixelOf(glFormat));
    return true;
}

// Turns a loaded record into a drawable sprite. It overwrites textureID without deleting anything,
// so a texture already held must be released first, as CleanUpPredecessor does. Having no context
// is not a failure: the geometry is still computed and the sprite counts as initialized, with
// texture name 0.
bool SpriteImage::FinalizeSpriteSetup()
{
    TRACE_FUNCTION();
    LOG_MESSAGE("Finalizing sprite and loading it to the display card.");
    glProperties = MGLProperties::mGLProperties;
    if (glProperties == nullptr)
    {
        LOG_ASSERT("The MGLProperties singleton was NULL.");
        TRACE_FAILURE();
        return false;
    }
    const bool haveContext = platform::PlatformGLContext::HasCurrentContext();
    textureID = 0;
    if (haveContext)
    {
        GLuint name = 0;
        glGenTextures(1, &name);
        textureID = name;
        LOG_FORMAT("Generated new texture identifier: %d", static_cast<int>(textureID));
        if (textureID == 0)
        {
            LOG_ASSERT("Generated texture ID was unexpectedly zero.");
            char summary[Logger::kErrorSize];
            std::snprintf(summary, sizeof summary,
                          "There was a problem assigning a texture identifier for sprite resource %d.  "
                          "Perhaps the video card is low on texture memory.",
                          static_cast<int>(resourceID));
            LOG_ERROR_SUMMARY(summary);
            LOG_MESSAGE("Texture identifier was zero!");
            // Returning here leaves the frame geometry uncomputed, so the sprite must not be
            // marked as ready.
            initialized = 0;
            TRACE_FAILURE();
            return false;
        }
    }
    else
        LOG_MESSAGE("No drawing context is current; the sprite keeps its metadata without a texture.");

    // The colour statistics and the frames' measures wait until first asked for.
    colourStatistics.MarkPending();
    ForgetFrameTrims();
    uploadPending = false;
    if (haveContext && deferring)
    {
        // The name exists but has no image yet. The pixels must stay readable until Texture()
        // performs the upload.
        uploadPending = true;
        // Read (or made present) with the record; not needed until the upload.
        platform::FileMapping::LetPagesGo(pixels, uint64_t(width) * height * BytesPerPixelOf(glFormat));
    }
    else if (haveContext)
        UploadTexture();
    ComputeFrameGeometry();
    initialized = 1;
    LOG_MESSAGE("Sprite finalized and loaded to display card successfully.");
    return true;
}

// Drops what this class derived from the old image before the base class cleans up its own part.
// Zeroing textureID matters because the destructor frees it again, and by then GL may have given
// the same name to another texture.
bool SpriteImage::CleanUpPredecessor()
{
    TRACE_FUNCTION();
    FreeTexture(textureID);
    textureID = 0;
    ForgetFrameTrims();
    return SpriteSheet::CleanUpPredecessor();
}

// Returns the object to an empty state in which it can be kept or destroyed. The texture is freed
// while its name is still known, then the record, the trims and the picture buffer go, and last
// the numbers are reset.
void SpriteImage::DeleteSpriteResource()
{
    TRACE_FUNCTION();
    if (textureID != 0)
    {
        LOG_FORMAT("Deleting texture with ID %d.", static_cast<int>(textureID));
        FreeTexture(textureID);
    }
    else
        LOG_FORMAT("Texture ID was %d so it cannot be deleted.", static_cast<int>(textureID));
    if (resource != nullptr)
        LOG_MESSAGE("Deleting resource data.");
    if (dataOwned)
        LOG_MESSAGE("Deleting the image pointer allocated separately.");
    ReleaseRecord();
    ForgetFrameTrims();
    // Releases the picture buffer, so pointers handed out by DrawPictureIntoGraphicsWorld are no
    // longer valid after this.
    graphicsWorld = GraphicsWorld{};

    initialized = 0;
    resourceID = 0;
    dataLength = 0;
    width = height = frameWidth = frameHeight = framesAcross = framesDown = frameCount = 0;
    scaledWidth = scaledHeight = scaledFrameWidth = scaledFrameHeight = 0;
    halfScaledFrameWidth = halfScaledFrameHeight = inverseScaledWidth = inverseScaledHeight = 0;
    quadRight = quadTop = quadLeft = quadBottom = 0;
    scaledQuadRight = scaledQuadTop = scaledQuadLeft = scaledQuadBottom = 0;
    radius = 0;
    textureBytes = 0;
    // Scales and colours are multipliers, so their neutral value is 1. A scale of 0 would collapse
    // any later quad to a point.
    xScale = yScale = 1.0;
    colorRed = colorGreen = colorBlue = 1.0;
    // Keeps the destructor from freeing the name twice, and also stops Texture() from acting on an
    // upload that was still pending.
    textureID = 0;
}

// ---------------------------------------------------------------------------
// Drawing. Nothing here traces or allocates: every sprite on the screen comes
// through these once or twice per frame.

namespace {

// Angles arrive in radians, as std::cos and std::sin take them, but glRotated wants degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

// The tint of the first pass of the flash modes 3 to 9.
constexpr float kFlashTint[7][3] = {
    {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1},
};

// The colour set here is multiplied with the texel under GL_MODULATE. The three settings stay
// current until something else changes them, so a quad drawn later without its own state inherits
// them.
void SetColorState(GLint environment, GLenum source, GLenum destination, double red, double green, double blue,
                   double alpha)
{
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    glBlendFunc(source, destination);
    glColor4d(red, green, blue, alpha);
}

} // namespace

// Sets the state for drawing without a mode. Sheets with a single alpha or luminance channel are
// added to the background, weighted by alpha. The others use a source factor of GL_ONE, which
// takes their colour as already multiplied by alpha.
void SpriteImage::SetPlainColorState() const
{
    if (glFormat == GL_ALPHA || glFormat == GL_LUMINANCE)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4d(1.0, 1.0, 1.0, 1.0);
}

// Sets the state for one mode at strength f, with 0 meaning no effect for the darken, fade and
// tint modes. It returns true only for the flash modes, whose state covers just the first of two
// passes; DrawInMode then draws the second.
bool SpriteImage::SetColorModeState(PlayFieldTransform mode, double f) const
{
    const double g = 1.0 - f;
    switch (mode)
    {
    case PlayFieldNormal: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, 1, 1, 1); break;
    // A source factor of GL_ZERO discards the sprite's colour, so only its alpha counts: the
    // background is multiplied by 1 - f * alpha. With f = 0.5, an opaque texel halves what lies
    // behind it.
    case PlayFieldShadow: SetColorState(GL_BLEND, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, 1, 1, 1, f); break;
    // Alpha stays at 1, so the sprite gets darker but covers the background as before. At f = 0.25
    // its colour is multiplied by 0.75.
    case PlayFieldDarken: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, g, g, g, 1); break;
    case PlayFieldFlashWhite:
    case PlayFieldFlashRed:
    case PlayFieldFlashGreen:
    case PlayFieldFlashBlue:
    case PlayFieldFlashYellow:
    case PlayFieldFlashCyan:
    case PlayFieldFlashMagenta:
    {
        // Relies on the seven flash modes being numbered consecutively in the order of the table.
        // A difference of 1 picks row 1, {1, 0, 0}, which leaves only red.
        const float* tint = kFlashTint[mode - PlayFieldFlashWhite];
        SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, tint[0], tint[1], tint[2], 1);
        return true;
    }
    // Colour and alpha shrink together, as premultiplied colour requires. Lowering alpha alone
    // would brighten the result as the background came through.
    case PlayFieldFade: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, g, g, g, g); break;
    // The tint modes keep the named colour's channels and weaken the rest. At f = 0.25 this one
    // multiplies by (1, 0.75, 0.75).
    case PlayFieldTintRed: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, g, g, 1); break;
    case PlayFieldTintGreen: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, g, 1, g, 1); break;
    case PlayFieldTintBlue: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, g, g, 1, 1); break;
    case PlayFieldTintYellow: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, 1, g, 1); break;
    case PlayFieldTintCyan: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, g, 1, 1, 1); break;
    case PlayFieldTintMagenta: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, g, 1, 1); break;
    // The tints from here on also lower alpha to g, so the background shows through as the tint
    // grows. The kept channels are not reduced, so they are added at full strength.
    case PlayFieldFadeTintRed: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, g, g, g); break;
    case PlayFieldFadeTintGreen: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, g, 1, g, g); break;
    case PlayFieldFadeTintBlue: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, g, g, 1, g); break;
    case PlayFieldFadeTintYellow: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, 1, g, g); break;
    case PlayFieldFadeTintCyan: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, g, 1, 1, g); break;
    case PlayFieldFadeTintMagenta: SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 1, g, 1, g); break;
    // Adds light without covering anything: the texel's colour, weighted by its alpha times f,
    // goes on top of the background. At f = 0 nothing is added.
    case PlayFieldGlow: SetColorState(GL_MODULATE, GL_SRC_ALPHA, GL_ONE, 1, 1, 1, f); break;
    case PlayFieldColorFade:
        // Fades from the sprite's own colour rather than from white. A channel smaller than f goes
        // negative, and GL clamps it to 0: 0.25 at f = 0.5 gives 0.
        SetColorState(GL_MODULATE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, colorRed - f, colorGreen - f, colorBlue - f, g);
        break;
    case PlayFieldColorGlow:
        SetColorState(GL_MODULATE, GL_SRC_ALPHA, GL_ONE, colorRed, colorGreen, colorBlue, f);
        break;
    default:
        // Above the table: draw with the state earlier drawing left.
        break;
    }
    return false;
}

// Every textured quad drawn here passes through this routine. The part arguments are fractions of
// the frame, 0 to 1 for the whole; texture and vertex coordinates are cut by the same fractions,
// so a trimmed quad shows the same texels in the same place. Spin is used only when stretched is
// true. Colour and blend function are the caller's business.
void SpriteImage::DrawQuad(bool stretched, double x, double y, unsigned short frame, double spin, double angle,
                           double xScaleFactor, double yScaleFactor, double partLeft, double partRight,
                           double partTop, double partBottom) const
{
    glEnable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    // These defaults are the whole texture. FrameTextureBox leaves them alone for a sheet of one
    // frame.
    double left = 0.0, right = 1.0, top = 0.0, bottom = 1.0;
    FrameTextureBox(frame, &left, &right, &top, &bottom);
    // A point `t` of the way from one edge to the other; an edge itself exactly.
    const auto along = [](double from, double to, double t) {
        return t == 0.0 ? from : t == 1.0 ? to : from + (to - from) * t;
    };
    const double u0 = along(left, right, partLeft), u1 = along(left, right, partRight);
    const double v0 = along(top, bottom, partTop), v1 = along(top, bottom, partBottom);
    const double x0 = along(quadLeft, quadRight, partLeft), x1 = along(quadLeft, quadRight, partRight);
    const double y0 = along(quadTop, quadBottom, partTop), y1 = along(quadTop, quadBottom, partBottom);
    // While a batch is gathering, the transform is worked out here, because a batched quad does
    // not go through the matrix stack. With both angles 0 and scales 2 and 3, the map is {2, 0, 0,
    // 3, x, y}.
    if (sprite_quad_batch::Gathering())
    {
        // The matrix below as one map: the move, the turn by -angle, the
        // scales and (stretched) the turn by -spin inside them.
        const double ca = angle == 0.0 ? 1.0 : std::cos(-angle), sa = angle == 0.0 ? 0.0 : std::sin(-angle);
        const double cs = stretched && spin != 0.0 ? std::cos(-spin) : 1.0;
        const double ss = stretched && spin != 0.0 ? std::sin(-spin) : 0.0;
        const double sx = xScaleFactor * xScale, sy = yScaleFactor * yScale;
        // Turn(-angle) * Scale(sx, sy) * Turn(-spin), column by column.
        const double local[6] = {ca * sx * cs - sa * sy * ss,  sa * sx * cs + ca * sy * ss,
                                 -ca * sx * ss - sa * sy * cs, -sa * sx * ss + ca * sy * cs,
                                 x,                            y};
        // Texture() runs before the quad is added, so a pending upload is done by then. If the
        // batch declines the quad, control falls through and it is drawn directly.
        if (sprite_quad_batch::Add(Texture(), local, x0, y0, x1, y1, u0, v0, u1, v1))
            return;
    }
    glPushMatrix();
    glTranslated(x, y, 0.0);
    // GL applies these calls to the vertices in reverse order: spin first, then the scales, then
    // the turn by -angle, and the move last. Reordering them would make the sprite orbit the
    // origin or stretch along the wrong axes. The batched map above must be kept in step.
    glRotated(-angle * kDegreesPerRadian, 0.0, 0.0, 1.0);
    glScaled(xScaleFactor * xScale, yScaleFactor * yScale, xScaleFactor);
    if (stretched)
        glRotated(-spin * kDegreesPerRadian, 0.0, 0.0, 1.0);
    // The bind has to come before glBegin, as Texture() may upload and GL allows neither a bind
    // nor an upload inside a glBegin pair.
    glBindTexture(GL_TEXTURE_2D, Texture());
    glBegin(GL_QUADS);
    glTexCoord2d(u0, v0);
    glVertex2d(x0, y0);
    glTexCoord2d(u0, v1);
    glVertex2d(x0, y1);
    glTexCoord2d(u1, v1);
    glVertex2d(x1, y1);
    glTexCoord2d(u1, v0);
    glVertex2d(x1, y0);
    glEnd();
    glPopMatrix();
}

// Gives the frame's box in texture coordinates. For a sheet of one frame the outputs are not
// written, so callers must set them to 0 and 1 beforehand.
void SpriteImage::FrameTextureBox(unsigned short frame, double* left, double* right, double* top,
                                  double* bottom) const
{
    if (frameCount == 1)
        return;
    // A frame number out of range falls back to frame 0: with 4 frames, asking for frame 4 gives
    // the first one.
    const unsigned short f = frame < frameCount ? frame : 0;
    *left = frameLeft[f];
    *right = frameRight[f];
    *top = frameTop[f];
    *bottom = frameBottom[f];
}

// Returns the frame's trim, measuring the whole sheet on the first call, or null when the sheet
// could not be measured. The sprite owns the result, which lasts until ForgetFrameTrims.
const GlowQuadTrim* SpriteImage::FrameTrim(unsigned short frame) const
{
    if (!frameTrimsTried)
        MeasureFrameTrims();
    if (!frameTrims)
        return nullptr;
    return &frameTrims[frame < frameCount ? frame : 0];
}

// Must run whenever the pixels or the frame layout change. Clearing the flag as well lets the next
// FrameTrim measure again, even after an earlier attempt failed.
void SpriteImage::ForgetFrameTrims()
{
    frameTrims.reset();
    frameTrimsTried = false;
}

// Builds a four-byte copy of each frame, holding the brightest colour channel three times and then
// the alpha, and has a GlowQuadTrim measure it. The result is all or nothing: frameTrims stays
// null unless every frame was measured.
void SpriteImage::MeasureFrameTrims() const
{
    // Set before any early return, so a sheet that cannot be measured is not tried again on every
    // draw.
    frameTrimsTried = true;
    frameTrims.reset();
    // Where each format keeps the texel's colour and alpha as the modulated
    // fragment takes them; -1: the quad's own (a level of 255).
    int colourAt[3] = {0, 1, 2}, alphaAt = -1;
    switch (glFormat)
    {
    case sprite_format::kGLRGBA:
        ChannelOffsets(colourAt[0], colourAt[1], colourAt[2], alphaAt);
        break;
    case sprite_format::kGLRGB:
        break;
    case sprite_format::kGLAlpha:
        // An alpha texture carries no colour, so the quad's own counts in full and the single byte
        // is the alpha.
        colourAt[0] = colourAt[1] = colourAt[2] = -1;
        alphaAt = 0;
        break;
    case sprite_format::kGLLuminance:
        // The one luminance byte serves as red, green and blue; alpha stays at -1 and so reads as
        // 255.
        colourAt[1] = colourAt[2] = 0;
        break;
    case sprite_format::kGLLuminanceAlpha:
        colourAt[1] = colourAt[2] = 0;
        alphaAt = 1;
        break;
    default:
        return;
    }
    const size_t bytesPerTexel = BytesPerPixelOf(glFormat);
    if (pixels == nullptr || width == 0 || height == 0 || frameCount == 0 || bytesPerTexel == 0)
        return;
    // A sheet of one frame is drawn whole; the frames of others tile it.
    const int across = frameCount == 1 ? 1 : framesAcross, down = frameCount == 1 ? 1 : framesDown;
    const int frameTexelsAcross = frameCount == 1 ? width : frameWidth;
    const int frameTexelsDown = frameCount == 1 ? height : frameHeight;
    const int frames = frameCount;
    // The frames must cover the sheet exactly, since origins below are computed from whole frames.
    // Four frames of 32 texels across a width of 130 make only 128, so such a sheet goes without
    // trims.
    if (frames > static_cast<int>(SpriteRecord::kMaxFrames) || across == 0 || down == 0 || across * frameTexelsAcross != width || down * frameTexelsDown != height ||
        frameTexelsAcross > GlowQuadTrim::kMaxTexels || frameTexelsDown > GlowQuadTrim::kMaxTexels ||
        frames > across * down)
        return;
    const auto level = [](const uint8_t* texel, int at) { return at < 0 ? uint8_t{255} : texel[at]; };
    // The texel a sample reaches at (x, y) of the texture: wrapped round a
    // tiling one; clamped to the edge otherwise (a border of no alpha adds
    // less than that).
    const auto texelAt = [&](int x, int y) {
        // The remainder of a negative number is negative in C++, hence the second step. At x = -1
        // and width 64, tiling gives (-1 + 64) % 64 = 63, the opposite edge, while clamping gives
        // 0.
        x = tiling ? (x % width + width) % width : std::clamp(x, 0, width - 1);
        y = tiling ? (y % height + height) % height : std::clamp(y, 0, height - 1);
        return pixels + (static_cast<size_t>(y) * width + static_cast<size_t>(x)) * bytesPerTexel;
    };
    std::unique_ptr<GlowQuadTrim[]> measured(new GlowQuadTrim[static_cast<size_t>(frames)]);
    std::vector<uint8_t> frameTexels(static_cast<size_t>(frameTexelsAcross) * frameTexelsDown * 4);
    for (int frame = 0; frame < frames; ++frame)
    {
        // Frames run left to right, then down. With 4 across and 32 by 32 texels each, frame 5
        // starts at (32, 32).
        const int originX = (frame % across) * frameTexelsAcross, originY = (frame / across) * frameTexelsDown;
        for (int y = 0; y < frameTexelsDown; ++y)
            for (int x = 0; x < frameTexelsAcross; ++x)
            {
                uint8_t colour = 0, alpha = 0;
                const bool edge = x == 0 || y == 0 || x == frameTexelsAcross - 1 || y == frameTexelsDown - 1;
                // An edge texel stands for itself and its neighbours past the edge.
                const int reach = edge ? 1 : 0;
                // Linear filtering at a frame's border mixes in texels beyond it, which in a sheet
                // may belong to the next frame. Taking the maximum over them keeps that light from
                // being trimmed away.
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx)
                    {
                        const bool inside = x + dx >= 0 && x + dx < frameTexelsAcross && y + dy >= 0 &&
                                            y + dy < frameTexelsDown;
                        // Neighbours within the frame have their own entry. In a frame of at least
                        // 2 by 2, the corner (0, 0) therefore takes itself and the five texels
                        // outside that touch it.
                        if ((dx != 0 || dy != 0) && inside)
                            continue;
                        const uint8_t* texel = texelAt(originX + x + dx, originY + y + dy);
                        colour = std::max({colour, level(texel, colourAt[0]), level(texel, colourAt[1]),
                                           level(texel, colourAt[2])});
                        alpha = std::max(alpha, level(texel, alphaAt));
                    }
                uint8_t* out = &frameTexels[(static_cast<size_t>(y) * frameTexelsAcross + x) * 4];
                out[0] = out[1] = out[2] = colour;
                out[3] = alpha;
            }
        if (!measured[frame].Measure(frameTexels.data(), frameTexelsAcross, frameTexelsDown, frameTexelsAcross * 4))
            return;
    }
    // Handed over only now, so an early return above never leaves a partly filled array.
    frameTrims = std::move(measured);
}

// Computes the corners DrawQuad would give an unspun, untrimmed frame, without touching GL. Both
// arrays hold pairs in the order left-top, left-bottom, right-bottom, right-top. With quadLeft
// -16, a total scale of 2, angle 0 and x = 100, the left corners lie at 68.
void SpriteImage::QuadCorners(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                              double yScaleFactor, float positions[8], float textureCoordinates[8]) const
{
    double left = 0.0, right = 1.0, top = 0.0, bottom = 1.0;
    FrameTextureBox(frame, &left, &right, &top, &bottom);
    const double sx = xScaleFactor * xScale, sy = yScaleFactor * yScale;
    // Rotated by -angle as the model-view turn of DrawQuad; no turn at all for
    // angle 0, so the corners are exact.
    const double c = angle == 0.0 ? 1.0 : std::cos(-angle);
    const double s = angle == 0.0 ? 0.0 : std::sin(-angle);
    const double cornerX[4] = {quadLeft, quadLeft, quadRight, quadRight};
    const double cornerY[4] = {quadTop, quadBottom, quadBottom, quadTop};
    const double u[4] = {left, left, right, right};
    const double v[4] = {top, bottom, bottom, top};
    for (int i = 0; i < 4; ++i)
    {
        const double px = cornerX[i] * sx, py = cornerY[i] * sy;
        positions[2 * i] = static_cast<float>(x + (c * px - s * py));
        positions[2 * i + 1] = static_cast<float>(y + (s * px + c * py));
        textureCoordinates[2 * i] = static_cast<float>(u[i]);
        textureCoordinates[2 * i + 1] = static_cast<float>(v[i]);
    }
}

void SpriteImage::DrawPlain(bool stretched, double x, double y, unsigned short frame, double spin, double angle,
                            double xScaleFactor, double yScaleFactor)
{
    glEnable(GL_BLEND);
    SetPlainColorState();
    DrawQuad(stretched, x, y, frame, spin, angle, xScaleFactor, yScaleFactor);
}

// Draws with a mode's colours. Flash modes take two passes: the tinted sprite, then the sprite
// added again in grey of 1 - intensity. For a red flash at intensity 0.25, a texel of 0.4 in red
// and green adds 0.4 + 0.3 = 0.7 red but only 0.3 green.
void SpriteImage::DrawInMode(bool stretched, double x, double y, unsigned short frame, double spin, double angle,
                             double xScaleFactor, double yScaleFactor, PlayFieldTransform mode, double intensity)
{
    glEnable(GL_BLEND);
    if (SetColorModeState(mode, intensity))
    {
        DrawQuad(stretched, x, y, frame, spin, angle, xScaleFactor, yScaleFactor);
        const double g = 1.0 - intensity;
        // Must follow the first DrawQuad, as it replaces the tint state. At intensity 1 the grey
        // is black, so the second pass adds nothing and the pure tint remains.
        SetColorState(GL_MODULATE, GL_ONE, GL_ONE, g, g, g, 1.0);
    }
    DrawQuad(stretched, x, y, frame, spin, angle, xScaleFactor, yScaleFactor);
}

// Draws the quad with whatever colour, blend function and texture environment are current, so
// several sprites can share one setup.
void SpriteImage::RenderImage(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                              double yScaleFactor)
{
    DrawQuad(false, x, y, frame, 0.0, angle, xScaleFactor, yScaleFactor);
}

// Draws only the part of the frame that QuadPart reports for this colour and alpha, or nothing if
// it returns false. The colour arguments serve the trimming alone and are not sent to GL, so they
// must match the colour the caller has made current.
void SpriteImage::RenderGlow(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                              double yScaleFactor, double red, double green, double blue, double alpha)
{
    double left = 0.0, right = 1.0, top = 0.0, bottom = 1.0;
    // The strongest channel stands for the colour, so a part is judged by its brightest component.
    if (!QuadPart(FrameTrim(frame), true, std::max({red, green, blue}), alpha, &left, &right, &top, &bottom))
    {
        // What drawing it would have left current.
        glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, Texture());
        return;
    }
    DrawQuad(false, x, y, frame, 0.0, angle, xScaleFactor, yScaleFactor, left, right, top, bottom);
}

// As RenderImage, but with the extra spin inside the scaling; the current state is used as it is.
void SpriteImage::RenderImageRotated(double x, double y, unsigned short frame, double spin, double axisAngle,
                                     double xScaleFactor, double yScaleFactor)
{
    DrawQuad(true, x, y, frame, spin, axisAngle, xScaleFactor, yScaleFactor);
}

void SpriteImage::Draw(double x, double y, double angle)
{
    DrawPlain(false, x, y, 0, 0.0, angle, 1.0, 1.0);
}

void SpriteImage::Draw(double x, double y, double angle, double scale)
{
    DrawPlain(false, x, y, 0, 0.0, angle, scale, scale);
}

void SpriteImage::Draw(double x, double y, unsigned short frame, double angle, double scale)
{
    DrawPlain(false, x, y, frame, 0.0, angle, scale, scale);
}

// Limits drawing to a rectangle given in window pixels from the lower left corner, unaffected by
// the model-view matrix. The scissor test is off afterwards, even if it was on before the call.
void SpriteImage::Draw(double x, double y, double angle, long clipLeft, long clipBottom, long clipWidth,
                       long clipHeight)
{
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(clipLeft), static_cast<GLint>(clipBottom), static_cast<GLsizei>(clipWidth),
              static_cast<GLsizei>(clipHeight));
    DrawPlain(false, x, y, 0, 0.0, angle, 1.0, 1.0);
    glDisable(GL_SCISSOR_TEST);
}

void SpriteImage::Draw(double x, double y, double angle, double scale, PlayFieldTransform mode, double intensity)
{
    DrawInMode(false, x, y, 0, 0.0, angle, scale, scale, mode, intensity);
}

void SpriteImage::Draw(double x, double y, unsigned short frame, double angle, double scale, PlayFieldTransform mode,
                       double intensity)
{
    DrawInMode(false, x, y, frame, 0.0, angle, scale, scale, mode, intensity);
}

void SpriteImage::DrawScaled(double x, double y, double angle, double xScaleFactor, double yScaleFactor)
{
    DrawPlain(false, x, y, 0, 0.0, angle, xScaleFactor, yScaleFactor);
}

void SpriteImage::DrawScaled(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                             double yScaleFactor)
{
    DrawPlain(false, x, y, frame, 0.0, angle, xScaleFactor, yScaleFactor);
}

void SpriteImage::DrawScaled(double x, double y, double angle, double xScaleFactor, double yScaleFactor,
                             PlayFieldTransform mode, double intensity)
{
    DrawInMode(false, x, y, 0, 0.0, angle, xScaleFactor, yScaleFactor, mode, intensity);
}

void SpriteImage::DrawScaled(double x, double y, unsigned short frame, double angle, double xScaleFactor,
                             double yScaleFactor, PlayFieldTransform mode, double intensity)
{
    DrawInMode(false, x, y, frame, 0.0, angle, xScaleFactor, yScaleFactor, mode, intensity);
}

// Spins the sprite first and then scales it along axes turned by axisAngle. With axisAngle 0 and
// an x factor of 0.5, the sprite stays squeezed horizontally however far it has spun; a plain
// angle would turn the squeeze with it.
void SpriteImage::DrawScaledRotated(double x, double y, double spin, double axisAngle, double xScaleFactor,
                                    double yScaleFactor)
{
    DrawPlain(true, x, y, 0, spin, axisAngle, xScaleFactor, yScaleFactor);
}

void SpriteImage::DrawScaledRotated(double x, double y, unsigned short frame, double spin, double axisAngle,
                                    double xScaleFactor, double yScaleFactor)
{
    DrawPlain(true, x, y, frame, spin, axisAngle, xScaleFactor, yScaleFactor);
}

void SpriteImage::DrawScaledRotated(double x, double y, double spin, double axisAngle, double xScaleFactor,
                                    double yScaleFactor, PlayFieldTransform mode, double intensity)
{
    DrawInMode(true, x, y, 0, spin, axisAngle, xScaleFactor, yScaleFactor, mode, intensity);
}

void SpriteImage::DrawScaledRotated(double x, double y, unsigned short frame, double spin, double axisAngle,
                                    double xScaleFactor, double yScaleFactor, PlayFieldTransform mode,
                                    double intensity)
{
    DrawInMode(true, x, y, frame, spin, axisAngle, xScaleFactor, yScaleFactor, mode, intensity);
}

// Decodes a picture file into the sprite's own buffer and returns a result code. The out pointers
// may be null and are written only on success. They point into this object, so they hold until the
// next call, DeleteSpriteResource or destruction.
int32_t SpriteImage::DrawPictureIntoGraphicsWorld(const FSSpec* fileSpec, GraphicsWorld** world,
                                                  uint8_t** baseAddress, uint32_t* rowBytes)
{
    TRACE_FUNCTION();
    graphicsWorld = GraphicsWorld{};
    const std::string path = fileSpec != nullptr ? platform::FSSpecPath(*fileSpec) : std::string();
    if (path.empty())
    {
        LOG_MESSAGE("The picture file is not named.");
        LOG_FORMAT("Obtained component result error of %d.", static_cast<int>(kPictureUnreadable));
        TRACE_FAILURE();
        return kPictureUnreadable;
    }

    // The picture's bounds.
    uint32_t pictureWidth = 0, pictureHeight = 0;
    std::string reason;
    // The size is read first so that a picture with no pixels, or one too large for memory, gets
    // its own result code before anything is decoded.
    if (!platform::ReadPictureSize(path, pictureWidth, pictureHeight, &reason))
    {
        LOG_MESSAGE(reason.c_str());
        LOG_FORMAT("Obtained component result error of %d.", static_cast<int>(kPictureUnreadable));
        TRACE_FAILURE();
        return kPictureUnreadable;
    }
    if (pictureWidth == 0 || pictureHeight == 0)
    {
        if (pictureWidth == 0)
            LOG_ASSERT("The width of the image was zero or less.");
        if (pictureHeight == 0)
            LOG_ASSERT("The height of the image was zero or less.");
        if (pictureWidth == 0)
            LOG_MESSAGE("The width of the image file is zero or less.");
        if (pictureHeight == 0)
            LOG_MESSAGE("The height of the image file is zero or less.");
        TRACE_FAILURE();
        return kPictureWithoutPixels;
    }

    // The world, 32 bits a pixel (the reader bounds each side, so the size
    // cannot overflow).
    const size_t worldBytes = static_cast<size_t>(pictureWidth) * pictureHeight * 4;
    try
    {
        graphicsWorld.pixels.assign(worldBytes, 0);
    }
    catch (const std::bad_alloc&)
    {
        // Leaves an empty world rather than one with old or partial contents, as the failure below
        // also does.
        graphicsWorld = GraphicsWorld{};
        LOG_FORMAT("Obtained error %d when trying to create new graphics world.", static_cast<int>(kNoGraphicsWorld));
        TRACE_FAILURE();
        return kNoGraphicsWorld;
    }
    graphicsWorld.width = pictureWidth;
    graphicsWorld.height = pictureHeight;
    // Rows have no padding: a picture 100 pixels wide has rows of 400 bytes.
    graphicsWorld.rowBytes = pictureWidth * 4;

    // The picture drawn into it. The file may have changed since its bounds
    // were read: a picture of another size is not drawn.
    platform::Picture picture;
    reason.clear();
    // The exact size check also guards the copy below, which reads worldBytes bytes from the
    // decoded picture.
    if (!platform::ReadPicture(path, picture, &reason) || picture.width != pictureWidth ||
        picture.height != pictureHeight || picture.pixels.size() != worldBytes)
    {
        graphicsWorld = GraphicsWorld{};
        if (!reason.empty())
            LOG_MESSAGE(reason.c_str());
        LOG_FORMAT("Obtained component result error of %d.", static_cast<int>(kPictureUnreadable));
        TRACE_FAILURE();
        return kPictureUnreadable;
    }
    const uint8_t* from = picture.pixels.data();
    uint8_t* to = graphicsWorld.pixels.data();
    for (size_t i = 0; i < worldBytes; i += 4)
    {
        // Moves the fourth byte of each pixel to the front and shifts the others along: (10, 20,
        // 30, 255) becomes (255, 10, 20, 30).
        to[i] = from[i + 3];
        to[i + 1] = from[i];
        to[i + 2] = from[i + 1];
        to[i + 3] = from[i + 2];
    }
    if (world != nullptr)
        *world = &graphicsWorld;
    if (baseAddress != nullptr)
        *baseAddress = graphicsWorld.pixels.data();
    if (rowBytes != nullptr)
        *rowBytes = graphicsWorld.rowBytes;
    return kPictureImported;
}
