#include "DisplayControl.h"

#include "Logger.h"

DisplayControl* DisplayControl::displayControl = nullptr;

DisplayControl::DisplayControl()
{
    displayControl = this;
    LOG_MESSAGE("The display discovery, choice and mode switching are not available yet.");
}

DisplayControl::~DisplayControl()
{
    if (displayControl == this)
        displayControl = nullptr;
}
