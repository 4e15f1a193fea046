// Mecha mode of the player's aircraft: the pieces cut from its image, their
// springs into place, their ride along and their flight apart at the end.
#include "PlayerAircraft.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "RandomNumber.h"
#include "SpriteImage.h"
#include "Trigonometry.h"
#include "ViewTransform.h"
#include "VideoTimer.h"

using namespace PlayerAircraftLayout;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

} // namespace

// Leaves the mode off with the plain ship fully opaque. The mecha image counts as active only when
// the record enables it and its sprite has loaded; InitializeMechaMode picks its source image by
// that flag.
void AircraftMecha::Reload(const PlayerAircraft& aircraft)
{
    mechaActive = piecesMoving = 0;
    shipOpacity = 1;
    mechaImageActive = aircraft.properties.mechaImageEnabled == 1 && aircraft.images.mechaImage != nullptr;
}

// Starts the mode at the current time: sets the phase times, picks the image to cut up, gives the
// 256 pieces their random timing and springs, and hands the size ratio to the weapons.
// UpdateMechaMode then moves everything by the clock.
void AircraftMecha::InitializeMechaMode(PlayerAircraft& aircraft, double duration)
{
    const double now = aircraft.Now();
    mechaTransitionTime = 0.5f;
    piecesMoving = 1;
    dissolveScheduled = 0;
    shipOpacity = 1;
    mechaActive = 1;
    mechaStartTime = now;
    mechaEndTime = now + duration;
    // A duration of 1 second or less cannot hold two full transitions, so each gets half. A
    // duration of 0.6 puts both times at now + 0.3, while 10 assembles until now + 0.5 and
    // dissolves from now + 9.5.
    if (duration <= 2.0 * mechaTransitionTime)
    {
        assembleEndTime = now + duration / 2.0;
        dissolveStartTime = mechaEndTime - duration / 2.0;
    }
    else
    {
        assembleEndTime = now + mechaTransitionTime;
        dissolveStartTime = mechaEndTime - mechaTransitionTime;
    }

    // The normal image stands in when there is no active mecha image. It may be null even when
    // enabled, so the result is tested before its size is read.
    mechaSourceImage = mechaImageActive != 0                         ? aircraft.images.mechaImage
                       : aircraft.properties.normalImageEnabled == 1 ? aircraft.images.normalImage
                                                                     : nullptr;
    if (mechaSourceImage != nullptr)
    {
        pieceWidth = static_cast<float>(mechaSourceImage->scaledFrameWidth / 16.0);
        pieceHeight = static_cast<float>(mechaSourceImage->scaledFrameHeight / 16.0);
        mechaTexture = mechaSourceImage->Texture();
    }
    else
    {
        pieceWidth = pieceHeight = 4;
        mechaTexture = 1;
    }
    pieceUStep = pieceVStep = 1.0f / 16.0f;

    for (int row = 0; row < 16; row++)
        for (int column = 0; column < 16; column++)
        {
            // Pieces are numbered row by row, so row 2, column 3 is piece 35. The later loops over
            // kMechaPieces rely on this one having filled each array.
            const int k = 16 * row + column;
            pieceStarted[k] = pieceDone[k] = pieceAssembling[k] = pieceLeaving[k] = 0;
            // Each piece waits up to half a second, then takes 0.5 to 1 second to become opaque,
            // so the last is solid about 1.5 seconds after the start, whatever the duration.
            pieceStartTime[k] = now + Uniform(*aircraft.random, 0.0, 0.5);
            assembledTime[k] = pieceStartTime[k] + 0.5 + Uniform(*aircraft.random, 0.0, 0.5);
            // A provisional time; the dissolve step in UpdateMechaMode replaces it with a random
            // one for each piece.
            leaveTime[k] = mechaEndTime;
            pieceAlpha[k] = 0;
            // Slots are offsets from the ship's centre: 16 columns centre on 7.5, so with pieces 8
            // wide column 0 sits at -60 and column 15 at 60.
            slotX[k] = static_cast<float>(pieceWidth * (column - 7.5));
            slotY[k] = static_cast<float>(pieceHeight * (row - 7.5));
            pieceAngle[k] = static_cast<float>(aircraft.heading);
            pieceVelocityX[k] = aircraft.velocityX;
            pieceVelocityY[k] = aircraft.velocityY;
            pieceSpin[k] = 0;
            // Runs from 16 in row 0 down to 1 in row 15. Low rows are therefore heavier and more
            // damped (mass about 5 against 1.25) with slightly weaker springs, so they trail
            // behind the high rows when the ship moves or turns.
            const double lower = 16.0 - row;
            pieceMass[k] = static_cast<float>(Uniform(*aircraft.random, 0.9, 1.1) + lower / 4.0);
            pieceSpring[k] = static_cast<float>(90.0 * Uniform(*aircraft.random, 0.9, 1.1) + row);
            pieceDamping[k] = static_cast<float>(15.0 * Uniform(*aircraft.random, 0.9, 1.1) + lower / 2.0);
            pieceInertia[k] = static_cast<float>(Uniform(*aircraft.random, 0.9, 1.1) + lower / 4.0);
            pieceTurnSpring[k] = static_cast<float>(40.0 * Uniform(*aircraft.random, 0.9, 1.1) + row / 2.0);
            pieceTurnDamping[k] = static_cast<float>(8.0 * Uniform(*aircraft.random, 0.9, 1.1) + lower / 4.0);
            pieceU[k] = static_cast<float>(column / 16.0);
            // V falls as the row rises: row 0 starts at 1 and row 15 at 0.0625. DrawMechaMode
            // subtracts one step for the far edge, which ends the last row at 0.
            pieceV[k] = static_cast<float>(1.0 - row / 16.0);
        }

    const SpriteImage* widthReference = nullptr;
    const struct
    {
        uint32_t enabled;
        const SpriteImage* image;
    } candidates[] = {{aircraft.properties.normalImageEnabled, aircraft.images.normalImage},
                      {aircraft.properties.rollImageEnabled, aircraft.images.rollImage},
                      {aircraft.properties.fullRollImageEnabled, aircraft.images.fullRollImage},
                      {aircraft.properties.loopImageEnabled, aircraft.images.loopImage}};
    // The first enabled and loaded body image, in this order, gives the plain ship's width to
    // compare with.
    for (const auto& candidate : candidates)
        if (candidate.enabled == 1 && candidate.image != nullptr)
        {
            widthReference = candidate.image;
            break;
        }
    // A mecha image 192 wide over a body image 128 wide gives 1.5. A missing image or a zero width
    // gives 1, which also avoids dividing by zero.
    mechaScale = mechaSourceImage != nullptr && widthReference != nullptr && widthReference->scaledFrameWidth > 0.0
                     ? static_cast<float>(mechaSourceImage->scaledFrameWidth / widthReference->scaledFrameWidth)
                     : 1.0f;
    // Mounts spread and shots hit harder by the size ratio.
    aircraft.weapons.SetWeaponScale(mechaScale);
}

// Advances the mode by one frame: first the ship's opacity and the phase from the clock, then each
// piece's fade, forces and position.
void AircraftMecha::UpdateMechaMode(PlayerAircraft& aircraft)
{
    const double now = aircraft.Now(), dt = aircraft.FrameTime();
    if (now < dissolveStartTime && now < mechaEndTime)
    {
        const double assemble = assembleEndTime - mechaStartTime;
        // The plain ship fades out while the pieces assemble and then stays hidden. With a
        // transition of 0.5, it is at 0.5 opacity after 0.25 seconds.
        shipOpacity = now < assembleEndTime && assemble > 0.0
                          ? static_cast<float>(std::clamp(1.0 - (now - mechaStartTime) / assemble, 0.0, 1.0))
                          : 0.0f;
    }
    else if (now < mechaEndTime)
    {
        const double dissolve = mechaEndTime - dissolveStartTime;
        shipOpacity =
            dissolve > 0.0 ? static_cast<float>(std::clamp((now - dissolveStartTime) / dissolve, 0.0, 1.0)) : 1.0f;
        // Runs once, on the first frame of the dissolve. Pieces leave 0.25 to 2 seconds later and
        // take 1 to 2 seconds to fade, so they can outlast mechaEndTime. The weapons return to
        // normal scale here, before the mode ends.
        if (dissolveScheduled == 0)
        {
            for (int k = 0; k < kMechaPieces; k++)
            {
                pieceLeaving[k] = 0;
                leaveTime[k] = now + 0.25 + Uniform(*aircraft.random, 0.0, 1.75);
                goneTime[k] = leaveTime[k] + 1.0 + Uniform(*aircraft.random, 0.0, 1.0);
            }
            dissolveScheduled = 1;
            mechaScale = 1;
            aircraft.weapons.SetWeaponScale(1.0);
        }
    }
    else
    {
        mechaActive = 0;
        dissolveScheduled = 1;
        shipOpacity = 1;
        // The dissolve step has normally reset the scale already; this covers a mode that ends
        // without passing through it.
        if (mechaScale != 1.0f)
            aircraft.weapons.SetWeaponScale(1.0);
        mechaScale = 1;
    }

    const double c = Trigonometry::Cos(aircraft.heading), s = Trigonometry::Sin(aircraft.heading);
    piecesMoving = 0;
    for (int k = 0; k < kMechaPieces; k++)
    {
        if (pieceStarted[k] == 0 && pieceDone[k] == 0)
        {
            if (now > pieceStartTime[k])
            {
                // A piece is born invisible at the ship's centre, since its position is relative
                // to the ship, and starts moving on the next frame.
                pieceStarted[k] = pieceAssembling[k] = 1;
                pieceDone[k] = 0;
                pieceX[k] = pieceY[k] = 0;
                pieceAlpha[k] = 0;
            }
            continue;
        }
        piecesMoving = 1;
        if (pieceAssembling[k] != 0)
        {
            if (now < assembledTime[k])
                pieceAlpha[k] = static_cast<float>((now - pieceStartTime[k]) / (assembledTime[k] - pieceStartTime[k]));
            else
            {
                pieceAssembling[k] = 0;
                pieceAlpha[k] = 1;
            }
        }
        else if (pieceLeaving[k] != 0)
        {
            if (now < goneTime[k])
                pieceAlpha[k] = static_cast<float>(1.0 - (now - leaveTime[k]) / (goneTime[k] - leaveTime[k]));
            else
            {
                pieceStarted[k] = 0;
                pieceDone[k] = 1;
            }
        }
        else if (now > leaveTime[k])
        {
            // From here the piece flies free, so its position changes from ship-relative to world:
            // an offset of 30 with the ship at 500 becomes 530. The flag and the conversion belong
            // together, because DrawMechaMode adds the ship's position only to pieces that are not
            // leaving. Each piece also gets a random push and up to two turns per second of spin.
            pieceLeaving[k] = 1;
            pieceAlpha[k] = 1;
            pieceX[k] = static_cast<float>(pieceX[k] + aircraft.x);
            pieceY[k] = static_cast<float>(pieceY[k] + aircraft.y);
            pieceVelocityX[k] = static_cast<float>(pieceVelocityX[k] + Uniform(*aircraft.random, -256.0, 256.0));
            pieceVelocityY[k] = static_cast<float>(pieceVelocityY[k] + Uniform(*aircraft.random, -256.0, 256.0));
            pieceSpin[k] = static_cast<float>(pieceSpin[k] + Uniform(*aircraft.random, -2.0 * kTwoPi, 2.0 * kTwoPi));
        }

        double ax, ay, angular;
        if (pieceLeaving[k] == 0)
        {
            // Turns the slot with the ship. At cosine 0 and sine 1, slot (10, 0) moves to (0,
            // -10), the same direction in which DrawMechaMode rotates the piece.
            const double tx = slotX[k] * c + slotY[k] * s, ty = slotY[k] * c - slotX[k] * s;
            // Damping works on the piece's velocity plus the ship's, so pieces lag behind a moving
            // ship. With spring 90, damping 15 and ship speed 60, a piece settles 10 units behind
            // its slot.
            ax = (pieceSpring[k] * (tx - pieceX[k]) - pieceDamping[k] * (pieceVelocityX[k] + aircraft.velocityX)) /
                 pieceMass[k];
            ay = (pieceSpring[k] * (ty - pieceY[k]) - pieceDamping[k] * (pieceVelocityY[k] + aircraft.velocityY)) /
                 pieceMass[k];
            // Takes the shorter way round: heading 0.1 and piece angle 6.2 differ by -6.1, which
            // becomes about 0.18. One correction is enough while both angles lie within one turn.
            double d = aircraft.heading - pieceAngle[k];
            if (d >= kPi)
                d -= kTwoPi;
            else if (d < -kPi)
                d += kTwoPi;
            angular = (d * pieceTurnSpring[k] - pieceTurnDamping[k] * pieceSpin[k]) / pieceInertia[k];
        }
        else
        {
            // Without a spring, only a quarter of the damping remains, so a leaving piece coasts
            // and slows gently.
            ax = -0.25 * pieceDamping[k] * pieceVelocityX[k] / pieceMass[k];
            ay = -0.25 * pieceDamping[k] * pieceVelocityY[k] / pieceMass[k];
            angular = -0.25 * pieceTurnDamping[k] * pieceSpin[k] / pieceInertia[k];
        }
        // Velocities are updated before the positions that use them. Moving the positions first
        // would feed energy into the springs and make them unstable at long frame times.
        pieceSpin[k] = static_cast<float>(pieceSpin[k] + dt * angular);
        pieceVelocityX[k] = static_cast<float>(pieceVelocityX[k] + dt * ax);
        pieceVelocityY[k] = static_cast<float>(pieceVelocityY[k] + dt * ay);
        double angle = pieceAngle[k] + dt * pieceSpin[k];
        if (angle >= kTwoPi)
            angle -= kTwoPi;
        else if (angle < 0.0)
            angle += kTwoPi;
        pieceAngle[k] = static_cast<float>(angle);
        pieceX[k] = static_cast<float>(pieceX[k] + dt * pieceVelocityX[k]);
        pieceY[k] = static_cast<float>(pieceY[k] + dt * pieceVelocityY[k]);
    }
}

// Draws each started piece as a textured quad, in world coordinates shifted so that the view's
// ship target lands on its display position.
void AircraftMecha::DrawMechaMode(const PlayerAircraft& aircraft, const ViewTransform& view) const
{
    if (mechaActive == 0 && piecesMoving == 0)
        return;
    const double offsetX = view.shipTargetDisplayX - view.shipTargetX;
    const double offsetY = view.shipTargetDisplayY - view.shipTargetY;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // This blend expects colours already multiplied by alpha, so the fade below must scale all
    // four components by the same value.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, mechaTexture);
    const double w = pieceWidth * 0.5, h = pieceHeight * 0.5, du = pieceUStep, dv = pieceVStep;
    for (int k = 0; k < kMechaPieces; k++)
    {
        if (pieceStarted[k] == 0)
            continue;
        const double px = pieceLeaving[k] != 0 ? pieceX[k] : aircraft.x + pieceX[k];
        const double py = pieceLeaving[k] != 0 ? pieceY[k] : aircraft.y + pieceY[k];
        glPushMatrix();
        glTranslated(px + offsetX, py + offsetY, 0.0);
        // OpenGL takes degrees and turns counterclockwise, while the stored angle is in radians
        // and grows the other way.
        glRotated(-pieceAngle[k] * 180.0 / kPi, 0.0, 0.0, 1.0);
        const float a = pieceAlpha[k];
        glColor4f(a, a, a, a);
        const double u = pieceU[k], v = pieceV[k];
        glBegin(GL_QUADS);
        glTexCoord2d(u, v);
        glVertex2d(-w, -h);
        glTexCoord2d(u + du, v);
        glVertex2d(w, -h);
        glTexCoord2d(u + du, v - dv);
        glVertex2d(w, h);
        glTexCoord2d(u, v - dv);
        glVertex2d(-w, h);
        glEnd();
        glPopMatrix();
    }
}
