// The 'DLOG' dialog reader and the control tag parser: a stored dialog in
// either byte order, read, checked and built into its controls (kinds,
// bounds, tags, texts), and the same bytes parsed as a tag string.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DialogDefinition.h"
#include "DialogResource.h"
#include "MFile.h"
#include "MResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the byte order of the resource.
    const bool swap = (data[0] & 1) != 0;
    MFile::currentEndianness = swap ? 1 - MFile::hostEndianness : MFile::hostEndianness;

    auto* resource = new MResource();
    if (resource->CreateResource(DialogLayout::kType, 1, "Fuzz", static_cast<uint32_t>(size - 1), data + 1))
    {
        DialogResource reader;
        if (reader.InitializeFromResource(resource, 1))
        {
            DialogDefinition definition;
            definition.InitializeFromProperties(reader.controlProperties, reader.controlCount, 1, 112.0, 84.0);
            for (int16_t i = 0; i <= reader.controlCount; ++i)
                reader.GetDialogControlProperties(i);
        }
    }
    else
        delete resource;

    // The bytes as a tag string.
    std::vector<char> text(data + 1, data + size);
    text.push_back(0);
    TextRendererFontType font = kBoldFont;
    TextRendererJustification justification = kJustifyLeft;
    OpenGLColor color, background, border;
    bool given = false;
    double values[24] = {};
    long width = 0;
    unsigned long ids[4] = {};
    DialogDefinition::ExtractProperties(text.data(), &font, &justification, &color, &given, &values[0], &values[1],
                                        &values[2], &background, &border, &width, &values[3], &ids[0], &ids[1],
                                        &ids[2], &values[4], &values[5], &values[6], &values[7], &values[8],
                                        &values[9], &values[10], &values[11], &values[12], &values[13], &values[14],
                                        &values[15], &values[16], &values[17], &values[18], &ids[3]);
    int16_t consumed = 0;
    DialogDefinition::ExtractSignedShortProperty(text.data(), &consumed);
    MFile::currentEndianness = MFile::hostEndianness;
    return 0;
}
