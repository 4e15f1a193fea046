// The pool of in-game messages: 32 messages and the end times of the eight
// screen rows that announcements are placed on. The world owns it; the
// families reach it through the world's effects table (EffectPools.h).
//
// StartMessage places a screen message (letter by letter, on a free row or in
// the centre) or a play-field message (plain, drifting from where something
// happened). The world step runs the pool's Update; the frame calls Draw on
// every linked message. Starting, updating and drawing allocate nothing.
#pragma once

#include <cstdint>

#include "LinkedObjectList.h"
#include "Message.h"
#include "ViewTransform.h"

class TextRenderer;
class VideoTimer;

// The colour class of a message.
enum MessageType : int32_t
{
    kMessageGreen = 0,
    kMessageCyan = 1,
    kMessageYellow = 2,
    kMessageRed = 3
};

constexpr int kMessageTypeCount = 4;
extern const double messageRedComponents[kMessageTypeCount];
extern const double messageGreenComponents[kMessageTypeCount];
extern const double messageBlueComponents[kMessageTypeCount];

class MessageList : public LinkedObjectList<Message>
{
public:
    static constexpr uint16_t kMessageCount = 32;
    static constexpr int kRowCount = 8;
    static constexpr double kPlainDriftSpeed = 96.0;
    static constexpr double kScreenDriftSpeed = 20.0;
    // Height of each row as a fraction of the game area, filled from the top or the bottom.
    static const double kRowHeightsFromTop[kRowCount];
    static const double kRowHeightsFromBottom[kRowCount];
    // A screen message started at (0, 0) stands in the centre, at this
    // fraction of the game area's height.
    static constexpr double kCentreHeight = 0.6;
    // A row nearer than this (a fraction of the game area's height, about a
    // line of the messages' letters) to a message showing in the centre or
    // on another row is not taken: the rows filled from the top and those
    // filled from the bottom lie between each other.
    static constexpr double kClearance = 0.05;

    MessageList();
    ~MessageList();
    MessageList(const MessageList&) = delete;
    MessageList& operator=(const MessageList&) = delete;

    bool Initialize();
    // A type outside 0 to 3 is drawn in the colour of the nearest valid type.
    void StartMessage(const char* text, MessageType type, double x, double y, double bearing, bool screenMessage,
                      bool fillFromBottom);
    void StartNumberMessage(double x, double y, long value);
    // A text at a world point, where the view shows it.
    void DrawStaticText(const ViewTransform& shownBy, double x, double y, const char* text);
    // The row a new message takes at time `now`: the first free one clear of
    // every message showing, else the one that is clear soonest, with that
    // time in `clearAt` (now for a free row). A screen message that must wait
    // for its row is shown once it is clear, one after another.
    int ChooseRow(double now, bool fillFromBottom, double* clearAt = nullptr) const;
    // No row and no centre busy (a new level's messages start afresh).
    void FreeRows();

    int32_t initialized = 0;
    // The world's clock, lent before Initialize and handed to every message
    // (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    // The world's generator, lent before Initialize (the messages' sparks and
    // a number's bearing draw from it; none: the pool's own).
    LentGenerator random;
    double rowEndTimes[kRowCount] = {};
    // The height (a fraction of the game area's) of the message that keeps
    // each row busy.
    double rowHeights[kRowCount] = {};
    // When the message standing in the centre ends: a second one started
    // before then takes a row, so that messages that come together (a
    // level's start) are not drawn over each other.
    double centreEndTime = 0.0;
    // The view a message at a world point starts where it shows it (lent by
    // the world that owns the list); none: such a message is not started.
    const ViewTransform* view = nullptr;
};
