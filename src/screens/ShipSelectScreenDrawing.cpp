// What the hangar draws between its backdrop and its dialog: the veil, the
// row of aircraft with their names and condition warnings, the large view of
// the controlled aircraft with its two columns of values, the highlight strip
// joining its slot to the large view, and the information line.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "BackgroundDisplay.h"
#include "GameGlobals.h"
#include "GameLoop.h"
#include "PlayerAircraft.h"
#include "ScreenProtocol.h"
#include "ShipSelectScreen.h"
#include "SpriteImage.h"
#include "TextRenderer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kStripQuads = 20;
// Half the width of the large view when the aircraft has no image.
constexpr double kMissingImageHalfWidth = 128.0;
constexpr double kColumnGap = 192.0;

// The drawing reads the shared state through this const reference, so it sees the values of the
// current frame but can't change them; scrolling, blinking and fading have to be advanced
// elsewhere.
const ShipSelectScreenState& S = shipSelectState;

struct Colour
{
    double red, green, blue;
};
constexpr Colour kWhite{1.0, 1.0, 1.0};
constexpr Colour kRed{1.0, 0.0, 0.0};
constexpr Colour kOrange{1.0, 0.5, 0.0};
constexpr Colour kYellow{1.0, 1.0, 0.0};

// Draws nothing while no text renderer exists. It doesn't ask ScreenDrawingEnabled itself, so the
// functions that lead here have to check that first, as ShipSelectScreenDrawEntry and
// ShipSelectScreenDrawInformation do.
void Text(const char* text, TextRendererFontType font, double x, double y, TextRendererJustification justification,
          Colour colour, double darkening)
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer != nullptr)
        renderer->DrawTextString(text, font, x, y, kScreenCoordinates, justification, colour.red, colour.green,
                                 colour.blue, darkening, 1.0);
}

// The colour of a fuel or shield label: blinking red at half or less, orange
// at three quarters or less, in the second half of each blink phase.
Colour ConditionColour(double fraction)
{
    if (S.isInTroublePhase >= 0.5)
    {
        // The stricter limit has to be tested first, since a fraction of 0.4 also passes the 0.75
        // test and would come out orange. A capacity of 0 gives the fraction 0 and so blinks red.
        if (fraction <= 0.5)
            return kRed;
        if (fraction <= 0.75)
            return kOrange;
    }
    return kWhite;
}

// Levels are stored from 0 and shown from 1, so a stored 2 reads "3". A slot that is disabled or
// has no levels shows the localized "none" label, cut to fit if it is longer than the buffer.
void WeaponLevel(const PlayerAircraftWeaponSlot& slot, uint32_t level, char* text, size_t size)
{
    if (slot.enabled == 0 || slot.levelCount == 0)
        std::snprintf(text, size, "%s", S.noneText);
    else
        std::snprintf(text, size, "%d", static_cast<int>(level) + 1);
}

void DrawLargeView(const PlayerAircraft& aircraft, double slotX, double slotY, double t)
{
    SpriteImage* image = aircraft.images.normalImage;
    const double lx = S.largeSlotX, ly = S.largeSlotY;
    // The strip goes down first so that the large aircraft, and the slot image drawn after this
    // function returns, cover its ends.
    ShipSelectScreenDrawHighlightLine(slotX, slotY, lx, ly);
    const double h = image != nullptr ? image->frameWidth * image->xScale / 2.0 : kMissingImageHalfWidth;
    // The columns move outward with the image width. Without an image and with lx at 600, xl is
    // 600 - 128 - 192 = 280 and xr is 920. Labels sit on the outer side of each column line and
    // values on the inner side, 12 units off it, which leaves 24 units between them.
    const double xl = lx - h - kColumnGap;
    const double xr = lx + h + kColumnGap;

    Text(S.gunsText, kLargeFont, xl - 12.0, ly + 48.0, kJustifyRight, kWhite, 0.0);
    Text(S.missilesText, kLargeFont, xl - 12.0, ly, kJustifyRight, kWhite, 0.0);
    Text(S.bombsText, kLargeFont, xl - 12.0, ly - 48.0, kJustifyRight, kWhite, 0.0);
    Text(S.speedText, kLargeFont, xr + 12.0, ly + 48.0, kJustifyLeft, kWhite, 0.0);
    Text(S.turnRateText, kLargeFont, xr + 12.0, ly + 16.0, kJustifyLeft, kWhite, 0.0);
    Text(S.fuelText, kLargeFont, xr + 12.0, ly - 16.0, kJustifyLeft,
         ConditionColour(ShipSelectFuelFraction(aircraft)), 0.0);
    Text(S.shieldsText, kLargeFont, xr + 12.0, ly - 48.0, kJustifyLeft,
         ConditionColour(ShipSelectShieldFraction(aircraft)), 0.0);

    char value[64];
    WeaponLevel(aircraft.properties.primary, aircraft.weapons.primaryLevel, value, sizeof value);
    Text(value, kLargeFont, xl + 12.0, ly + 48.0, kJustifyLeft, kYellow, 0.0);
    WeaponLevel(aircraft.properties.secondary, aircraft.weapons.secondaryLevel, value, sizeof value);
    Text(value, kLargeFont, xl + 12.0, ly, kJustifyLeft, kYellow, 0.0);
    WeaponLevel(aircraft.properties.tertiary, aircraft.weapons.tertiaryLevel, value, sizeof value);
    Text(value, kLargeFont, xl + 12.0, ly - 48.0, kJustifyLeft, kYellow, 0.0);
    // The turn rate shown is what the aircraft can turn: its current rate is 0
    // whenever it is not turning, which every aircraft in the hangar is.
    const double values[4] = {aircraft.GetVelocity(), aircraft.properties.maximumTurnRate, aircraft.supplies.fuel,
                              aircraft.supplies.shield};
    const double rows[4] = {48.0, 16.0, -16.0, -48.0};
    for (int k = 0; k < 4; ++k)
    {
        // Values are rounded to whole numbers, so 87.6 shows as 88.
        std::snprintf(value, sizeof value, "%0.0f", values[k]);
        Text(value, kLargeFont, xr - 12.0, ly + rows[k], kJustifyRight, kYellow, 0.0);
    }

    if (image != nullptr)
    {
        // The shadow is drawn before the aircraft so that it lies underneath, shifted right and
        // down because y grows upward. Its last argument runs opposite to the aircraft's: as t
        // goes from 0 to 1 it falls from 0.5 to 0.
        image->Draw(lx + 16.0, ly - 16.0, S.largeAngle, 1.0, PlayFieldShadow, 0.5 - 0.5 * t);
        image->Draw(lx, ly, S.largeAngle, 1.0, PlayFieldFade, t);
    }
}

void DrawSlotImage(const ShipSelectAircraftInfo& entry, double x, double y, double t)
{
    SpriteImage* image = entry.aircraft->images.normalImage;
    if (image == nullptr)
        return;
    image->Draw(x + 8.0, y - 8.0, 0.0, 1.0, PlayFieldShadow, 0.5 - 0.5 * t);
    // In the second half of the blink phase the tinted image takes the place of the plain one.
    // Critical wins over low when both flags are set.
    if ((entry.conditionCritical != 0 || entry.conditionLow != 0) && S.isInTroublePhase > 0.5)
        image->Draw(x, y, 0.0, 1.0, entry.conditionCritical != 0 ? PlayFieldTintRed : PlayFieldTintYellow, 0.75);
    else
        image->Draw(x, y, 0.0, 1.0, PlayFieldFade, t);
}

void DrawConditionWarning(const ShipSelectAircraftInfo& entry, double x, double y, double t)
{
    if (entry.conditionCritical == 0 && entry.conditionLow == 0)
        return;
    const double shield = ShipSelectShieldFraction(*entry.aircraft);
    const double fuel = ShipSelectFuelFraction(*entry.aircraft);
    const char* warning = nullptr;
    Colour colour = kYellow;
    // Only one warning fits, and the shield comes before the fuel: with the shield at 0.6 and the
    // fuel at 0.3 the line reads as shield damage, in yellow. The text stays null, and nothing is
    // drawn, when the shield is above 0.75 and the fuel above 0.5.
    if (shield <= 0.5)
    {
        warning = S.shieldsLowText;
        colour = kRed;
    }
    else if (shield <= 0.75)
        warning = S.shieldsDamagedText;
    else if (fuel <= 0.5)
        warning = S.fuelLowText;
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (warning != nullptr && renderer != nullptr)
        renderer->DrawTextStringWithShadow(warning, kMicroFont, x, y - 76.0, 1.0, kScreenCoordinates, kJustifyCenter,
                                           colour.red, colour.green, colour.blue, t, 1.0);
}

} // namespace

HighlightStripPoint ShipSelectHighlightStripPoint(double x1, double y1, double x2, double y2, double u, double t)
{
    // The angle is measured from straight up, so (normalX, normalY) is the strip's direction
    // turned a quarter to the left. A slot right below the large view gives a = 0 and a straight
    // strip.
    const double a = kPi / 2.0 - std::atan2(y2 - y1, x2 - x1);
    HighlightStripPoint point{};
    point.normalX = -std::cos(a);
    point.normalY = std::sin(a);
    // A parabola that is 0 at both ends and 1 at u = 0.5. It keeps the ends on the given points
    // while the middle bows out and widens from a half width of 4 to 8. With x2 - x1 equal to y2 -
    // y1 and both positive, a is pi/4 and the middle moves about 31 units sideways; a slot on the
    // other side bows the mirrored way, as a changes sign.
    const double bulge = 4.0 * u * (1.0 - u);
    point.centerX = x1 + u * (x2 - x1) + 40.0 * a * bulge * point.normalX;
    point.centerY = y1 + u * (y2 - y1) + 40.0 * a * bulge * point.normalY;
    point.halfWidth = 4.0 + 4.0 * bulge;
    // The first and last tenth fade in and out along a quarter sine, so the strip has no hard
    // ends: u = 0.05 gives sin(pi/4), about 0.71, and with t = 0 a grey of about 0.35.
    double intensity = 1.0;
    if (u < 0.1)
        intensity = std::sin(u * (kPi / 2.0) / 0.1);
    else if (u > 0.9)
        intensity = std::sin((1.0 - u) * (kPi / 2.0) / 0.1);
    point.grey = intensity * (1.0 - t) * 0.5;
    return point;
}

// Relies on the blending that ShipSelectScreenDrawEntry has switched on, since the grey level is
// also passed as alpha. Texturing is enabled again at the end for the text and images that follow.
void ShipSelectScreenDrawHighlightLine(double x1, double y1, double x2, double y2)
{
    if (!ScreenDrawingEnabled())
        return;
    const double t = S.shipTranslucency;
    // A plain glow: the strip binds no texture of its own.
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (int k = 0; k < kStripQuads; ++k)
    {
        // Each quad's far edge is computed from the same u as the next quad's near edge, so the
        // pieces join without gaps.
        const HighlightStripPoint p0 =
            ShipSelectHighlightStripPoint(x1, y1, x2, y2, static_cast<double>(k) / kStripQuads, t);
        const HighlightStripPoint p1 =
            ShipSelectHighlightStripPoint(x1, y1, x2, y2, static_cast<double>(k + 1) / kStripQuads, t);
        auto corner = [](const HighlightStripPoint& p, double side, float s, float v) {
            glColor4d(p.grey, p.grey, p.grey, p.grey);
            glTexCoord2f(s, v);
            glVertex2d(p.centerX + side * p.halfWidth * p.normalX, p.centerY + side * p.halfWidth * p.normalY);
        };
        // The corners go round the quad in order; swapping the last two would make its sides
        // cross.
        corner(p0, 1.0, 0.0f, 0.0f);
        corner(p0, -1.0, 1.0f, 0.0f);
        corner(p1, -1.0, 1.0f, 1.0f);
        corner(p1, 1.0, 0.0f, 1.0f);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
}

void ShipSelectScreenDrawVeil(ModeLoop& loop)
{
    const bool drawing = ScreenDrawingEnabled();
    if (drawing)
    {
        const double width = static_cast<double>(gameAreaWidth), height = static_cast<double>(gameAreaHeight);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The veil's value is an opacity: at 0.75 a quarter of the picture behind it still shows
        // through.
        glColor4d(0.0, 0.0, 0.0, S.fadeTranslucency);
        glBegin(GL_QUADS);
        glVertex2d(0.0, 0.0);
        glVertex2d(width, 0.0);
        glVertex2d(width, height);
        glVertex2d(0.0, height);
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }
    if (loop.shipSelectIsBeforeGame != 0)
        return;
    // Between levels the menu background lies over the veiled w.
    BackgroundDisplay* background = BackgroundDisplay::backgroundDisplay;
    // The update runs even when drawing is disabled, so the background's state advances the same
    // way in both cases.
    if (background != nullptr)
        background->Update();
    if (drawing)
    {
        glEnable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        if (background != nullptr)
            background->Draw();
        glEnable(GL_TEXTURE_2D);
    }
}

void ShipSelectScreenDrawEntry(int32_t index)
{
    // The count bounds the index, because entries and slot centres past numberAircraft1 don't
    // belong to the current row.
    if (!ScreenDrawingEnabled() || index < 0 || index >= S.numberAircraft1)
        return;
    const ShipSelectAircraftInfo& entry = S.aircraftInfo1[index];
    if (entry.aircraft == nullptr)
        return;
    const double t = S.shipTranslucency;
    // The scroll offset is added only here, which leaves the stored centres untouched: a centre of
    // 900 with an offset of -200 is drawn at 700. The large view doesn't scroll, so the strip
    // stretches between the two.
    const double x = S.slotCenterX1[index] + S.slotDisplayOffset1;
    const double y = S.slotCenterY1[index];
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (index == S.selectedAircraftIndex)
        DrawLargeView(*entry.aircraft, x, y, t);
    DrawSlotImage(entry, x, y, t);
    Text(entry.aircraft->displayLine1, kMediumFont, x, y + 92.0, kJustifyCenter, kWhite, t);
    Text(entry.aircraft->displayLine2, kMediumFont, x, y + 72.0, kJustifyCenter, kWhite, t);
    DrawConditionWarning(entry, x, y, t);
}

void ShipSelectScreenDrawInformation()
{
    if (ScreenDrawingEnabled())
        Text(S.infoString, kLargeFont, S.shipAreaCenterX, 32.0, kJustifyCenter, kYellow, S.shipTranslucency);
}
