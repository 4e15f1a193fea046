/*
 * Loads, animates, draws and saves a map's decorations, kept in one vector whose order is the
 * drawing order. Loading checks the record, empties the list, runs InitializeLayer and then adds
 * entry by entry, since additions are refused until set-up has succeeded. A decoration whose
 * sprite cannot be found is only marked kRemoved and erased by a later TrimSpriteList, so drawing
 * and saving both test for the mark. Update advances fractional frame counters by the clock, and
 * DrawExtraLayer truncates them to choose the frame.
 */
#include "ExtraLayer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Logger.h"
#include "RandomNumber.h"
#include "SpriteImage.h"
#include "SpriteManager.h"
#include "TextRenderer.h"
#include "VideoTimer.h"

// Checks all three dependencies before it changes a member, so a failed call leaves the layer as
// it was.
bool ExtraLayer::InitializeLayer(uint32_t base)
{
    TRACE_FUNCTION();
    SpriteManager* sprites = SpriteManager::spriteManager;
    if (sprites == nullptr)
    {
        LOG_MESSAGE("The SpriteManager singleton pointer could not be obtained.");
        return false;
    }
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the decorations' layer.");
        return false;
    }
    TextRenderer* text = TextRenderer::textRenderer;
    if (text == nullptr)
    {
        LOG_MESSAGE("The TextRenderer singleton pointer could not be obtained.");
        return false;
    }
    spriteManager = sprites;
    textRenderer = text;
    DeleteAllSprites();
    spriteIDBase = base;
    // Reseeding comes before any decoration is added, because each addition may draw its starting
    // frame from this generator.
    PointLayerRecord::ReseedGenerator(random.Draws(), *videoTimer);
    initialized = 1;
    return true;
}

bool ExtraLayer::InitializeLayerFromResource(const MResource* resource, uint32_t base)
{
    TRACE_FUNCTION();
    // Everything is checked before the layer changes: a refused record leaves the previous map's layer.
    std::vector<ExtraLayerRecord::Entry> entries;
    if (!PointLayerRecord::ResourceReady(resource) ||
        !ExtraLayerRecord::Read(resource->GetResourceDataPointer(), resource->GetResourceLength(), &entries))
    {
        TRACE_FAILURE();
        return false;
    }
    DeleteAllSprites();
    // Cleared so that a failed set-up below leaves a layer that refuses additions and saving, not
    // an empty one that looks ready.
    initialized = 0;
    if (!InitializeLayer(base))
    {
        LOG_MESSAGE("Could not initialize the new layer.");
        TRACE_FAILURE();
        return false;
    }
    sprites.reserve(entries.size());
    for (const ExtraLayerRecord::Entry& entry : entries)
    {
        // Stored numbers are relative to the base: number 12 with base 20000 becomes ID 20012. The
        // one special number maps to the fixed ID 65535 whatever the base is.
        const uint32_t id = entry.spriteNumber == ExtraLayerRecord::kLastSpriteNumber ? 65535u
                                                                                     : base + entry.spriteNumber;
        AddNewSpriteWithProperties(static_cast<float>(entry.x), static_cast<float>(entry.y),
                                   static_cast<float>(entry.rotation), id, entry.red, entry.green, entry.blue,
                                   entry.alpha, static_cast<int16_t>(entry.shadowX),
                                   static_cast<int16_t>(entry.shadowY));
    }
    // Needed after the loop because the last entry added may still be in the list marked kRemoved.
    // Entries dropped this way do not make the load fail.
    ProcessExtraLayer();
    return true;
}

bool ExtraLayer::AddNewSpriteWithProperties(float x, float y, float rotation, uint32_t resourceID, uint8_t red,
                                            uint8_t green, uint8_t blue, uint8_t alpha, int16_t shadowX,
                                            int16_t shadowY)
{
    // InitializeLayer binds spriteManager before it sets this flag, which is why the lookup below
    // has no null test.
    if (initialized == 0)
        return false;
    ExtraLayerSprite node;
    node.resourceID = resourceID;
    node.x = x, node.y = y, node.rotation = rotation;
    node.hasShadow = shadowX != 0 || shadowY != 0 ? 1 : 0;
    node.shadowX = shadowX, node.shadowY = shadowY;
    node.red = red, node.green = green, node.blue = blue, node.alpha = alpha;
    const SpriteImage* sprite = spriteManager->GetSpriteFromResourceID(resourceID);
    if (sprite != nullptr)
    {
        // Each decoration starts somewhere in its animation, so that a row of
        // the same tree does not sway in step.
        const double first = sprite->firstFrame, last = sprite->lastFrame;
        // The span is one longer than last - first because drawing truncates, which gives the last
        // frame an equal share. With frames 4 to 7, a draw of 0.5 gives 4 + 4 * 0.5 = 6.
        node.currentFrame = static_cast<float>(first + (last + 1.0 - first) * random.Draws().Unit());
    }
    node.frameDirection = 1;
    // Processed before it is appended: a decoration whose sprite is not
    // found joins the list marked for removal and leaves it at the next
    // removal pass.
    ProcessExtraLayerSprite(node);
    AddNewSpriteToList(node);
    return true;
}

// Derives everything from the node's ID, centre and shadow offset, so it can be run again at will.
// It marks a node without a sprite instead of erasing it, because ProcessExtraLayer calls it while
// iterating over the list.
void ExtraLayer::ProcessSprite(ExtraLayerSprite& node) const
{
    if (node.resourceID == kRemoved)
    {
        node.sprite = nullptr;
        return;
    }
    SpriteImage* sprite = spriteManager != nullptr ? spriteManager->GetSpriteFromResourceID(node.resourceID) : nullptr;
    node.sprite = sprite;
    if (sprite == nullptr)
    {
        node.resourceID = kRemoved;
        LOG_MESSAGE("Image index lookup failure.");
        return;
    }
    node.width = static_cast<float>(sprite->scaledFrameWidth);
    node.height = static_cast<float>(sprite->scaledFrameHeight);
    node.halfWidth = node.width / 2;
    node.halfHeight = node.height / 2;
    node.loopMode = sprite->loopFormat;
    node.frameRate = static_cast<float>(sprite->frameRate);
    // The box restarts from the centre on each call; otherwise repeated passes would add the
    // shadow offset again and again.
    node.left = node.x - node.halfWidth;
    node.right = node.x + node.halfWidth;
    node.bottom = node.y - node.halfHeight;
    node.top = node.y + node.halfHeight;
    // The offset widens only the side it points to. With x 100, width 40 and shadowX -10, left
    // goes from 80 to 70 and right stays 120; a zero offset changes nothing.
    if (node.shadowX != 0 || node.shadowY != 0)
        node.hasShadow = 1;
    (node.shadowX < 0 ? node.left : node.right) += node.shadowX;
    (node.shadowY < 0 ? node.bottom : node.top) += node.shadowY;
    node.rotation = ExtraLayerRecord::NormalizedRotation(node.rotation);
}

void ExtraLayer::ProcessExtraLayer()
{
    if (initialized == 0)
    {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return;
    }
    for (ExtraLayerSprite& node : sprites)
        ProcessSprite(node);
    TrimSpriteList();
}

// The survivors keep their relative order, and so their drawing order, but may move in memory:
// pointers to decorations taken earlier must not be used afterwards.
void ExtraLayer::TrimSpriteList()
{
    std::erase_if(sprites, [](const ExtraLayerSprite& node) { return node.resourceID == kRemoved; });
}

void ExtraLayer::Update()
{
    if (videoTimer == nullptr)
        return;
    const float t = static_cast<float>(videoTimer->FrameDuration());
    for (ExtraLayerSprite& node : sprites)
    {
        const SpriteImage* sprite = node.sprite;
        // Skips unresolved decorations, and single-frame ones, which have nothing to animate.
        if (sprite == nullptr || sprite->frameCount <= 1)
            continue;
        const float first = sprite->firstFrame, last = sprite->lastFrame;
        switch (node.loopMode)
        {
        case 0:
            // Forward loop: the last frame shows while the counter runs from last to last + 1,
            // then the counter returns to first and any overshoot is dropped.
            node.currentFrame += t * node.frameRate;
            if (node.currentFrame >= last + 1)
                node.currentFrame = first;
            break;
        case 1:
            // Back and forth: with frames 0 to 3, reaching 4 turns the counter back at 3, so frame
            // 2 shows as soon as it falls below 3. Reaching 0 turns it forward at 1, so neither
            // end frame plays its full span twice.
            node.currentFrame += t * (node.frameDirection * node.frameRate);
            if (node.frameDirection >= 1)
            {
                if (node.currentFrame >= last + 1)
                {
                    node.frameDirection = -node.frameDirection;
                    node.currentFrame = last;
                }
            }
            else if (node.currentFrame <= first)
            {
                node.frameDirection = -node.frameDirection;
                node.currentFrame = first + 1;
            }
            break;
        case 2:
            node.currentFrame -= t * node.frameRate;
            if (node.currentFrame <= first)
                node.currentFrame = last + 1;
            break;
        default:
            // Any other loop mode holds the frame the decoration started on.
            break;
        }
    }
}

void ExtraLayer::DrawExtraLayer(double left, double right, double bottom, double top, double marginX,
                                double marginY) const
{
    // This blend takes source colours as already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    for (const ExtraLayerSprite& node : sprites)
    {
        // The boxes include the shadow offset, and the margins widen the view on each side; a box
        // that just touches the widened edge is still drawn.
        if (node.right < left - marginX || node.left > right + marginX || node.top < bottom - marginY ||
            node.bottom > top + marginY || node.resourceID == kRemoved || node.sprite == nullptr)
            continue;
        glColor4ub(node.red, node.green, node.blue, node.alpha);
        // Negative counters become frame 0, as do those of 65536 or more below, since converting a
        // float that does not fit an unsigned short is undefined.
        const float frame = std::max(0.0f, node.currentFrame);
        node.sprite->RenderImage(node.x - left, node.y - bottom,
                                 frame < 65536.0f ? static_cast<unsigned short>(frame) : 0, node.rotation, 1.0, 1.0);
    }
    // Leaves straight alpha blending set for whatever is drawn next; texturing stays enabled.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Undoes the base added on loading, so 20012 is stored as 12 with base 20000. Without the
// comparison, an ID of 19990 would wrap around to 4294967286.
ExtraLayerRecord::Entry ExtraLayer::EntryOf(const ExtraLayerSprite& node) const
{
    ExtraLayerRecord::Entry entry;
    // A decoration below the base has no number the record can hold.
    entry.spriteNumber = node.resourceID >= spriteIDBase ? node.resourceID - spriteIDBase : kRemoved;
    entry.x = node.x, entry.y = node.y, entry.rotation = node.rotation;
    entry.shadowX = node.shadowX, entry.shadowY = node.shadowY;
    entry.red = node.red, entry.green = node.green, entry.blue = node.blue, entry.alpha = node.alpha;
    return entry;
}

MResource* ExtraLayer::GetExtraLayerResource(uint32_t resourceID, const char* description) const
{
    return GetExtraLayerResource(resourceID, description, ResourceLayout::HostByteOrder());
}

MResource* ExtraLayer::GetExtraLayerResource(uint32_t resourceID, const char* description, int byteOrder) const
{
    if (initialized == 0)
    {
        LOG_MESSAGE("ERROR: Function ended unsuccessfully.");
        return nullptr;
    }
    std::vector<ExtraLayerRecord::Entry> entries;
    entries.reserve(sprites.size());
    // Marked decorations can still be in the list between removal passes, so they are filtered out
    // here; the rest are stored in drawing order.
    for (const ExtraLayerSprite& node : sprites)
        if (node.resourceID != kRemoved)
            entries.push_back(EntryOf(node));
    return PointLayerRecord::MakeResource(ExtraLayerRecord::kType, resourceID, description,
                                          ExtraLayerRecord::Write(entries, byteOrder));
}

bool ExtraLayer::IsResourceIDUsed(uint32_t resourceID, uint32_t* count) const
{
    // This early return does not write *count, so a caller that reads it must set it beforehand.
    if (initialized == 0 || sprites.empty())
        return false;
    const auto uses = [resourceID](const ExtraLayerSprite& node) { return node.resourceID == resourceID; };
    // Without a count the search can stop at the first match.
    if (count == nullptr)
        return std::any_of(sprites.begin(), sprites.end(), uses);
    *count = static_cast<uint32_t>(std::count_if(sprites.begin(), sprites.end(), uses));
    return *count != 0;
}
