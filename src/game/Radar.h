// The radar: a small map of the whole level in the top-right corner of the
// display. A bright line sweeps across it from side to side; every object the
// line passes leaves a blip that fades out over one second of game time, so
// the picture refreshes as the line moves. Under the sweep lies the level's
// own radar picture, dimmed, or a dark blue backdrop, with a faint grid over
// both; the level's number and name are written in the corner.
//
// The world builder initialises the radar for each level, the world step
// updates it once per step, the warp-out places the warp point on it and the
// information panel draws it. The object families it shows come through
// `RadarSources`: each kind on the radar visits the points it puts there, in
// its pool's order, and its row says what blips they make and when in the
// update they come; a kind that is not part of the game visits nothing. The
// player's aircraft and the warp point are the radar's own.
//
// Nothing is allocated while the game runs: the 500 blips live inside the
// object and a free one is found by a search from the first.
#pragma once

#include <cstdint>

class GameControl;
class PlayerAircraftList;
class SpriteImage;
class SpriteManager;
class TextRenderer;
class VideoTimer;

// One point of a kind, in world units.
struct RadarObject
{
    double x = 0.0, y = 0.0;
    double endX = 0.0, endY = 0.0; // a wall's second end
    double radius = 0.0;           // a boss's collision circle
    uint32_t variant = 0;
};
using RadarObjectVisitor = void (*)(void* context, const RadarObject& object);

// What the radar makes of a kind's points: a blip of one frame each, a blip
// sized to the point's circle, or the dots of a wall from (x, y) to
// (endX, endY).
enum class RadarBlipShape : uint8_t
{
    None,
    Point,
    Circle,
    Wall,
};

// A kind's part on the radar: its rank in an update (the kinds ping in the
// order of their ranks; 0: not on the radar) and its blips. A point's frame
// is `frame`, or `variantFrame` for a point of variant 1 when the kind gives
// one; a circle's runs from `frame` for the smallest to `variantFrame` for
// the largest (Radar::CircleFrame).
struct RadarBlips
{
    uint8_t rank = 0;
    RadarBlipShape shape = RadarBlipShape::None;
    int16_t frame = 0;
    int16_t variantFrame = 0;
};
using RadarPointVisitor = void (*)(void* context, const RadarBlips& blips, const RadarObject& object);

// The world's answer to the radar: `visit` calls the visitor once for each
// point of each kind on the radar, the kinds in the order of their ranks,
// with the kind's blips.
struct World;

struct RadarSources
{
    void (*visit)(const World& w, RadarPointVisitor visitor, void* visitorContext) = nullptr;
    // The world whose kinds are visited; none: no kind is there.
    const World* owner = nullptr;
};

class Radar
{
public:
    static constexpr uint32_t kPingCount = 500;
    static constexpr double kPingLife = 1.0;
    // The blip sprite's frames.
    enum BlipFrame : int16_t
    {
        kBlipPlayer = 1,
        kBlipEnemyAircraft = 2,
        kBlipRogue = 3,
        kBlipGroundUnit = 4,
        kBlipGoody = 5,
        kBlipComponent = 6,
        kBlipTeleporter = 7,
        kBlipCarrier = 8,
        kBlipSnakeHead = 9,
        kBlipSnakeBody = 10,
        kBlipWall = 12,
        kBlipWarpPoint = 13,
        kBlipAirBarrier = 14,
        kBlipHelicopter = 15,
        kBlipAirBossSmallest = 16,
        kBlipAirBossLargest = 27,
        kBlipGroundBossSmallest = 28,
        kBlipGroundBossLargest = 39
    };

    struct Ping
    {
        int32_t active = 0;
        double startTime = 0.0, endTime = 0.0, inverseDuration = 0.0;
        double x = 0.0, y = 0.0;
        double intensity = 0.0;
        int16_t frame = 0;
        double scale = 1.0;
        double angle = 0.0;
    };

    Radar();
    ~Radar();
    Radar(const Radar&) = delete;
    Radar& operator=(const Radar&) = delete;

    // Sets the radar up for a level: the blip and grid sprites, the display's
    // size, the panel's (kept only), the map's bounds and the level's radar
    // picture (may be missing: the dark backdrop is used). False, with the
    // radar left uninitialised, when a singleton or sprite is missing or the
    // map has no extent.
    bool Initialize(uint32_t blipSpriteID, uint32_t gridSpriteID, double displayWidth, double displayHeight,
                    double panelWidth, double panelHeight, double mapMinX, double mapMaxX, double mapMinY,
                    double mapMaxY, uint32_t pictureID);
    // The kinds' points; kept until replaced.
    void SetSources(const RadarSources& sources) { this->sources = sources; }
    // Lets go of the level's sprites (their data is being taken back); the
    // next level build sets the radar up again.
    void Forget();

    // One world step: the sweep, the blips' ageing, the new blips.
    void Update();
    // Draws the radar in display pixels.
    void Draw() const;

    // Clears the blips and the sweep.
    void SetUpNewRadar();
    void UpdateNewRadar();
    void DrawNewRadar() const;
    // A blip at a radar position; dropped when all 500 are in use.
    void AddNewRadarParticle(double x, double y, int16_t frame, double scale, double angle);
    // Whether a world x lies in the band the sweep passed in the last update.
    bool IsPingedOnNewRadar(double worldX, double unused) const;

    // The radar position of a world point, and whether it lies in the box.
    double RadarX(double worldX) const { return left + scale * worldX; }
    double RadarY(double worldY) const { return bottom + scale * worldY; }
    bool InsideBox(double x, double y) const { return left <= x && x <= right && bottom <= y && y <= top; }
    // Puts a blip where the world point shows when the sweep passed it and
    // it lies inside the box.
    void PingPoint(double worldX, double worldY, int16_t frame, double angle = 0.0);
    // The blip frame of a boss circle of world radius `r` in a range of frames.
    int16_t CircleFrame(double r, int16_t smallest, int16_t largest) const;
    // The dots of a wall from (x0, y0) to (x1, y1).
    void PingWall(double x0, double y0, double x1, double y1);
    uint32_t ActivePings() const;
    // The pings of one update: every kind's points, the player, the warp point.
    void PingFamilies();

    SpriteManager* spriteManager = nullptr;
    // The world's clock the sweep and the pings run on, lent by the world
    // that holds the radar; without one the radar is not made ready.
    const VideoTimer* videoTimer = nullptr;
    // The world's pool of the player's aircraft, lent before Initialize: the
    // radar is centred on its controlled aircraft.
    PlayerAircraftList* playerAircraftList = nullptr;
    TextRenderer* textRenderer = nullptr;
    GameControl* gameControl = nullptr;
    RadarSources sources;
    int32_t initialized = 0;

    SpriteImage* blipSprite = nullptr;
    SpriteImage* gridSprite = nullptr;
    double displayWidth = 0.0, displayHeight = 0.0;
    double panelWidth = 0.0, panelHeight = 0.0;
    double mapMinX = 0.0, mapMaxX = 0.0, mapMinY = 0.0, mapMaxY = 0.0;
    double mapWidth = 0.0, mapHeight = 0.0;
    double scale = 0.0;
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    double pictureX = 0.0, pictureY = 0.0, pictureScale = 1.0;
    int32_t warpPointShown = 0;
    double warpPointX = 0.0, warpPointY = 0.0;
    double spinAngle = 0.0;
    double sweepPhase = 0.0;
    Ping pings[kPingCount];
    double gridLeft = 0.0, gridRight = 0.0, gridBottom = 0.0, gridTop = 0.0;
    double sweepMinX = 0.0, sweepMaxX = 0.0;
    double sweepLineX = 0.0;
    uint32_t pictureID = 0;
    SpriteImage* picture = nullptr;

private:
    double Now() const;
};

// The kinds of `w` as the radar sees them (WorldRadarSources.cpp).
RadarSources WorldRadarSources(const World& w);
