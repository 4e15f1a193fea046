// The faders keep the program's clock: not a problem.
double FaderNow()
{
    return VideoTimer::videoTimer->clock;
}
