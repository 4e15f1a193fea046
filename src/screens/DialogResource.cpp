/*
 * Turns a stored dialog into an array of control records that callers read by index, and builds
 * such dialogs as bytes. Loading from a container fetches the resource and hands it to
 * InitializeFromResource, which checks the length and the count, then converts the records inside
 * the resource's own data. Nothing is copied out, so the records live exactly as long as the
 * resource held here. Reading and writing both take their byte order from the shared MFile state,
 * which must therefore be set beforehand.
 */
#include "DialogResource.h"

#include <cstring>

#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"

DialogResource::~DialogResource()
{
    Release();
}

// Each load starts here and failed checks end here, so one object can be loaded repeatedly and
// holds no partial dialog. controlProperties points into the resource's data and has to be cleared
// with it. resourceID is kept, so it still names the dialog after a failed read.
void DialogResource::Release()
{
    delete resource;
    resource = nullptr;
    controlProperties = nullptr;
    controlCount = 0;
    initialized = 0;
}

bool DialogResource::InitializeFromResourceFile(MResourceFile* file, unsigned long id)
{
    TRACE_FUNCTION();
    Release();
    if (file == nullptr)
    {
        LOG_MESSAGE("The resource file pointer is NULL.");
        TRACE_FAILURE();
        return false;
    }
    if (!file->IsOpen())
    {
        LOG_MESSAGE("The resource file is not initialized.");
        TRACE_FAILURE();
        return false;
    }
    MResource* read = file->GetResource(DialogLayout::kType, static_cast<int32_t>(id));
    if (read == nullptr)
    {
        resourceID = id;
        LOG_FORMAT("The dialog resource with ID %d could not be read.", static_cast<int>(id));
        TRACE_FAILURE();
        return false;
    }
    // Ownership passes with this call: on failure the resource has already been deleted, so this
    // branch must not delete it again.
    if (!InitializeFromResource(read, id))
    {
        TRACE_FAILURE();
        return false;
    }
    return true;
}

bool DialogResource::InitializeFromResource(MResource* read, unsigned long id)
{
    TRACE_FUNCTION();
    Release();
    resourceID = id;
    resource = read;
    // A null resource takes the same failure path as a short one, with a length of 0.
    uint8_t* data = resource != nullptr ? resource->GetResourceDataPointer() : nullptr;
    const int64_t length = resource != nullptr ? resource->GetResourceLength() : 0;
    if (data == nullptr || length < DialogLayout::kHeaderSize)
    {
        LOG_FORMAT("The dialog resource length is   %d.", static_cast<int>(length));
        LOG_FORMAT("The expected resource length is %d.", static_cast<int>(DialogLayout::kHeaderSize));
        Release();
        TRACE_FAILURE();
        return false;
    }
    // The header and the records convert by the byte-order verdict of the
    // container the dialog was read from.
    const bool swap = MFile::currentEndianness != MFile::hostEndianness;
    DialogHeaderRecord header;
    RecordLayout::Read(data, static_cast<size_t>(length), DialogHeaderLayout::kFields, swap, header);
    // The cast restores the sign: a low word of 0xFFFF becomes -1, whose expected length of -496
    // can match no resource.
    const int16_t count = static_cast<int16_t>(header.controlCount & 0xFFFF);
    const int64_t expected = DialogLayout::ResourceLength(count);
    // Equality ensures that each record reached through controlProperties lies inside the data: 3
    // controls need 100 + 596 x 3 = 1888 bytes.
    if (expected != length)
    {
        LOG_FORMAT("The dialog resource length is   %d.", static_cast<int>(length));
        LOG_FORMAT("The expected resource length is %d.", static_cast<int>(expected));
        Release();
        TRACE_FAILURE();
        return false;
    }
    // The run-time table holds 128 controls of a dialog; a larger dialog is
    // refused whole rather than shown cut.
    if (count < 0 || count > DialogLayout::kMaxControls)
    {
        LOG_FORMAT("The dialog resource holds %d controls; at most %d are allowed.", static_cast<int>(count),
                   static_cast<int>(DialogLayout::kMaxControls));
        Release();
        TRACE_FAILURE();
        return false;
    }
    controlCount = count;
    controlProperties = reinterpret_cast<DialogControlProperties*>(data + DialogLayout::kHeaderSize);
    // The records are converted in place: the reader keeps the resource.
    if (swap)
        for (int16_t i = 0; i < count; ++i)
            ResourceLayout::SwapFields(data + DialogLayout::kHeaderSize + DialogLayout::kControlSize * i,
                                       DialogControlLayout::kFields, ResourceLayout::kSwapAlways);
    // Set last, because GetDialogControlProperties hands out records only once this is nonzero.
    initialized = 1;
    LOG_FORMAT("The dialog resource with ID %d was read successfully.", static_cast<int>(id));
    return true;
}

// The pointer refers to the held resource and is valid until the next load or the destruction of
// this object.
const DialogControlProperties* DialogResource::GetDialogControlProperties(int16_t index) const
{
    if (initialized == 0 || index < 0 || index >= controlCount)
        return nullptr;
    return controlProperties + index;
}

std::vector<uint8_t> DialogResource::MakeResourceData(const DialogControlProperties* controls, int16_t count)
{
    // Unusable arguments give a valid empty dialog: the 100-byte header with a count of 0.
    if (count < 0 || (count > 0 && controls == nullptr))
        count = 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(DialogLayout::ResourceLength(count)), 0);
    const bool swap = MFile::currentEndianness != MFile::hostEndianness;
    DialogHeaderRecord header{};
    header.controlCount = static_cast<uint16_t>(count);
    RecordLayout::Write(header, DialogHeaderLayout::kFields, swap, bytes.data());
    for (int16_t i = 0; i < count; ++i)
        RecordLayout::Write(controls[i], DialogControlLayout::kFields, swap,
                            bytes.data() + DialogLayout::kHeaderSize + DialogLayout::kControlSize * i);
    return bytes;
}

DialogControlProperties DialogResource::MakeControlProperties(int32_t kind, int32_t left, int32_t top,
                                                              int32_t right, int32_t bottom, const char* text,
                                                              const char* properties)
{
    DialogControlProperties control;
    // Zeroing first also supplies the terminators, since the copies below stop one byte short of
    // each array: a 300-character text keeps 255 characters and a final 0.
    std::memset(&control, 0, sizeof(control));
    control.kind = kind;
    control.left = left;
    control.right = right;
    control.top = top;
    control.bottom = bottom;
    if (text != nullptr)
        std::strncpy(control.text, text, sizeof(control.text) - 1);
    if (properties != nullptr)
        std::strncpy(control.properties, properties, sizeof(control.properties) - 1);
    return control;
}
