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
    // The row a new message takes at time `now`.
    int ChooseRow(double now, bool fillFromBottom) const;

    int32_t initialized = 0;
    // The world's clock, lent before Initialize and handed to every message
    // (none: the pool is not made ready).
    const VideoTimer* videoTimer = nullptr;
    TextRenderer* textRenderer = nullptr;
    // The world's generator, lent before Initialize (the messages' sparks and
    // a number's bearing draw from it; none: the pool's own).
    LentGenerator random;
    double rowEndTimes[kRowCount] = {};
    // The view a message at a world point starts where it shows it (lent by
    // the world that owns the list); none: such a message is not started.
    const ViewTransform* view = nullptr;
};
