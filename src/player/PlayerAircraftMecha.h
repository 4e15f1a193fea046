// Mecha mode of the player's aircraft, a timed power-up: its image breaks
// into 16 x 16 pieces that spring out of its centre into place, ride along on
// springs and at the end fly apart while the plain image fades back in. The
// weapons' mounts spread and their shots hit harder by the size ratio of the
// mecha image while it lasts.
//
// Every piece lives in fixed arrays; nothing is allocated.
#pragma once

#include <cstdint>

#include "PlayerAircraftKinds.h"

class PlayerAircraft;
class SpriteImage;
struct ViewTransform;

class AircraftMecha : public PlayerAircraftKinds
{
public:
    // Off, with the record's choice of image (the aircraft's reload runs it).
    void Reload(const PlayerAircraft& aircraft);
    void InitializeMechaMode(PlayerAircraft& aircraft, double duration);
    void UpdateMechaMode(PlayerAircraft& aircraft);
    void DrawMechaMode(const PlayerAircraft& aircraft, const ViewTransform& view) const;
    // Whether the mode runs or its pieces still fly.
    bool Running() const { return mechaActive != 0 || piecesMoving != 0; }

    uint32_t mechaActive = 0;
    uint32_t mechaImageActive = 0;
    double mechaStartTime = 0, mechaEndTime = 0, assembleEndTime = 0, dissolveStartTime = 0;
    float mechaTransitionTime = 0, shipOpacity = 1;
    uint32_t piecesMoving = 0, dissolveScheduled = 0;
    SpriteImage* mechaSourceImage = nullptr;
    uint32_t mechaTexture = 1;
    float pieceWidth = 4, pieceHeight = 4, pieceUStep = 0, pieceVStep = 0, mechaScale = 1;
    uint8_t pieceStarted[kMechaPieces] = {}, pieceDone[kMechaPieces] = {}, pieceAssembling[kMechaPieces] = {},
            pieceLeaving[kMechaPieces] = {};
    double pieceStartTime[kMechaPieces] = {}, assembledTime[kMechaPieces] = {}, leaveTime[kMechaPieces] = {},
           goneTime[kMechaPieces] = {};
    float pieceAlpha[kMechaPieces] = {}, slotX[kMechaPieces] = {}, slotY[kMechaPieces] = {};
    float pieceX[kMechaPieces] = {}, pieceY[kMechaPieces] = {}, pieceAngle[kMechaPieces] = {};
    float pieceVelocityX[kMechaPieces] = {}, pieceVelocityY[kMechaPieces] = {}, pieceSpin[kMechaPieces] = {};
    float pieceMass[kMechaPieces] = {}, pieceSpring[kMechaPieces] = {}, pieceDamping[kMechaPieces] = {};
    float pieceInertia[kMechaPieces] = {}, pieceTurnSpring[kMechaPieces] = {}, pieceTurnDamping[kMechaPieces] = {};
    float pieceU[kMechaPieces] = {}, pieceV[kMechaPieces] = {};
};
