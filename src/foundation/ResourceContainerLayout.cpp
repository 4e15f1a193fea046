#include "ResourceContainerLayout.h"

#include <cstring>

namespace ResourceLayout {

void SwapFields(void* bytes, std::span<const LayoutField> fields, uint8_t roles)
{
    auto* base = static_cast<uint8_t*>(bytes);
    for (const LayoutField& field : fields)
    {
        if ((field.role & roles) == 0)
            continue;
        if (field.width == 4)
        {
            uint32_t value;
            std::memcpy(&value, base + field.offset, 4);
            value = __builtin_bswap32(value);
            std::memcpy(base + field.offset, &value, 4);
        }
        else if (field.width == 2)
        {
            uint16_t value;
            std::memcpy(&value, base + field.offset, 2);
            value = __builtin_bswap16(value);
            std::memcpy(base + field.offset, &value, 2);
        }
    }
}

} // namespace ResourceLayout
