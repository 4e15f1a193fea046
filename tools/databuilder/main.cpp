// databuilder: makes the "Orvex Saltra Data" folder in the given folder (the
// build tree's root, beside orvex-saltra). With --contact-sheet FILE it also
// writes a PNG of every sheet it built. Exit status 0 only when every file
// was written.
#include <cstdio>
#include <cstring>
#include <string>

#include "DataBuilder.h"

int main(int argc, char** argv)
{
    std::string folder, contactSheet;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc)
            contactSheet = argv[++i];
        else if (folder.empty())
            folder = argv[i];
        else
        {
            std::fprintf(stderr, "usage: databuilder FOLDER [--contact-sheet FILE.png]\n");
            return 2;
        }
    }
    if (folder.empty())
    {
        std::fprintf(stderr, "usage: databuilder FOLDER [--contact-sheet FILE.png]\n");
        return 2;
    }
    DataBuilder builder;
    if (!builder.Build(folder))
    {
        std::fprintf(stderr, "databuilder: %s\n", builder.FailureText().c_str());
        return 1;
    }
    if (!contactSheet.empty() && !builder.WriteContactSheet(contactSheet))
    {
        std::fprintf(stderr, "databuilder: %s\n", builder.FailureText().c_str());
        return 1;
    }
    return 0;
}
