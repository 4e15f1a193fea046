// tiletool: cuts one picture into 64 x 64 tile records ('SPRT'), written
// together into a ".sprt" container in the picture's folder, tile IDs counting
// up from the first ID row by row; each tile's sprite name ends in "%" and
// the letters of its column and row.
//
//   tiletool PICTURE [--id N] [--description TEXT] [--format 1-5] [--first-only]
//
// --first-only writes the tile of column 0, row 0 alone. Exit status 0 when
// the container was written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "TileHandler.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tiletool PICTURE [--id N] [--description TEXT] [--format 1-5] [--first-only]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* picture = nullptr;
    const char* description = nullptr;
    long id = -1, format = -1;
    bool firstOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--id" && hasValue)
            id = std::strtol(argv[++i], nullptr, 10);
        else if (option == "--description" && hasValue)
            description = argv[++i];
        else if (option == "--format" && hasValue)
            format = std::strtol(argv[++i], nullptr, 10);
        else if (option == "--first-only")
            firstOnly = true;
        else if (picture == nullptr && option.rfind("--", 0) != 0)
            picture = argv[i];
        else
            return Usage();
    }
    if (picture == nullptr || (format != -1 && (format < 1 || format > 5)) || id < -1 || id > 0x7FFFFFFF)
        return Usage();

    const std::filesystem::path path = std::filesystem::absolute(picture);
    const std::string name = path.filename().string();
    if (name.size() > SpriteHandler::kMaxNameLength)
    {
        std::fprintf(stderr, "tiletool: the picture's name is longer than %u characters\n",
                     static_cast<unsigned>(SpriteHandler::kMaxNameLength));
        return 1;
    }
    FSSpec specification{};
    specification.folder = path.parent_path().string();
    specification.name[0] = static_cast<unsigned char>(name.size());
    std::memcpy(specification.name + 1, name.data(), name.size());

    TileHandler handler;
    const int32_t result = handler.Initialize(&specification);
    if (result != SpriteHandler::kSuccess)
    {
        std::fprintf(stderr, "tiletool: could not read the picture (result %d) \"%s\"\n", result,
                     handler.sheet.failedFileName.c_str());
        return 1;
    }
    if (format != -1)
        handler.sheet.pixelFormat = static_cast<uint32_t>(format);
    const uint32_t firstID = id >= 0 ? static_cast<uint32_t>(id) : handler.sheet.resourceID;
    const std::string text = description != nullptr ? description : handler.sheet.description;
    const char* output = handler.sheet.outputName.c_str();
    const bool written = firstOnly ? handler.OutputSpriteFile(output, firstID, text.c_str(), handler.sheet.xScale,
                                                              handler.sheet.yScale, handler.sheet.frameRate)
                                   : handler.OutputTileFile(output, firstID, text.c_str(), handler.sheet.xScale,
                                                            handler.sheet.yScale, handler.sheet.frameRate);
    if (!written)
    {
        std::fprintf(stderr, "tiletool: could not write \"%s\"\n", output);
        return 1;
    }
    std::printf("%s: %u x %u tiles, IDs from %u\n", output, static_cast<unsigned>(handler.tilesAcross),
                static_cast<unsigned>(handler.tilesDown), static_cast<unsigned>(firstID));
    return 0;
}
