// The name of the picture a sprite or tile sheet is made from, read by the
// tools' naming conventions: a number field before the extension makes a
// frame series (ship01.png, ship02.png, ... as long as the next one exists);
// "(b)"/"(w)" pair a picture on black with the same picture on white,
// "(i)"/"(m)" an image with its mask. Gives the name of each frame's picture.
#pragma once

#include <cstdint>
#include <string>

class SpriteSeriesName
{
public:
    static constexpr uint32_t kMaxNameLength = 63;

    // Reads `name`, a picture in the folder at `folderLocation` (where the
    // next picture of a series is looked for). The tile tool's rule
    // (`tileLayout`) takes every name as a single picture; so does
    // `singleImageOption` 1.
    void Scan(const std::string& name, bool tileLayout, int32_t singleImageOption, const std::string& folderLocation);
    // Frame k's name (pair letter applied); empty when it would be too long.
    std::string FrameName(uint32_t k) const;
    // The path of `name` in the folder at `folderLocation` (none: as given).
    static std::string ItemPath(const std::string& folderLocation, const std::string& name);

    bool singleImage = true;
    int32_t alphaMode = 0; // 0 alpha in the image, 1 black/white pair, 2 image/mask pair
    // Where the pair letter stands in the name, the name's letter and its partner's.
    int32_t indicatorPosition = 0;
    char mainLetter = 0, companionLetter = 0;
    // The series' number field: its width and the first number.
    uint32_t digitCount = 0, startNumber = 0;
    // The name before the number field (or the extension) and after it.
    std::string rootName, tailName;
};
