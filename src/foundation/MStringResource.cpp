// The two string operations that read or make a resource.
#include <cstring>
#include <memory>

#include "MResource.h"
#include "MString.h"
#include "PlatformFolders.h" // FourCharCode

namespace {

constexpr uint32_t kTextType = FourCharCode("TEXT");

} // namespace

bool MString::InitializeFromResource(const MResource* resource)
{
    if (resource == nullptr || resource->GetResourceDataPointer() == nullptr)
        return false;
    const char* text = reinterpret_cast<const char*>(resource->GetResourceDataPointer());
    // A text without its ending zero stops at the end of the data.
    const size_t count = strnlen(text, resource->GetResourceLength());
    Clear();
    AppendBytes(text, static_cast<long>(count));
    return true;
}

MResource* MString::CreateStringResource(uint32_t resourceID, const char* description) const
{
    std::unique_ptr<MResource> resource(new MResource());
    if (!resource->CreateResource(kTextType, resourceID, description, static_cast<uint32_t>(length) + 1, Data()))
        return nullptr;
    return resource.release();
}
