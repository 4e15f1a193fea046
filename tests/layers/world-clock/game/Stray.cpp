// A family that times by the program's clock instead of its world's.
double StrayNow()
{
    return VideoTimer::videoTimer->clock;
}
