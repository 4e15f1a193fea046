/*
 * Draws straight into the current OpenGL context with the matrices the caller has set, and leaves
 * blending and texturing enabled. The backdrop quad is drawn with texturing off, so that a bound
 * texture cannot tint it.
 */
#include "BackgroundReference.h"

#include <GL/gl.h>

#include "BackgroundDisplay.h"
#include "SpriteImage.h"

void DrawBackgroundLayerByLayer(const BackgroundDisplay& display)
{
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glColor4d(display.color.red, display.color.green, display.color.blue, 1.0);
    glBegin(GL_QUADS);
    glVertex2d(display.areaLeft, display.areaBottom);
    glVertex2d(display.areaRight, display.areaBottom);
    glVertex2d(display.areaRight, display.areaTop);
    glVertex2d(display.areaLeft, display.areaTop);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    for (const BackgroundDisplayLine& line : display.lines)
    {
        if (!line.active || line.image == nullptr)
            continue;
        // The tint lives in the image, not in the draw call, so it has to be set before each draw:
        // two lines may share one image.
        line.image->colorRed = line.red;
        line.image->colorGreen = line.green;
        line.image->colorBlue = line.blue;
        line.image->DrawScaled(line.centerX, line.centerY, line.angle, 1.0, line.scale, PlayFieldColorGlow,
                               line.intensity);
    }
}
