// The settings singleton.
//
// Only what the input path needs is here so far: the time of the latest user event,
// which the idle timing reads. The settings themselves come with the shell.
#pragma once

class VideoTimer;

class General
{
public:
    static General* general;

    General();
    ~General();
    General(const General&) = delete;
    General& operator=(const General&) = delete;

    // Records the game clock as the time of the latest user event. Never fails.
    void EventReceived();

    VideoTimer* videoTimer;
    double lastEventTime = 0.0;
};
