/*
 * Hands out messages from a fixed pool and decides where each one stands. StartMessage takes a
 * free object, asks ChooseRow for a row and gives the message a pointer to the end time of the row
 * or centre it occupies. The message writes its own end there, and later ChooseRow calls read it
 * to find a free place or the length of the wait. The clock must be lent before Initialize, and
 * messages at world points also need a view.
 */
#include "MessageList.h"

#include <cmath>
#include <cstdio>

#include "DisplayControl.h"
#include "Logger.h"
#include "RandomNumber.h"
#include "TextRenderer.h"
#include "VideoTimer.h"

// The three colour tables are indexed together by MessageType, so a new type needs an entry in
// each.
const double messageRedComponents[kMessageTypeCount] = {0.3, 0.3, 1.0, 1.0};
const double messageGreenComponents[kMessageTypeCount] = {1.0, 1.0, 1.0, 0.3};
const double messageBlueComponents[kMessageTypeCount] = {0.3, 1.0, 0.3, 0.3};

// Rows within one table are 0.06 apart, more than kClearance, so neighbours never block each
// other. Rows of different tables can: 0.80 here lies within 0.05 of both 0.82 and 0.76 below.
const double MessageList::kRowHeightsFromTop[kRowCount] = {0.80, 0.74, 0.68, 0.62, 0.38, 0.32, 0.26, 0.20};
const double MessageList::kRowHeightsFromBottom[kRowCount] = {0.82, 0.76, 0.70, 0.64, 0.58, 0.42, 0.36, 0.30};

MessageList::MessageList()
{
    probeStep = 1;
    advanceStep = 1;
}

MessageList::~MessageList() = default;

bool MessageList::Initialize()
{
    TRACE_FUNCTION();
    // Cleared first, so that a failed second call leaves the pool refusing messages.
    initialized = 0;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("No clock was lent to the pool of the messages.");
        TRACE_FAILURE();
        return false;
    }
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr)
    {
        TRACE_FAILURE();
        return false;
    }
    if (!Allocate(kMessageCount) || !LinkedObjectList<Message>::Initialize())
    {
        TRACE_FAILURE();
        return false;
    }
    for (uint16_t i = 0; i < numberAllocated; ++i)
    {
        if (!objects[i].Initialize(videoTimer))
        {
            TRACE_FAILURE();
            return false;
        }
        objects[i].random.lent = random.lent;
    }
    initialized = 1;
    return true;
}

// Only picks a row; StartMessage does the booking. Both tables share the end times by index, so
// rowHeights must tell at which height a booked row really stands.
int MessageList::ChooseRow(double now, bool fillFromBottom, double* clearAt) const
{
    const int first = fillFromBottom ? kRowCount - 1 : 0;
    const int last = fillFromBottom ? 1 : kRowCount - 1;
    const int direction = fillFromBottom ? -1 : 1;
    const double* heights = fillFromBottom ? kRowHeightsFromBottom : kRowHeightsFromTop;
    // When the row is free of its own message and of every message showing
    // too near it (in the centre or on another row).
    auto clearTime = [&](int row) {
        // The latest end among the row itself and everything too close to it. Heights left by
        // finished messages do no harm, as their end times have passed.
        double clear = rowEndTimes[row];
        if (std::fabs(heights[row] - kCentreHeight) < kClearance && centreEndTime > clear)
            clear = centreEndTime;
        for (int other = 0; other < kRowCount; ++other)
            if (std::fabs(heights[row] - rowHeights[other]) < kClearance && rowEndTimes[other] > clear)
                clear = rowEndTimes[other];
        return clear;
    };
    int soonestRow = first;
    double soonest = 0.0;
    for (int row = first;; row += direction)
    {
        const double clear = clearTime(row);
        // The first free row wins at once. If none is free, the smallest time does: at clock 10,
        // rows clear at 14, 12.5 and 13 give the second row and 12.5. On a tie the row tried first
        // stays.
        if (clear < now)
        {
            soonest = now;
            soonestRow = row;
            break;
        }
        if (row == first || clear < soonest)
        {
            soonest = clear;
            soonestRow = row;
        }
        if (row == last)
            break;
    }
    if (clearAt != nullptr)
        *clearAt = soonest;
    return soonestRow;
}

// Forgets the bookings only. Messages already showing run on, and new ones may be placed over
// them.
void MessageList::FreeRows()
{
    for (double& end : rowEndTimes)
        end = 0.0;
    centreEndTime = 0.0;
}

void MessageList::StartMessage(const char* text, MessageType type, double x, double y, double bearing,
                               bool screenMessage, bool fillFromBottom)
{
    TRACE_FUNCTION();
    if (initialized == 0 || text == nullptr)
    {
        TRACE_FAILURE();
        return;
    }
    // Checked before an object is taken, so a refused message uses up no place in the pool.
    if (!screenMessage && view == nullptr)
    {
        LOG_FORMAT("Message \"%s\" at a world point has no view to be shown through.", text);
        TRACE_FAILURE();
        return;
    }
    Message* message = AppendNewObject();
    if (message == nullptr)
    {
        LOG_FORMAT("Message \"%s\" could not be started.", text);
        TRACE_FAILURE();
        return;
    }
    // The colour tables have four entries; other types take the nearest one.
    int colour = static_cast<int>(type);
    if (colour < 0)
        colour = 0;
    else if (colour >= kMessageTypeCount)
        colour = kMessageTypeCount - 1;

    const double now = videoTimer->clock;
    double clearAt = now;
    const int row = ChooseRow(now, fillFromBottom, &clearAt);
    double* busyUntil = &rowEndTimes[row];
    double delay = 0.0;
    const double rowHeight = fillFromBottom ? kRowHeightsFromBottom[row] : kRowHeightsFromTop[row];
    const double width = DisplayControl::displayControl != nullptr ? DisplayControl::displayControl->chosenGameWidth : 0;
    const double height =
        DisplayControl::displayControl != nullptr ? DisplayControl::displayControl->chosenGameHeight : 0;
    double screenX, screenY, driftSpeed;
    if (screenMessage)
    {
        driftSpeed = kScreenDriftSpeed;
        screenX = 0.5 * width;
        // Any x and y not above 1e-9 ask for the centre. While the centre is busy, the message
        // goes to a row instead.
        if (x <= 1e-9 && y <= 1e-9 && centreEndTime < now)
        {
            screenY = kCentreHeight * height;
            busyUntil = &centreEndTime;
        }
        else
        {
            screenY = height * rowHeight;
            // Zero for a free row. The message adds the wait to its end time, so a third message
            // queues behind the second.
            delay = clearAt - now;
        }
    }
    else
    {
        // Shown where it happened: it only keeps a row that is free busy.
        if (clearAt > now)
            busyUntil = nullptr;
        driftSpeed = kPlainDriftSpeed;
        // Turns the world point into a screen position once, at the start. The message then drifts
        // on the screen and does not follow later movement of the view.
        screenX = x + view->shipTargetDisplayX - view->shipTargetX;
        screenY = y + view->shipTargetDisplayY - view->shipTargetY;
    }
    message->StartMessage(text, kMegaFont, screenX, screenY, messageRedComponents[colour],
                          messageGreenComponents[colour], messageBlueComponents[colour], driftSpeed, bearing,
                          screenMessage, busyUntil, delay);
    // The height is recorded only when the row itself was booked, not for the centre or an
    // unbooked message.
    if (busyUntil == &rowEndTimes[row])
        rowHeights[row] = rowHeight;
    LOG_FORMAT("Message \"%s\" started successfully.", text);
}

// The 32 characters hold any 64-bit value, which needs at most 21 with sign and terminator. Each
// number drifts on its own random bearing.
void MessageList::StartNumberMessage(double x, double y, long value)
{
    TRACE_FUNCTION();
    char text[32];
    std::snprintf(text, sizeof(text), "%ld", value);
    StartMessage(text, kMessageCyan, x, y, random.Draws().Angle(), false, false);
}

// Draws at once for the current frame, through the caller's view, and uses no pool object or row.
void MessageList::DrawStaticText(const ViewTransform& shownBy, double x, double y, const char* text)
{
    if (textRenderer == nullptr || text == nullptr)
        return;
    textRenderer->DrawPlayFieldText(shownBy, text, kLargeFont, x, y, kJustifyCenter, 1, 1, 1, 0, 1);
}
