#include "ResourceContainerLayout.h"

#include <algorithm>

namespace ResourceLayout {

void SwapFields(void* bytes, std::span<const LayoutField> fields, uint8_t roles)
{
    auto* base = static_cast<uint8_t*>(bytes);
    for (const LayoutField& field : fields)
    {
        if ((field.role & roles) == 0 || (field.width != 2 && field.width != 4))
            continue;
        std::reverse(base + field.offset, base + field.offset + field.width);
    }
}

} // namespace ResourceLayout
