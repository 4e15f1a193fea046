// Steps by the global timer's step.
double GlowStep()
{
    return videoTimer.FrameDuration();
}
