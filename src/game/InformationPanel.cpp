/*
 * Lays out, advances and draws the panel over the play field. SetUpInformationPanel fills
 * World::Panel first; AdvanceInformationPanel then moves the flash phase and the damage flash's
 * strength, and DrawInformationPanel reads both from a const world. The gauges share one pattern:
 * a fraction is worked out once, and ShieldBar or BossBar turns it into the look of each bar,
 * drawn as a "|" glyph. The boss gauge first gathers candidates from four boss lists and then
 * shows the nearest.
 */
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
#include "SpriteQuadBatch.h"
#include "TextRenderer.h"

namespace {

constexpr uint32_t kShipIconSpriteID = 53067;
constexpr double kShipIconAngle = 1.1780972450961724; // 3 pi / 8
// Compared with a squared distance, so the gauge reaches about 31,623 units from the aircraft.
constexpr double kNoBossDistance = 1000000000.0;
constexpr double kLowShield = 0.3333;
// UpdateDamageFlash fades by 0.5 per second, which reaches zero after exactly these 2 seconds; the
// duration and that factor must change together.
constexpr double kFlashDuration = 2.0;
constexpr int32_t kSurvivalGame = 1;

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

PlayerAircraft* Controlled(const World& w)
{
    // May be null; callers either test it or pass it to ShieldFraction, which does.
    return w.playerAircraftList.controlledAircraft;
}

uint32_t UsableAircraft(const World& w)
{
    return w.playerAircraftList.availableAircraft;
}

double ShieldFraction(const PlayerAircraft* aircraft)
{
    // An aircraft whose kind has no shield shows an empty gauge.
    if (aircraft == nullptr || !(aircraft->supplies.maxShield > 0.0f))
        return 0.0;
    return static_cast<double>(aircraft->supplies.shield) / static_cast<double>(aircraft->supplies.maxShield);
}

void DrawGameOver(const World& w)
{
    const PlayerAircraft* aircraft = Controlled(w);
    const GameControl* control = &w.control;
    // A lost or destroyed aircraft is not enough for the notice: at most one usable aircraft may
    // be counted and the game's own gameOver flag must be set as well.
    const bool lost = aircraft != nullptr &&
                      (aircraft->mode == PlayerAircraft::Lost || aircraft->mode == PlayerAircraft::Destroyed);
    if (lost && UsableAircraft(w) <= 1 && control->gameOver != 0)
        Text("GAME OVER !", kGameOverFont, static_cast<double>(displayAreaWidth) / 2.0,
             static_cast<double>(displayAreaHeight) / 2.0, kJustifyCenter, 1.0, 1.0, 0.0);
}

void DrawScore(const World& w, const World::Panel& panel)
{
    Label("Score:", panel.hudScoreTextX, panel.hudScoreTextY);
    const GameControl* control = &w.control;
    char number[16];
    // Padded with zeros to eight digits, so 1234 shows as 00001234. A larger score widens the text
    // instead of being cut; the ten digits of a 32-bit value still fit the buffer.
    std::snprintf(number, sizeof number, "%08u", control->score);
    Text(number, kNumberFont, panel.hudScoreNumberX, panel.hudScoreNumberY, kJustifyLeft, 1.0, 1.0, 1.0);
}

void DrawShieldGauge(const World& w, const World::Panel& panel)
{
    Label("Shield:", panel.hudShieldTextX, panel.hudShieldTextY);
    const double fraction = ShieldFraction(Controlled(w));
    // Every bar is drawn, lit or dim, so the gauge keeps its full width however low the shield is.
    for (uint32_t i = 0; i < panel.hudShieldBarNumber; i++)
    {
        const GaugeBar bar = ShieldBar(panel, i, fraction, panel.hudFlashFrame);
        Text("|", bar.font, panel.hudShieldBarX + i * panel.hudShieldBarSpacing, panel.hudShieldBarY, kJustifyLeft,
             bar.grey, bar.grey, bar.grey);
    }
}

// The row of usable aircraft shows in every game but survival.
bool ShowsAircraftRow()
{
    // Without a gameType service the game counts as not survival and the row is shown.
    return !(shellServices.gameType != nullptr && shellServices.gameType() == kSurvivalGame);
}

// Kept apart from DrawAircraftRow because the label belongs to the text batch, while the icons are
// sprites drawn after that batch has ended.
void DrawAircraftLabel(const World::Panel& panel)
{
    if (ShowsAircraftRow())
        Label("Ships:", panel.hudPlanesTextX, panel.hudPlanesTextY);
}

// The icons (or the count) after the label.
void DrawAircraftRow(const World& w, const World::Panel& panel)
{
    if (!ShowsAircraftRow())
        return;
    const uint32_t count = PanelShipCount(w);
    if (panel.playerShipSpriteImage != nullptr)
    {
        // Sprites take the current GL colour, so it is set to white to keep the icons from being
        // tinted by whatever was drawn before.
        glColor4d(1.0, 1.0, 1.0, 1.0);
        for (uint32_t k = 0; k < count; k++)
            panel.playerShipSpriteImage->Draw(panel.hudPlanesIconX + k * panel.hudPlanesIconSpacing,
                                              panel.hudPlanesIconY, kShipIconAngle, 1.0);
        return;
    }
    // Without the icon sprite the count is written as a number, on the label's own line and where
    // the first icon would have stood.
    char number[16];
    std::snprintf(number, sizeof number, "%u", count);
    Text(number, kLabelFont, panel.hudPlanesIconX, panel.hudPlanesTextY, kJustifyLeft, 1.0, 1.0, 1.0);
}

} // namespace

uint32_t PanelShipCount(const World& w)
{
    return UsableAircraft(w) + w.fleet.reserveAircraft;
}

namespace {

// The ground bosses alive or hit, after `count` candidates already gathered.
uint32_t GatherGroundBossCandidates(const World& w, BossGaugeCandidate* candidates, uint32_t count, uint32_t room)
{
    const GroundBossList* grounds = &w.groundBossList;
    if (!grounds->initialized)
        return count;
    // The walk also stops once the array is full; bosses further down the list are then not
    // considered for the gauge.
    for (const auto* boss = grounds->firstObject; boss != nullptr && count < room; boss = boss->nextInList)
    {
        if (!boss->Hittable())
            continue;
        BossGaugeCandidate& candidate = candidates[count++];
        candidate.x = boss->x;
        candidate.y = boss->y;
        // A boss without maximum hit points gets an empty gauge instead of a division by zero; the
        // other families do the same.
        candidate.healthFraction = boss->maximumHitPoints > 0.0 ? boss->hitPoints / boss->maximumHitPoints : 0.0;
        // The name is borrowed from the boss, not copied, so a candidate is good only while its
        // boss exists. DrawBossGauge uses the candidates up within the same call.
        candidate.name = boss->hasName != 0 ? boss->name : nullptr;
    }
    return count;
}

// The flying rogues, after `count` candidates already gathered.
uint32_t GatherRogueCandidates(const World& w, BossGaugeCandidate* candidates, uint32_t count, uint32_t room)
{
    const EnemyRogueList* rogues = &w.enemyRogueList;
    if (rogues->initialized == 0)
        return count;
    for (const auto* rogue = rogues->firstObject; rogue != nullptr && count < room; rogue = rogue->nextInList)
    {
        // Only rogues in flight count; an active one in another mode gets no gauge.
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
uint32_t GatherSnakeBossCandidates(const World& w, BossGaugeCandidate* candidates, uint32_t count, uint32_t room)
{
    const SnakeBossList* pool = &w.snakeBossList;
    if (pool->initialized == 0)
        return count;
    for (const auto* boss = pool->firstObject; boss != nullptr && count < room; boss = boss->nextInList)
    {
        if (boss->active != 1 || (boss->state != SnakeBoss::kAlive && boss->state != SnakeBoss::kDamaged))
            continue;
        BossGaugeCandidate& candidate = candidates[count++];
        // The front of the body stands for the whole snake, so the distance to the player is
        // measured to its head, however near the rest of it lies.
        candidate.x = boss->body.frontX;
        candidate.y = boss->body.frontY;
        candidate.healthFraction = boss->maxHitPoints > 0 ? boss->hitPoints / boss->maxHitPoints : 0.0;
        candidate.name = boss->hasName == 1 ? boss->displayName : nullptr;
    }
    return count;
}

// The air bosses alive or hit, after `count` candidates already gathered.
uint32_t GatherAirBossCandidates(const World& w, BossGaugeCandidate* candidates, uint32_t count, uint32_t room)
{
    const BossList* pool = &w.bossList;
    if (pool->initialized == 0)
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
uint32_t GatherBossCandidates(const World& w, BossGaugeCandidate* candidates, uint32_t room)
{
    // Each call appends behind the candidates already there and returns the new total, so the
    // counts must be passed along in turn. The order matters twice: equally near bosses go to the
    // earlier family, and when the room runs out the later families are the ones left out.
    uint32_t count = GatherGroundBossCandidates(w, candidates, 0, room);
    count = GatherRogueCandidates(w, candidates, count, room);
    count = GatherSnakeBossCandidates(w, candidates, count, room);
    return GatherAirBossCandidates(w, candidates, count, room);
}

void DrawBossGauge(const World& w, const World::Panel& panel)
{
    BossGaugeCandidate candidates[32];
    const uint32_t count = GatherBossCandidates(w, candidates, 32);
    const PlayerAircraft* aircraft = Controlled(w);
    // Without a controlled aircraft its position reads as the origin.
    const double x = aircraft != nullptr ? aircraft->x : 0.0, y = aircraft != nullptr ? aircraft->y : 0.0;
    const int32_t chosen = NearestBossCandidate(candidates, count, x, y);
    // No boss within reach means no bars and no name at all, rather than an empty gauge.
    if (chosen < 0)
        return;
    const BossGaugeCandidate& boss = candidates[chosen];
    for (uint32_t i = 0; i < panel.bossHealthBarNumber; i++)
    {
        const GaugeBar bar = BossBar(panel, i, boss.healthFraction);
        Text("|", bar.font, panel.bossBarX + i * panel.bossHealthBarSpacing, panel.bossBarY, kJustifyCenter, bar.grey,
             bar.grey, bar.grey);
    }
    // A boss without a name is shown under the general label that SetUpInformationPanel copied
    // into the panel.
    Text(boss.name != nullptr ? boss.name : panel.bossShieldsLabel, kBossNameFont, panel.bossNameX, panel.bossNameY,
         kJustifyCenter, 1.0, 1.0, 1.0);
}

// The flash at the strength the frame's advance left (AdvanceInformationPanel).
void DrawDamageFlash(const World::Panel& panel)
{
    if (panel.damageDisplayActive != 1)
        return;
    const double strength = panel.damageDisplayRemaining;
    // Premultiplied: the screen darkened by half the strength, tinted red by all of it.
    sprite_quad_batch::Flush();
    // The rectangle is plain colour, so texturing is off while it is drawn.
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // With strength 0.6 the alpha is 0.3: the picture keeps 70 % of its brightness and 0.6 is
    // added to its red. The hardest flash, severity 1.5, starts at strength 0.75.
    glColor4d(strength, 0.0, 0.0, strength / 2.0);
    glRectd(0.0, 0.0, static_cast<double>(displayAreaWidth), static_cast<double>(displayAreaHeight));
    // Puts back ordinary alpha blending, white and texturing, so that later drawing does not
    // inherit the flash's state.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4d(1.0, 1.0, 1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
}

} // namespace

void SetUpInformationPanel(World::Panel& panel, const char* bossShieldsText)
{
    // The game clock stands still between games: a flash from the last hit of
    // the game before would otherwise redden the new game's first seconds.
    panel.damageDisplayActive = 0;
    panel.damageDisplaySeverity = panel.damageDisplayRemaining = 0.0;
    // The text rows are measured back from the game area's height and the boss gauge from zero. At
    // a height of 768 the score stands at 752, the shield at 728, the ships' label at 704, and the
    // boss's name at 36 above or below its bars at 16.
    const double width = static_cast<double>(gameAreaWidth), height = static_cast<double>(gameAreaHeight);
    panel.hudScoreTextX = 8;
    panel.hudScoreTextY = height - 16;
    panel.hudScoreNumberX = 128;
    panel.hudScoreNumberY = height - 16;
    panel.hudShieldTextX = 8;
    panel.hudShieldTextY = height - 40;
    panel.hudShieldBarX = 125;
    panel.hudShieldBarY = height - 40;
    // The number of bars times the fraction per bar must stay 1, here 50 times 0.02; otherwise a
    // full shield would not match a full gauge. The boss gauge below keeps the same rule.
    panel.hudShieldBarNumber = 50;
    panel.hudShieldBarSpacing = 4;
    panel.hudShieldBarFraction = 0.02;
    SpriteManager* sprites = SpriteManager::spriteManager;
    panel.playerShipSpriteImage = sprites != nullptr ? sprites->GetSpriteFromResourceID(kShipIconSpriteID) : nullptr;
    panel.hudPlanesTextX = 8;
    panel.hudPlanesTextY = height - 64;
    // Half the icon's width is added to the column at 128; without an icon the offset is zero and
    // the count's text starts at 128 itself.
    panel.hudPlanesIconX =
        128 + (panel.playerShipSpriteImage != nullptr ? panel.playerShipSpriteImage->halfScaledFrameWidth : 0.0);
    panel.hudPlanesIconY = height - 67;
    panel.hudPlanesIconSpacing = 32;
    panel.bossNameX = width / 2;
    panel.bossNameY = 36;
    // Centres the bars: 50 of them 4 apart span 49 * 4 = 196 from first to last, and half of that
    // is 98. A change of number or spacing needs a new offset.
    panel.bossBarX = width / 2 - 98;
    panel.bossBarY = 16;
    panel.bossHealthBarNumber = 50;
    panel.bossHealthBarSpacing = 4;
    panel.bossHealthBarFraction = 0.02;
    // A label too long for the panel's buffer is cut and still terminated; a null text becomes an
    // empty label.
    std::snprintf(panel.bossShieldsLabel, sizeof panel.bossShieldsLabel, "%s",
                  bossShieldsText != nullptr ? bossShieldsText : "");
    panel.hudFlashFrame = 0;
}

void AdvanceInformationPanel(World::Panel& panel, double now, double frameTime)
{
    // The phase runs through three cycles a second: at 60 frames a second it grows by 0.05 a frame
    // and wraps after about twenty. Subtracting 1 instead of resetting to 0 keeps the overshoot,
    // so the blinking does not drift with the frame rate.
    panel.hudFlashFrame += 3.0 * frameTime;
    if (panel.hudFlashFrame >= 1.0)
        panel.hudFlashFrame -= 1.0;
    // An ended flash needs no update, since the call that ended it already left its strength at
    // zero.
    if (panel.damageDisplayActive == 1)
        UpdateDamageFlash(panel, now);
}

void DrawInformationPanel(const World& w)
{
    const World::Panel& panel = w.panel;
    glEnable(GL_TEXTURE_2D);
    DrawGameOver(w);
    w.hud.Draw();
    w.inventory.Draw();
    // Set again because the placard and the inventory have drawn in between, and the glyphs and
    // icons that follow need texturing.
    glEnable(GL_TEXTURE_2D);
    // The score, the gauges' bars, the aircraft row's label and the boss's
    // name are text only: each run of them is one batch of glyphs.
    TextRenderer* text = TextRenderer::textRenderer;
    if (text != nullptr)
        text->BeginBatch();
    DrawScore(w, panel);
    DrawShieldGauge(w, panel);
    DrawAircraftLabel(panel);
    if (text != nullptr)
        text->EndBatch();
    // The icons fall between the two text batches; drawn inside one, they would mix sprites into a
    // run of glyphs.
    DrawAircraftRow(w, panel);
    if (text != nullptr)
        text->BeginBatch();
    DrawBossGauge(w, panel);
    if (text != nullptr)
        text->EndBatch();
    w.radar.Draw();
    // Last, so that the red covers the radar, the gauges and the text as well as the play field.
    DrawDamageFlash(panel);
}

// Two straight ramps that meet at yellow: 0.75 gives red 0.5 and green 1, while 0.25 gives red 1
// and green 0.5. The value is not clamped, so callers must keep it between 0 and 1.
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

GaugeBar ShieldBar(const World::Panel& panel, uint32_t index, double fraction, double flash)
{
    // A bar lights once the fraction reaches the middle of its share. At a fraction of 0.5, bar 24
    // (0.49) is lit and bar 25 (0.51) is dim, which makes 25 lit bars; below 0.01 none is lit.
    const double threshold = (index + 0.5) * panel.hudShieldBarFraction;
    if (threshold > fraction)
        return {kNumberFont, 0.5};
    // The choice depends on the whole shield, not on the bar, so all lit bars change font together
    // when the shield falls under about a third.
    if (fraction >= kLowShield)
        return {kNumberFont, 1.0};
    // Full brightness for the first half of the phase and 0.7 for the second, which makes a low
    // shield blink three times a second. Dim bars returned earlier and do not blink.
    return {kLowShieldFont, flash <= 0.5 ? 1.0 : 0.7};
}

GaugeBar BossBar(const World::Panel& panel, uint32_t index, double fraction)
{
    // The same middle-of-the-bar rule as in ShieldBar, but without a low-health font or blinking.
    // A boss with no health left lights no bar, as bar 0 already needs 0.01.
    const double threshold = (index + 0.5) * panel.bossHealthBarFraction;
    return {kNumberFont, threshold <= fraction ? 1.0 : 0.5};
}

int32_t NearestBossCandidate(const BossGaugeCandidate* candidates, uint32_t count, double x, double y)
{
    int32_t chosen = -1;
    double nearest = kNoBossDistance;
    for (uint32_t i = 0; i < count; i++)
    {
        const double dx = candidates[i].x - x, dy = candidates[i].y - y;
        // Squared distances order the candidates just as real ones do, so no root is taken. A boss
        // 3 across and 4 up from the aircraft counts as 25.
        const double distance = dx * dx + dy * dy;
        // The strict comparison lets the first of equally near candidates keep its place; with no
        // candidates the result stays -1.
        if (distance < nearest)
        {
            nearest = distance;
            chosen = static_cast<int32_t>(i);
        }
    }
    return chosen;
}

double UpdateDamageFlash(World::Panel& panel, double now)
{
    // The flash ends only past the 2 seconds; at exactly 2 it is still active with a strength of
    // 0, and a later call ends it.
    if (now > panel.damageDisplayStartTime + kFlashDuration)
    {
        panel.damageDisplayActive = 0;
        panel.damageDisplayRemaining = 0.0;
        return 0.0;
    }
    // A severity of 1.5 gives 0.75 at the hit, 0.375 a second later and 0 after two. The severity
    // itself is left alone, because each call fades it anew from the start time. PlayerShipDamaged
    // uses the same formula for what is left of a running flash, so the two must stay in step.
    panel.damageDisplayRemaining =
        panel.damageDisplaySeverity * 0.5 * (1.0 - 0.5 * (now - panel.damageDisplayStartTime));
    return panel.damageDisplayRemaining;
}
