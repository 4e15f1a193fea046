// Drawing a snake boss: its animated head, unit and tail sprites placed on the
// body, back to front with their mounts, the warnings over its launch bays,
// and how damage, dying and the arrival tint them.
#include "SnakeBossDrawing.h"

#include <algorithm>
#include <cmath>

#include "SnakeBoss.h"
#include "SpriteImage.h"
#include "Trigonometry.h"

using namespace SnakeBossLayout;

namespace {

// Draws the snake boss from three sprites: one for the head, one for the tail and a single one
// reused for every unit. StartSprites must run first, since its ready flags decide what is
// animated and drawn. Draw then walks the chain from tail to head, and DrawPart sets the sprite's
// place and angle and picks its tint from the boss's arrival, state and damage.
constexpr double kPi = 3.14159265358979323846;

} // namespace

// A sprite counts as ready only if the record uses it, its image exists and it initialises;
// otherwise its flag is 0 and the part is left out of the picture.
void SnakeBossDrawing::StartSprites(const SnakeBossPropertiesResource& r, const SnakeBossImages& images, double height,
                                    const VideoTimer* timer)
{
    auto sprite = [&](const SnakeBossReference& reference, SpriteImage* image, BaseSprite& out) -> uint32_t {
        if (reference.used != 1 || image == nullptr)
            return 0;
        if (!out.Initialize(image, height, 0.0, timer))
            return 0;
        // An image whose first and last frame are the same has nothing to animate.
        out.animating = image->firstFrame < image->lastFrame ? 1 : 0;
        return 1;
    };
    headSpriteReady = sprite(r.headImage, images.headImage, headSprite);
    tailSpriteReady = sprite(r.tailImage, images.tailImage, tailSprite);
    unitSpriteReady = sprite(r.unitImage, images.unitImage, unitSprite);
}

// Steps each ready sprite once. All units share one sprite, so they show the same frame.
void SnakeBossDrawing::AnimateSprites(bool frozen)
{
    if (frozen)
        return;
    if (headSpriteReady != 0)
        headSprite.Update();
    if (tailSpriteReady != 0)
        tailSprite.Update();
    if (unitSpriteReady != 0)
        unitSprite.Update();
}

// Copies the ends' places from the body. The unit sprite is left out because it has no single
// place; DrawPart moves it for each unit.
void SnakeBossDrawing::PlaceEndSprites(const SnakeBossBody& body)
{
    headSprite.x = body.headCentreX;
    headSprite.y = body.headCentreY;
    headSprite.angle = body.headBearing;
    tailSprite.x = body.tailCentreX;
    tailSprite.y = body.tailCentreY;
    tailSprite.angle = body.tailBearing;
}

void SnakeBossDrawing::DrawPart(const SnakeBoss& boss, const ViewTransform& view, BaseSprite& sprite, double x,
                                double y, double bearing, float partHitPoints, uint32_t pulseIndex)
{
    const SnakeBossDamage& damage = boss.damage;
    sprite.angle = bearing;
    // Before arrival the shake offset moves the picture only, not the body. Living parts fade by
    // the boss's factor, and dead ones are drawn half darkened instead.
    if (boss.arrived == 0)
    {
        sprite.x = x + boss.shakeX;
        sprite.y = y + boss.shakeY;
        if (partHitPoints > 0)
            sprite.Draw(view, PlayFieldFade, boss.fadeFactor);
        else
            sprite.Draw(view, PlayFieldDarken, 0.5);
        return;
    }
    sprite.x = x;
    sprite.y = y;
    // Living parts redden from 0 to 1 and dead ones from 0.5 to 1, so both end fully tinted. At a
    // progress of 0.4 they stand at 0.4 and 0.7.
    if (boss.state == SnakeBoss::kDying)
        sprite.Draw(view, PlayFieldTintRed,
                    partHitPoints > 0 ? damage.dyingProgress : 0.5 + 0.5 * damage.dyingProgress);
    else if (damage.spreadDamage != 0 && damage.partCount != 0 && damage.hitPointsPerPart > 0)
    {
        // The share of hit points lost sets how deep the pulse goes. With 60 of 100 left it is
        // 0.4, so the darkening swings between 0 and 0.3.
        const double lost = (damage.hitPointsPerPart - partHitPoints) / damage.hitPointsPerPart;
        // The index shifts the phase so that the wave runs along the chain: with 12 parts, index 3
        // is a quarter turn ahead of the head.
        const double phase = damage.pulsePhase + pulseIndex * 2.0 * kPi / damage.partCount;
        sprite.Draw(view, PlayFieldDarken, lost * 0.375 * (1.0 + Trigonometry::Cos(phase)));
    }
    else if (partHitPoints <= 0)
        sprite.Draw(view, PlayFieldDarken, 0.5);
    else
        sprite.Draw(view);
}

void SnakeBossDrawing::Draw(SnakeBoss& boss, const ViewTransform& view)
{
    // Alive, hit, dying or posed; a destroyed serpent and its mounts are gone
    // from the picture.
    if (boss.active != 1 || (boss.state != SnakeBoss::kAlive && boss.state != SnakeBoss::kDamaged &&
                             boss.state != SnakeBoss::kDying && boss.state != SnakeBoss::kTestPose))
        return;
    const SnakeBossPropertiesResource& r = boss.properties;
    const SnakeBossBody& body = boss.body;
    const SnakeBossDamage& damage = boss.damage;
    const bool faded = boss.arrived == 0;
    // Launch warnings: the aircraft about to leave fades in over its bay.
    boss.bays.DrawWarnings(r, view);
    // Back to front: tail, units from the last, head.
    if (tailSpriteReady != 0)
        DrawPart(boss, view, tailSprite, body.tailCentreX, body.tailCentreY, body.tailBearing, damage.tailHitPoints,
                 damage.partCount);
    // Mounts are drawn after their own part, so they lie over it but under the next part forward,
    // and they are drawn even if the part's sprite is not ready.
    boss.armament.DrawMounts(r, view, SnakeBossPart::kTail, 0, faded, boss.fadeFactor);
    const uint32_t unitCount = std::min(r.unitCount, kMaxUnits);
    // The test comes before the decrement, so the unsigned index never drops below zero inside the
    // loop: a count of 3 gives 2, 1, 0, and a count of 0 gives nothing.
    for (uint32_t k = unitCount; k-- > 0;)
    {
        if (unitSpriteReady != 0)
            DrawPart(boss, view, unitSprite, body.units[k].centreX, body.units[k].centreY, body.units[k].bearing,
                     damage.units[k].hitPoints, k + 1);
        boss.armament.DrawMounts(r, view, SnakeBossPart::kUnit, k, faded, boss.fadeFactor);
    }
    if (headSpriteReady != 0)
        DrawPart(boss, view, headSprite, body.headCentreX, body.headCentreY, body.headBearing, damage.headHitPoints, 0);
    boss.armament.DrawMounts(r, view, SnakeBossPart::kHead, 0, faded, boss.fadeFactor);
}
