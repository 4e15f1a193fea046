// tiletool: cuts one picture into 64 x 64 tile records ('SPRT'), written
// together into a ".sprt" container in the picture's folder, tile IDs counting
// up from the first ID row by row; each tile's sprite name ends in "%" and
// the letters of its column and row.
//
//   tiletool PICTURE [--id N] [--description TEXT] [--format 1-5] [--first-only]
//                    [--preview-frame SECONDS FILE.png] [--preview-collage FILE.png]
//                    [--preview-image solid|alpha|mask|padded] [--zoom 0-8]
//
// --first-only writes the tile of column 0, row 0 alone. The preview options
// write the preview instead of the container, as spritetool's do. Exit status
// 0 when the container or the previews were written; a picture that cannot be
// used is named with what is wrong with it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PicturePreview.h"
#include "PictureToolOptions.h"
#include "TileHandler.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: tiletool PICTURE [--id N] [--description TEXT] [--format 1-5] [--first-only] "
                         "[--preview-frame SECONDS FILE.png] [--preview-collage FILE.png] "
                         "[--preview-image solid|alpha|mask|padded] [--zoom 0-8]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    PictureToolOptions options;
    PreviewOptions preview;
    bool firstOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        if (options.Take(argc, argv, i) || preview.Take(argc, argv, i))
            continue;
        const std::string option = argv[i];
        if (option == "--first-only")
            firstOnly = true;
        else
            return Usage();
    }
    if (!options.Valid() || !preview.valid)
        return Usage();

    FSSpec fileSpec{};
    if (!MakePictureSpecification("tiletool", options.picture, &fileSpec))
        return 1;

    TileHandler handler;
    const int32_t result = handler.Initialize(&fileSpec);
    if (result != SpriteHandler::kSuccess)
    {
        std::fprintf(stderr, "tiletool: could not read the picture \"%s\": %s\n", handler.sheet.failedFileName.c_str(),
                     handler.sheet.failureReason.c_str());
        return 1;
    }
    if (preview.Wanted())
        return WritePreviews("tiletool", handler, handler.sheet, preview) ? 0 : 1;
    if (options.format != -1)
        handler.sheet.pixelFormat = static_cast<uint32_t>(options.format);
    const uint32_t firstID = options.id >= 0 ? static_cast<uint32_t>(options.id) : handler.sheet.resourceID;
    const std::string text = options.description != nullptr ? options.description : handler.sheet.description;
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
