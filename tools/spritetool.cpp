// spritetool: makes a sprite sheet container (".sprt") from a picture or the
// numbered series of pictures it begins (ship01.png, ship02.png, ...), in the
// pictures' folder. "(b)"/"(w)" and "(i)"/"(m)" in the names pair pictures
// on black and white backgrounds, or images and masks.
//
//   spritetool PICTURE [--id N] [--description TEXT] [--format 1-5] [--rate FPS]
//                      [--see-saw | --reverse] [--single]
//                      [--preview-frame SECONDS FILE.png] [--preview-collage FILE.png]
//                      [--preview-image solid|alpha|mask|padded] [--zoom 0-8]
//
// Settings not given come from an existing container of the same name, else
// the defaults (ID 1000, RGBA, 10 frames per second, looping). With a preview
// option the tool writes the preview instead of the container: the preview
// area with the frame the animated preview shows after SECONDS (its image
// over the gradient unless --preview-image says otherwise), or with the
// whole sheet. Exit status 0 when the container or the previews were written;
// a picture that cannot be used is named with what is wrong with it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PicturePreview.h"
#include "PictureToolOptions.h"
#include "SpriteHandler.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: spritetool PICTURE [--id N] [--description TEXT] [--format 1-5] [--rate FPS] "
                         "[--see-saw | --reverse] [--single] [--preview-frame SECONDS FILE.png] "
                         "[--preview-collage FILE.png] [--preview-image solid|alpha|mask|padded] [--zoom 0-8]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    PictureToolOptions options;
    PreviewOptions preview;
    double rate = -1;
    int animation = 0;
    bool single = false;
    for (int i = 1; i < argc; ++i)
    {
        if (options.Take(argc, argv, i) || preview.Take(argc, argv, i))
            continue;
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--rate" && hasValue)
            rate = std::strtod(argv[++i], nullptr);
        else if (option == "--see-saw")
            animation = 2;
        else if (option == "--reverse")
            animation = 3;
        else if (option == "--single")
            single = true;
        else
            return Usage();
    }
    if (!options.Valid() || !preview.valid)
        return Usage();

    FSSpec fileSpec{};
    if (!MakePictureSpecification("spritetool", options.picture, &fileSpec))
        return 1;

    SpriteHandler handler;
    handler.singleImageOption = single ? 1 : 0;
    const int32_t result = handler.Initialize(&fileSpec);
    if (result != SpriteHandler::kSuccess)
    {
        std::fprintf(stderr, "spritetool: could not make a sheet from \"%s\": %s\n", handler.failedFileName.c_str(),
                     handler.failureReason.c_str());
        return 1;
    }
    if (options.format != -1)
        handler.pixelFormat = static_cast<uint32_t>(options.format);
    if (animation != 0)
        handler.animationType = static_cast<int16_t>(animation);
    if (rate > 0)
        handler.frameRate = rate;
    if (preview.Wanted())
        return WritePreviews("spritetool", handler, handler, preview) ? 0 : 1;
    const uint32_t resourceID = options.id >= 0 ? static_cast<uint32_t>(options.id) : handler.resourceID;
    const std::string text = options.description != nullptr ? options.description : handler.description;
    if (!handler.OutputSpriteFile(handler.outputName.c_str(), resourceID, text.c_str(), handler.xScale,
                                  handler.yScale, handler.frameRate))
    {
        std::fprintf(stderr, "spritetool: could not write \"%s\"\n", handler.outputName.c_str());
        return 1;
    }
    std::printf("%s: %u frames, %d x %d grid of %u x %u cells, ID %u\n", handler.outputName.c_str(),
                static_cast<unsigned>(handler.definedFrames), handler.framesAcross, handler.framesDown,
                static_cast<unsigned>(handler.frameWidth), static_cast<unsigned>(handler.frameHeight),
                static_cast<unsigned>(resourceID));
    return 0;
}
