// The program's entry point.
#include "Logger.h"

int main(int argc, char* argv[])
{
    logFile.Initialize("Orvex Saltra");
    logFile.OpenLogFile();
    int result = 0;
    {
        TRACE_FUNCTION();
        for (int i = 1; i < argc; ++i)
            LOG_FORMAT("Argument %d: %s", i, argv[i]);
        LOG_MESSAGE("The start-up sequence is not built yet; ending.");
    }
    logFile.CloseLogFile();
    return result;
}
