/*
 * Runs the expanding ring from its start to its end, keeping everything in the world so that
 * nothing lives here between steps. The start fixes the centre, lifetime and damage; each update
 * turns the elapsed fraction of the lifetime into a radius and lets the kinds strike what lies
 * between the previous ring and the new one. That new radius then becomes the inner bound of the
 * next step. Drawing only reads what the last update left behind.
 */
#include "MegaBomb.h"
#include "MegaBombStrikes.h"
#include "World.h"

#include <GL/gl.h>

#include <cmath>

#include "Collisions.h"
#include "DistortionList.h"
#include "Game.h"
#include "GoodyPowers.h"
#include "GoodyPropertiesResource.h"
#include "PlayerAircraftList.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "VideoTimer.h"
#include "WorldKinds.h"

namespace mega_bomb {

double Now(const World& w)
{
    return w.timer.clock;
}

// Draws x, y and heading in that order from the world's random numbers; another order would give a
// different place for the same sequence.
bool ReplacementPlace(World& w, double* x, double* y, double* heading)
{
    const Collisions* field = &w.field;
    *x = field->mapMinX + w.random.Unit() * (field->mapMaxX - field->mapMinX);
    *y = field->mapMinY + w.random.Unit() * (field->mapMaxY - field->mapMinY);
    *heading = w.random.Unit() * 2.0 * kPi;
    return true;
}

} // namespace mega_bomb

using namespace mega_bomb;

namespace {

constexpr int kRimSteps = 32;

} // namespace

double MegaBombRadius(double fraction, double maximum)
{
    // The growth rate falls in a straight line to zero at fraction 1. With a maximum of 400, a
    // quarter of the lifetime gives 0.25 * 400 * 1.75 = 175 and half of it gives 300.
    return fraction * maximum * (2.0 - fraction);
}

bool MegaBombStrikes(double dx, double dy, double radius, double lastRadiusSquared)
{
    // A cheap box test before the squares. With radius 50 and a last ring of 40, offset (30, 40)
    // passes the box and has d2 = 2500, so it is struck; (40, 40) passes the box too but has 3200
    // and is not.
    if (std::fabs(dx) > radius || std::fabs(dy) > radius)
        return false;
    const double d2 = dx * dx + dy * dy;
    return lastRadiusSquared <= d2 && d2 <= radius * radius;
}

void StartSpecialMegaBomb(World& w, const GoodyPropertiesResource* goody)
{
    const PlayerAircraft* ship = w.playerAircraftList.controlledAircraft;
    // Without a controlled ship the bomb goes off at the world's origin.
    const double shipX = ship != nullptr ? ship->x : 0.0, shipY = ship != nullptr ? ship->y : 0.0;
    w.specials.goodyMegaBombActive = 1;
    w.megaBomb.goodyMegaBombX = shipX;
    w.megaBomb.goodyMegaBombY = shipY;
    w.megaBomb.goodyMegaBombProperties = goody;
    w.megaBomb.goodyMegaBombStartTime = Now(w);
    w.megaBomb.goodyMegaBombLifeTime = goody->megaBombTime;
    w.megaBomb.goodyMegaBombEndTime = w.megaBomb.goodyMegaBombStartTime + w.megaBomb.goodyMegaBombLifeTime;
    w.megaBomb.goodyMegaBombSpriteImage = GoodySpecialImageOf(goody, kMegaBombImage);
    if (w.megaBomb.goodyMegaBombSpriteImage != nullptr && w.megaBomb.goodyMegaBombSpriteImage->frameWidth > 0)
    {
        // The reciprocal of half the frame's width, so that radius times scale stretches the image
        // to the ring: a frame 128 wide gives 1/64, and a radius of 256 is drawn at scale 4.
        w.megaBomb.goodyMegaBombImageScale = 1.0 / (w.megaBomb.goodyMegaBombSpriteImage->frameWidth / 2.0);
        w.megaBomb.goodyMegaBombHasImage = 1;
    }
    else
        w.megaBomb.goodyMegaBombHasImage = 0; // the scale keeps its last value
    w.megaBomb.goodyMegaBombMaximumRadius = goody->megaBombRadius;
    w.megaBomb.goodyMegaBombOpacity = w.megaBomb.goodyMegaBombCurrentRadius =
        w.megaBomb.goodyMegaBombCurrentRadiusSquared = 0.0;
    // A last radius of zero makes the first band a full disc, so an enemy right at the centre is
    // struck as well.
    w.megaBomb.goodyMegaBombLastRadius = w.megaBomb.goodyMegaBombLastRadiusSquared = w.megaBomb.goodyMegaBombFraction =
        0.0;
    w.megaBomb.goodyMegaBombEnemyDamage = goody->megaBombDamage;
    // Forgets whom an earlier bomb struck; otherwise a restarted ring would pass over those
    // enemies without effect.
    w.megaBombStruck = {};
    TakeSpecialEndSound(goody, &w.megaBomb.goodyMegaBombHasEndSound, &w.megaBomb.goodyMegaBombEndSoundIndex);
    w.effects.distortions->StartDistortion(
        static_cast<DistortionList::DistortionListType>(goody->megaBombDistortion), shipX, shipY, false);
}

void UpdateSpecialMegaBomb(World& w)
{
    const double now = Now(w);
    // Tested before the strikes: the step that ends the bomb strikes nothing, and the fraction
    // below stays under 1.
    if (now >= w.megaBomb.goodyMegaBombEndTime)
    {
        w.specials.goodyMegaBombActive = 0;
        PlaySpecialSound(w, w.megaBomb.goodyMegaBombHasEndSound, w.megaBomb.goodyMegaBombEndSoundIndex);
        return;
    }
    // The validation keeps the lifetime at 1 s or more.
    const double f = (now - w.megaBomb.goodyMegaBombStartTime) / w.megaBomb.goodyMegaBombLifeTime;
    w.megaBomb.goodyMegaBombFraction = f;
    w.megaBomb.goodyMegaBombCurrentRadius = MegaBombRadius(f, w.megaBomb.goodyMegaBombMaximumRadius);
    w.megaBomb.goodyMegaBombCurrentRadiusSquared =
        w.megaBomb.goodyMegaBombCurrentRadius * w.megaBomb.goodyMegaBombCurrentRadius;
    // The cube keeps the ring bright for long: opacity is still 0.875 at half the lifetime and
    // drops quickly near the end.
    w.megaBomb.goodyMegaBombOpacity = 1.0 - f * f * f;
    for (const WorldKind* kind : WorldKindsByAreaRank())
        kind->bombStrike(w);
    // Has to follow the strikes; stored earlier, the band between the two rings would shrink to a
    // single radius.
    w.megaBomb.goodyMegaBombLastRadius = w.megaBomb.goodyMegaBombCurrentRadius;
    w.megaBomb.goodyMegaBombLastRadiusSquared = w.megaBomb.goodyMegaBombCurrentRadiusSquared;
}

void DrawSpecialMegaBomb(const World& w)
{
    const double o = w.megaBomb.goodyMegaBombOpacity, radius = w.megaBomb.goodyMegaBombCurrentRadius;
    const double cx = w.megaBomb.goodyMegaBombX - w.viewTransform.shipTargetX + w.viewTransform.shipTargetDisplayX;
    const double cy = w.megaBomb.goodyMegaBombY - w.viewTransform.shipTargetY + w.viewTransform.shipTargetDisplayY;
    const double inner = radius < 128.0 ? radius / 2.0 : 64.0;
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A premultiplied orange glow that fades out towards the ring.
    glBegin(GL_TRIANGLE_FAN);
    glColor4d(0.6 * o, 0.2 * o, 0.1 * o, 0.2 * o);
    glVertex2d(cx, cy);
    // The last step repeats the first rim point, which closes the circle.
    for (int i = 0; i <= kRimSteps; ++i)
    {
        const double a = i * 2.0 * kPi / kRimSteps;
        glVertex2d(cx + inner * std::cos(a), cy + inner * std::sin(a));
    }
    glEnd();
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i <= kRimSteps; ++i)
    {
        const double a = i * 2.0 * kPi / kRimSteps;
        glColor4d(0.6 * o, 0.2 * o, 0.1 * o, 0.2 * o);
        glVertex2d(cx + inner * std::cos(a), cy + inner * std::sin(a));
        // The colours are premultiplied, so all zeros at the outer rim adds nothing and hides
        // nothing.
        glColor4d(0.0, 0.0, 0.0, 0.0);
        glVertex2d(cx + radius * std::cos(a), cy + radius * std::sin(a));
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    if (w.megaBomb.goodyMegaBombHasImage == 1 && w.megaBomb.goodyMegaBombSpriteImage != nullptr)
        w.megaBomb.goodyMegaBombSpriteImage->Draw(cx, cy, 0.0, radius * w.megaBomb.goodyMegaBombImageScale,
                                                  PlayFieldGlow, o);
}
