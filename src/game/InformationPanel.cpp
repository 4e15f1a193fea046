#include "InformationPanel.h"
#include "World.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "BossList.h"
#include "EnemyRogueList.h"
#include "GameControl.h"
#include "GoodyInventory.h"
#include "GroundBossList.h"
#include "GameGlobals.h"
#include "HudItems.h"
#include "PlayerAircraftList.h"
#include "Radar.h"
#include "ShellServices.h"
#include "SnakeBossList.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "VideoTimer.h"

double& hudScoreTextX = world.panel.hudScoreTextX;
double& hudScoreTextY = world.panel.hudScoreTextY;
double& hudScoreNumberX = world.panel.hudScoreNumberX;
double& hudScoreNumberY = world.panel.hudScoreNumberY;
double& hudShieldTextX = world.panel.hudShieldTextX;
double& hudShieldTextY = world.panel.hudShieldTextY;
double& hudShieldBarX = world.panel.hudShieldBarX;
double& hudShieldBarY = world.panel.hudShieldBarY;
uint32_t& hudShieldBarNumber = world.panel.hudShieldBarNumber;
double& hudShieldBarSpacing = world.panel.hudShieldBarSpacing;
double& hudShieldBarFraction = world.panel.hudShieldBarFraction;
double& hudPlanesTextX = world.panel.hudPlanesTextX;
double& hudPlanesTextY = world.panel.hudPlanesTextY;
double& hudPlanesIconX = world.panel.hudPlanesIconX;
double& hudPlanesIconY = world.panel.hudPlanesIconY;
double& hudPlanesIconSpacing = world.panel.hudPlanesIconSpacing;
double& bossNameX = world.panel.bossNameX;
double& bossNameY = world.panel.bossNameY;
double& bossBarX = world.panel.bossBarX;
double& bossBarY = world.panel.bossBarY;
uint32_t& bossHealthBarNumber = world.panel.bossHealthBarNumber;
double& bossHealthBarSpacing = world.panel.bossHealthBarSpacing;
double& bossHealthBarFraction = world.panel.bossHealthBarFraction;
SpriteImage*& playerShipSpriteImage = world.panel.playerShipSpriteImage;
double& hudFlashFrame = world.panel.hudFlashFrame;
int32_t& damageDisplayActive = world.panel.damageDisplayActive;
double& damageDisplayStartTime = world.panel.damageDisplayStartTime;
double& damageDisplaySeverity = world.panel.damageDisplaySeverity;
double& damageDisplayRemaining = world.panel.damageDisplayRemaining;

namespace {

constexpr uint32_t kShipIconSpriteID = 53067;
constexpr double kShipIconAngle = 1.1780972450961724; // 3 pi / 8
constexpr double kNoBossDistance = 1000000000.0;
constexpr double kLowShield = 0.3333;
constexpr double kFlashDuration = 2.0;
constexpr int32_t kSurvivalGame = 1;

char bossShieldsLabel[256] = "";

enum PanelFont : int32_t
{
    kGameOverFont = kMegaFont,
    kNumberFont = kOrvxBlueFont,
    kLabelFont = kOrvxGreenFont,
    kLowShieldFont = kOrvxOrangeFont,
    kBossNameFont = kMiniGreenFont,
};

void Text(const char* text, int32_t font, double x, double y, TextRendererJustification justification, double red,
          double green, double blue)
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer == nullptr)
        return;
    renderer->DrawTextString(text, static_cast<TextRendererFontType>(font), x, y, kScreenCoordinates, justification,
                             red, green, blue, 0.0, 1.0);
}

void Label(const char* text, double x, double y)
{
    Text(text, kLabelFont, x, y, kJustifyLeft, 1.0, 1.0, 1.0);
}

PlayerAircraft* Controlled()
{
    const PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    return pool != nullptr ? pool->controlledAircraft : nullptr;
}

uint32_t UsableAircraft()
{
    const PlayerAircraftList* pool = PlayerAircraftList::playerAircraftList;
    return pool != nullptr ? pool->availableAircraft : 0;
}

double ShieldFraction(const PlayerAircraft* aircraft)
{
    // An aircraft whose kind has no shield shows an empty gauge.
    if (aircraft == nullptr || !(aircraft->maxShield > 0.0f))
        return 0.0;
    return static_cast<double>(aircraft->shield) / static_cast<double>(aircraft->maxShield);
}

void DrawGameOver()
{
    const PlayerAircraft* aircraft = Controlled();
    const GameControl* control = GameControl::gameControl;
    const bool lost = aircraft != nullptr &&
                      (aircraft->mode == PlayerAircraft::Lost || aircraft->mode == PlayerAircraft::Destroyed);
    if (lost && UsableAircraft() <= 1 && control != nullptr && control->gameOver != 0)
        Text("GAME OVER !", kGameOverFont, static_cast<double>(displayAreaWidth) / 2.0,
             static_cast<double>(displayAreaHeight) / 2.0, kJustifyCenter, 1.0, 1.0, 0.0);
}

void DrawScore()
{
    Label("Score:", hudScoreTextX, hudScoreTextY);
    const GameControl* control = GameControl::gameControl;
    char number[16];
    std::snprintf(number, sizeof number, "%08u", control != nullptr ? control->score : 0u);
    Text(number, kNumberFont, hudScoreNumberX, hudScoreNumberY, kJustifyLeft, 1.0, 1.0, 1.0);
}

void DrawShieldGauge()
{
    Label("Shield:", hudShieldTextX, hudShieldTextY);
    const double fraction = ShieldFraction(Controlled());
    for (uint32_t i = 0; i < hudShieldBarNumber; i++)
    {
        const GaugeBar bar = ShieldBar(i, fraction, hudFlashFrame);
        Text("|", bar.font, hudShieldBarX + i * hudShieldBarSpacing, hudShieldBarY, kJustifyLeft, bar.grey, bar.grey,
             bar.grey);
    }
}

void DrawAircraftRow()
{
    if (shellServices.gameType != nullptr && shellServices.gameType() == kSurvivalGame)
        return;
    Label("Ships:", hudPlanesTextX, hudPlanesTextY);
    const uint32_t count = UsableAircraft();
    if (playerShipSpriteImage != nullptr)
    {
        glColor4d(1.0, 1.0, 1.0, 1.0);
        for (uint32_t k = 0; k < count; k++)
            playerShipSpriteImage->Draw(hudPlanesIconX + k * hudPlanesIconSpacing, hudPlanesIconY, kShipIconAngle,
                                        1.0);
        return;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%u", count);
    Text(number, kLabelFont, hudPlanesIconX, hudPlanesTextY, kJustifyLeft, 1.0, 1.0, 1.0);
}

// The ground bosses alive or hit, after `count` candidates already gathered.
uint32_t GatherGroundBossCandidates(BossGaugeCandidate* candidates, uint32_t count, uint32_t room)
{
    const GroundBossList* grounds = GroundBossList::groundBossList;
    if (grounds == nullptr || !grounds->initialized)
        return count;
    for (const auto* boss = grounds->firstObject; boss != nullptr && count < room; boss = boss->nextInList)
    {
        if (!boss->Hittable())
            continue;
        BossGaugeCandidate& candidate = candidates[count++];
        candidate.x = boss->x;
        candidate.y = boss->y;
        candidate.healthFraction = boss->maximumHitPoints > 0.0 ? boss->hitPoints / boss->maximumHitPoints : 0.0;
        candidate.name = boss->hasName != 0 ? boss->name : nullptr;
    }
    return count;
}

// The flying rogues, after `count` candidates already gathered.
uint32_t GatherRogueCandidates(BossGaugeCandidate* candidates, uint32_t count, uint32_t room)
{
    const EnemyRogueList* rogues = EnemyRogueList::enemyRogueList;
    if (rogues == nullptr || rogues->initialized == 0)
        return count;
    for (const auto* rogue = rogues->firstObject; rogue != nullptr && count < room; rogue = rogue->nextInList)
    {
        if (rogue->active != 1 || rogue->mode != EnemyRogue::kRogueFlying)
            continue;
        BossGaugeCandidate& c = candidates[count++];
        c.x = rogue->x;
        c.y = rogue->y;
        c.healthFraction = rogue->maxHitPoints > 0.0 ? rogue->hitPoints / rogue->maxHitPoints : 0.0;
        c.name = rogue->hasNickname == 1 ? rogue->properties.nickname : nullptr;
    }
    return count;
}

// The snake bosses alive or hit, at their heads, after `count` candidates
// already gathered.
uint32_t GatherSnakeBossCandidates(BossGaugeCandidate* candidates, uint32_t count, uint32_t room)
{
    const SnakeBossList* pool = SnakeBossList::snakeBossList;
    if (pool == nullptr || pool->initialized == 0)
        return count;
    for (const auto* boss = pool->firstObject; boss != nullptr && count < room; boss = boss->nextInList)
    {
        if (boss->active != 1 || (boss->state != SnakeBoss::kAlive && boss->state != SnakeBoss::kDamaged))
            continue;
        BossGaugeCandidate& candidate = candidates[count++];
        candidate.x = boss->frontX;
        candidate.y = boss->frontY;
        candidate.healthFraction = boss->maxHitPoints > 0 ? boss->hitPoints / boss->maxHitPoints : 0.0;
        candidate.name = boss->hasName == 1 ? boss->displayName : nullptr;
    }
    return count;
}

// The air bosses alive or hit, after `count` candidates already gathered.
uint32_t GatherAirBossCandidates(BossGaugeCandidate* candidates, uint32_t count, uint32_t room)
{
    const BossList* pool = BossList::bossList;
    if (pool == nullptr || pool->initialized == 0)
        return count;
    for (const auto* boss = pool->firstObject; boss != nullptr && count < room; boss = boss->nextInList)
    {
        if (!boss->CanBeHit())
            continue;
        BossGaugeCandidate& c = candidates[count++];
        c.x = boss->x, c.y = boss->y;
        c.healthFraction = boss->maximumHitPoints > 0 ? boss->hitPoints / boss->maximumHitPoints : 0.0;
        c.name = boss->pilotNamed == 1 ? boss->pilotName : nullptr;
    }
    return count;
}

// The boss families the gauge searches, nearest first in the order ground
// bosses, rogues, snake bosses, air bosses; the choice itself is
// NearestBossCandidate.
uint32_t GatherBossCandidates(BossGaugeCandidate* candidates, uint32_t room)
{
    uint32_t count = GatherGroundBossCandidates(candidates, 0, room);
    count = GatherRogueCandidates(candidates, count, room);
    count = GatherSnakeBossCandidates(candidates, count, room);
    return GatherAirBossCandidates(candidates, count, room);
}

void DrawBossGauge()
{
    BossGaugeCandidate candidates[32];
    const uint32_t count = GatherBossCandidates(candidates, 32);
    const PlayerAircraft* aircraft = Controlled();
    // Without a controlled aircraft its position reads as the origin.
    const double x = aircraft != nullptr ? aircraft->x : 0.0, y = aircraft != nullptr ? aircraft->y : 0.0;
    const int32_t chosen = NearestBossCandidate(candidates, count, x, y);
    if (chosen < 0)
        return;
    const BossGaugeCandidate& boss = candidates[chosen];
    for (uint32_t i = 0; i < bossHealthBarNumber; i++)
    {
        const GaugeBar bar = BossBar(i, boss.healthFraction);
        Text("|", bar.font, bossBarX + i * bossHealthBarSpacing, bossBarY, kJustifyCenter, bar.grey, bar.grey,
             bar.grey);
    }
    Text(boss.name != nullptr ? boss.name : bossShieldsLabel, kBossNameFont, bossNameX, bossNameY, kJustifyCenter,
         1.0, 1.0, 1.0);
}

void DrawDamageFlash()
{
    if (damageDisplayActive != 1)
        return;
    const double now = VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->clock : 0.0;
    const double strength = UpdateDamageFlash(now);
    if (damageDisplayActive != 1)
        return;
    // Premultiplied: the screen darkened by half the strength, tinted red by all of it.
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(strength, 0.0, 0.0, strength / 2.0);
    glRectd(0.0, 0.0, static_cast<double>(displayAreaWidth), static_cast<double>(displayAreaHeight));
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
}

} // namespace

void SetUpInformationPanel(const char* bossShieldsText)
{
    // The game clock stands still between games: a flash from the last hit of
    // the game before would otherwise redden the new game's first seconds.
    damageDisplayActive = 0;
    damageDisplaySeverity = damageDisplayRemaining = 0.0;
    const double width = static_cast<double>(gameAreaWidth), height = static_cast<double>(gameAreaHeight);
    hudScoreTextX = 8;
    hudScoreTextY = height - 16;
    hudScoreNumberX = 128;
    hudScoreNumberY = height - 16;
    hudShieldTextX = 8;
    hudShieldTextY = height - 40;
    hudShieldBarX = 125;
    hudShieldBarY = height - 40;
    hudShieldBarNumber = 50;
    hudShieldBarSpacing = 4;
    hudShieldBarFraction = 0.02;
    SpriteManager* sprites = SpriteManager::spriteManager;
    playerShipSpriteImage = sprites != nullptr ? sprites->GetSpriteFromResourceID(kShipIconSpriteID) : nullptr;
    hudPlanesTextX = 8;
    hudPlanesTextY = height - 64;
    hudPlanesIconX = 128 + (playerShipSpriteImage != nullptr ? playerShipSpriteImage->halfScaledFrameWidth : 0.0);
    hudPlanesIconY = height - 67;
    hudPlanesIconSpacing = 32;
    bossNameX = width / 2;
    bossNameY = 36;
    bossBarX = width / 2 - 98;
    bossBarY = 16;
    bossHealthBarNumber = 50;
    bossHealthBarSpacing = 4;
    bossHealthBarFraction = 0.02;
    std::snprintf(bossShieldsLabel, sizeof bossShieldsLabel, "%s", bossShieldsText != nullptr ? bossShieldsText : "");
    hudFlashFrame = 0;
}

void DrawInformationPanel()
{
    glEnable(GL_TEXTURE_2D);
    DrawGameOver();
    if (HudItems::hudItems != nullptr)
        HudItems::hudItems->Draw();
    if (GoodyInventory::goodyInventory != nullptr)
        GoodyInventory::goodyInventory->Draw();
    const double frameTime = VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->FrameDuration() : 0.0;
    hudFlashFrame += 3.0 * frameTime;
    if (hudFlashFrame >= 1.0)
        hudFlashFrame -= 1.0;
    glEnable(GL_TEXTURE_2D);
    // The score, the gauges' bars and the boss's name are text only: each
    // run of them is one batch of glyphs.
    TextRenderer* text = TextRenderer::textRenderer;
    if (text != nullptr)
        text->BeginBatch();
    DrawScore();
    DrawShieldGauge();
    if (text != nullptr)
        text->EndBatch();
    DrawAircraftRow();
    if (text != nullptr)
        text->BeginBatch();
    DrawBossGauge();
    if (text != nullptr)
        text->EndBatch();
    if (Radar::radar != nullptr)
        Radar::radar->Draw();
    DrawDamageFlash();
}

void CreateCriticalityColor(double* red, double* green, double* blue, double value)
{
    if (value >= 0.5)
    {
        *red = 2.0 * (1.0 - value);
        *green = 1.0;
    }
    else
    {
        *red = 1.0;
        *green = 2.0 * value;
    }
    *blue = 0.0;
}

GaugeBar ShieldBar(uint32_t index, double fraction, double flash)
{
    const double threshold = (index + 0.5) * hudShieldBarFraction;
    if (threshold > fraction)
        return {kNumberFont, 0.5};
    if (fraction >= kLowShield)
        return {kNumberFont, 1.0};
    return {kLowShieldFont, flash <= 0.5 ? 1.0 : 0.7};
}

GaugeBar BossBar(uint32_t index, double fraction)
{
    const double threshold = (index + 0.5) * bossHealthBarFraction;
    return {kNumberFont, threshold <= fraction ? 1.0 : 0.5};
}

int32_t NearestBossCandidate(const BossGaugeCandidate* candidates, uint32_t count, double x, double y)
{
    int32_t chosen = -1;
    double nearest = kNoBossDistance;
    for (uint32_t i = 0; i < count; i++)
    {
        const double dx = candidates[i].x - x, dy = candidates[i].y - y;
        const double distance = dx * dx + dy * dy;
        if (distance < nearest)
        {
            nearest = distance;
            chosen = static_cast<int32_t>(i);
        }
    }
    return chosen;
}

double UpdateDamageFlash(double now)
{
    if (now > damageDisplayStartTime + kFlashDuration)
    {
        damageDisplayActive = 0;
        damageDisplayRemaining = 0.0;
        return 0.0;
    }
    damageDisplayRemaining = damageDisplaySeverity * 0.5 * (1.0 - 0.5 * (now - damageDisplayStartTime));
    return damageDisplayRemaining;
}
