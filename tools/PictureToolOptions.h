// The command line both picture tools share: a picture, its container's first
// ID, description and pixel format, and the picture's location as the sheet
// builder takes it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "SpriteHandler.h"

struct PictureToolOptions
{
    const char* picture = nullptr;
    const char* description = nullptr;
    long id = -1;
    long format = -1;

    // Takes argv[i] (and the value after it, moving i on) when it is one of the
    // shared options or the picture; false when the tool must look at it.
    bool Take(int argc, char** argv, int& i)
    {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--id" && hasValue)
            id = std::strtol(argv[++i], nullptr, 10);
        else if (option == "--description" && hasValue)
            description = argv[++i];
        else if (option == "--format" && hasValue)
            format = std::strtol(argv[++i], nullptr, 10);
        else if (picture == nullptr && option.rfind("--", 0) != 0)
            picture = argv[i];
        else
            return false;
        return true;
    }

    bool Valid() const
    {
        return picture != nullptr && (format == -1 || (format >= 1 && format <= 5)) && id >= -1 && id <= 0x7FFFFFFF;
    }
};

// Fills `fileSpec` with the picture's folder and name; `tool` names the
// program in the message when the name is too long for a sheet.
inline bool MakePictureSpecification(const char* tool, const char* picture, FSSpec* fileSpec)
{
    const std::filesystem::path path = std::filesystem::absolute(picture);
    const std::string name = path.filename().string();
    if (name.size() > SpriteHandler::kMaxNameLength)
    {
        std::fprintf(stderr, "%s: the picture's name is longer than %u characters\n", tool,
                     static_cast<unsigned>(SpriteHandler::kMaxNameLength));
        return false;
    }
    fileSpec->folder = path.parent_path().string();
    fileSpec->name[0] = static_cast<unsigned char>(name.size());
    std::memcpy(fileSpec->name + 1, name.data(), name.size());
    return true;
}
