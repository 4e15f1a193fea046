// Drawing of a live projectile: its additive glow, its body by kind, the
// charge trail and streak, and a bomb's shadow; a missile's lock ring or lock
// warning (ProjectileMissile) and a bomb's sight (ProjectileBomb) over them.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "GlowQuadTrim.h"
#include "Projectile.h"
#include "QuadRuns.h"
#include "SpriteImage.h"
#include "SpriteQuadBatch.h"

namespace {

using Kind = ProjectilePropertiesResource::Kind;

// Shifts a world x by the gap between the ship target's world and display positions: with the
// target at 1000 shown at 400, a point at 1100 comes out at 500.
double ScreenXOf(const ViewTransform& view, double x)
{
    return x + view.shipTargetDisplayX - view.shipTargetX;
}

double ScreenYOf(const ViewTransform& view, double y)
{
    return y + view.shipTargetDisplayY - view.shipTargetY;
}

} // namespace

// Shared by DrawGlow and AddGlow, so that both agree on place, angle and strength. Some outputs
// may already be written when it returns false, so callers must not draw from them then.
bool Projectile::GlowPlacement(const ViewTransform& view, double* screenX, double* screenY, double* angle,
                               double* glowAlpha) const
{
    if (!active || !initialized || !useGlowImage || glowImage == nullptr)
        return false;
    *screenX = ScreenXOf(view, positionX);
    *screenY = ScreenYOf(view, positionY);
    if (!IsVisible(view, *screenX, *screenY, glowImage->radius))
        return false;
    *glowAlpha = 1.0;
    *angle = 0.0;
    // Bullets and missiles dim their glow by fadeProgress and a beam by its own alpha; a bomb's
    // glow keeps full strength and is not turned.
    if (projectileType == Kind::kBullet || projectileType == Kind::kMissile)
    {
        *glowAlpha = 1.0 - fadeProgress;
        *angle = heading;
    }
    else if (projectileType == Kind::kBeam)
    {
        *glowAlpha = alpha;
        *angle = bearing;
    }
    return true;
}

void Projectile::DrawGlow(const ViewTransform& view)
{
    double sx = 0, sy = 0, drawnAngle = 0, a = 1;
    if (!GlowPlacement(view, &sx, &sy, &drawnAngle, &a))
        return;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4d(glowRed, glowGreen, glowBlue, a);
    glEnable(GL_BLEND);
    glowImage->RenderImage(sx, sy, 0, drawnAngle, 1.0, 1.0);
}

bool Projectile::AddGlow(const ViewTransform& view, CommutingQuadBatch& batch) const
{
    double sx = 0, sy = 0, drawnAngle = 0, a = 1;
    if (!GlowPlacement(view, &sx, &sy, &drawnAngle, &a))
        return false;
    float positions[8], textureCoordinates[8];
    // The corners are laid out in full first, since the trim works on these two arrays before they
    // go to the batch.
    glowImage->QuadCorners(sx, sy, 0, drawnAngle, 1.0, 1.0, positions, textureCoordinates);
    // Only the part of the glow whose texels can add to the picture.
    if (!TrimQuad(glowImage->FrameTrim(0), true, std::max({glowRed, glowGreen, glowBlue}), a, positions,
                  textureCoordinates))
        return false;
    return batch.Add(glowImage->Texture(), positions, textureCoordinates, static_cast<float>(glowRed),
                     static_cast<float>(glowGreen), static_cast<float>(glowBlue), static_cast<float>(a));
}

// Draws copies of the body at the stored points of a charged shot. It runs from the highest entry
// down, so that entry 0 lies on top: that one has scale 2.0 and the full trailIntensity, while
// entry 9 has scale 1.1 and a tenth of it.
void Projectile::DrawTrail(const ViewTransform& view, double trailAngle, bool stretched)
{
    if (!charged || bodyImage == nullptr)
        return;
    for (int i = kTrailPoints - 1; i >= 0; i--)
    {
        if (!trailValid[i])
            continue;
        const double age = i / 10.0;
        const double sx = ScreenXOf(view, trailX[i]), sy = ScreenYOf(view, trailY[i]);
        // A stretched copy grows only in the second scale, the one that also carries a beam's
        // length; the others grow evenly.
        if (stretched)
            bodyImage->DrawScaled(sx, sy, currentFrame, trailAngle, 1.0, 2.0 - age, PlayFieldGlow,
                                  trailIntensity * (1.0 - age));
        else
            bodyImage->Draw(sx, sy, currentFrame, trailAngle, 2.0 - age, PlayFieldGlow, trailIntensity * (1.0 - age));
    }
}

// While the shot lives, an additive body is drawn plainly and then once more as glow. When ending
// it keeps only the glow pass, which weakens as fadeProgress rises (0.25 leaves 0.75); a plain
// body hands fadeProgress itself to the fade mode.
void Projectile::DrawBody(const ViewTransform& view, bool ending)
{
    const double s = drawScale;
    if (!ending)
    {
        DrawScaled(view, s, s);
        if (drawAdditive)
            DrawScaled(view, s, s, PlayFieldGlow, 1.0);
        return;
    }
    if (drawAdditive)
        DrawScaled(view, s, s, PlayFieldGlow, 1.0 - fadeProgress);
    else
        DrawScaled(view, s, s, PlayFieldFade, fadeProgress);
}

void Projectile::Draw(const ViewTransform& view)
{
    if (!active || !initialized)
        return;
    const double s = drawScale;
    switch (projectileType)
    {
    case Kind::kMissile:
        if (state == kProjectileEnding)
        {
            if (drawAdditive)
                BaseSprite::Draw(view, PlayFieldGlow, 1.0 - fadeProgress);
            else
                BaseSprite::Draw(view, PlayFieldFade, fadeProgress);
            return;
        }
        DrawTrail(view, heading, false);
        DrawBody(view, false);
        missile.DrawLock(*this, view);
        return;
    case Kind::kBeam:
        DrawTrail(view, bearing, true);
        // Only the length takes lengthScale, so a growing beam keeps its width. Its alpha counts
        // only once it is ending.
        DrawScaled(view, s, s * lengthScale, PlayFieldGlow, state == kProjectileEnding ? alpha : 1.0);
        return;
    case Kind::kBomb:
        bomb.DrawSight(*this, view, s);
        DrawTrail(view, bearing, false);
        DrawBody(view, false);
        return;
    default:
        if (state == kProjectileEnding)
        {
            DrawBody(view, true);
            return;
        }
        if (owner == kProjectileOwnerPlayer && showChargeGlow && streakAvailable && streakImage != nullptr)
        {
            const double px = ScreenXOf(view, positionX), py = ScreenYOf(view, positionY);
            // Forward is (sn, c) and sideways is (c, -sn). At heading 0 and scale 1 the quad is 6
            // wide at the shot and narrows to 2 at 32 behind it, with corners (-3, 0), (3, 0), (1,
            // -32) and (-1, -32).
            const double sn = std::sin(heading), c = std::cos(heading);
            // Drawn at once: the sprites gathered before it go first.
            sprite_quad_batch::Flush();
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            glBindTexture(GL_TEXTURE_2D, streakImage->Texture());
            // The red runs down with the life; under additive blending a streak at lifeFraction 1
            // adds nothing.
            glColor4d(1.0 - lifeFraction, 0.0, 0.0, 0.5);
            glBegin(GL_QUADS);
            glTexCoord2d(0, 1);
            glVertex2d(px + s * (-3 * c), py + s * (3 * sn));
            glTexCoord2d(1, 1);
            glVertex2d(px + s * (3 * c), py + s * (-3 * sn));
            glTexCoord2d(1, 0);
            glVertex2d(px + s * (c - 32 * sn), py + s * (-sn - 32 * c));
            glTexCoord2d(0, 0);
            glVertex2d(px + s * (-c - 32 * sn), py + s * (sn - 32 * c));
            glEnd();
            // GL keeps a blend function until it is set again, so the additive one is taken back
            // before the trail and body.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        DrawTrail(view, heading, false);
        DrawBody(view, false);
        return;
    }
}

// The other kinds draw nothing here, so a caller need not check the kind first.
void Projectile::DrawShadow(const ViewTransform& view)
{
    if (active && projectileType == Kind::kBomb)
        BaseSprite::DrawShadow(view);
}
