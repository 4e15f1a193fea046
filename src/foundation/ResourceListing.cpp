/*
 * Turns a record table into output for containers, a manifest, standard output and the log. AddTo,
 * ExportTo and Print hand a lambda to AnyResource, which owns the loop and the handling of empty
 * slots, while the lambda does the work for one record. Those lambdas gather their result in
 * captured locals, so one failed record does not end the walk. ResourceManager builds a listing on
 * the spot around its own table and uses it for a single call; the listing holds a reference and
 * changes no slot.
 */
#include "ResourceListing.h"

#include <cstdio>

#include "Logger.h"
#include "MFile.h"
#include "MResource.h"
#include "MResourceFile.h"

namespace {

const char kUndefined[] = "Resource was unexpectedly undefined.";

// The four characters of a type code, most significant first, for log and print lines.
struct TypeText
{
    // Shifts take the bytes out by value, so the text is the same on hosts of either byte order:
    // 0x41424344 gives "ABCD".
    explicit TypeText(uint32_t type)
    {
        text[0] = static_cast<char>((type >> 24) & 0xFF);
        text[1] = static_cast<char>((type >> 16) & 0xFF);
        text[2] = static_cast<char>((type >> 8) & 0xFF);
        text[3] = static_cast<char>(type & 0xFF);
        text[4] = 0;
    }
    char text[5];
};

} // namespace

// The result says whether a visitor stopped the walk, not whether the work succeeded. The visitors
// in this file return false throughout, so they see the whole table and report failure through a
// captured flag.
template <typename Visit>
bool ResourceListing::AnyResource(Visit visit) const
{
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        if (table[i] == nullptr)
        {
            LOG_ASSERT(kUndefined);
            continue;
        }
        if (visit(*table[i], i))
            return true;
    }
    return false;
}

bool ResourceListing::AddTo(MResourceFile* file, bool inRange, uint32_t firstID, uint32_t lastID) const
{
    bool allAdded = true;
    AnyResource([&](MResource& resource, uint32_t) {
        uint32_t id = resource.GetResourceID();
        // Both bounds are inclusive. Returning false here only moves on to the next record;
        // allAdded stays as it was, since a record outside the range is no failure.
        if (inRange && (id < firstID || id > lastID))
            return false;
        if (!file->AddNewResource(&resource))
        {
            LOG_FORMAT("Could not add resource %d to the resource file.", static_cast<int>(id));
            allAdded = false;
        }
        return false;
    });
    return allAdded;
}

MString ResourceListing::FileName(const MResource* resource)
{
    if (resource == nullptr)
        return MString("");
    TypeText type(resource->GetResourceType());
    char name[64];
    // %05u sets a least width, not a limit: ID 7 gives "00007", while 1234567 keeps its seven
    // digits. The longest 32-bit ID has ten digits, so the name fits the buffer with room to
    // spare.
    std::snprintf(name, sizeof(name), "%c%c%c%c-%05u.orvx", type.text[0], type.text[1], type.text[2],
                  type.text[3], static_cast<unsigned>(resource->GetResourceID()));
    return MString(name);
}

MString ResourceListing::ManifestInfo(const MResource* resource)
{
    if (resource == nullptr)
        return MString("");
    TypeText type(resource->GetResourceType());
    // Held in a local so that the characters behind Data() last until the line has been formatted.
    MString description = resource->GetResourceDescription();
    char line[160];
    // snprintf cuts the line at 159 characters, so a long description loses its end and the fixed
    // columns before it stay whole.
    std::snprintf(line, sizeof(line), "ID %05u  -  %c%c%c%c  -  %7u bytes  -  %s",
                  static_cast<unsigned>(resource->GetResourceID()), type.text[0], type.text[1], type.text[2],
                  type.text[3], static_cast<unsigned>(resource->GetResourceLength()), description.Data());
    return MString(line);
}

bool ResourceListing::ExportTo(const char* title, MPath* folder, MFile* manifest) const
{
    // An empty table counts as success and leaves the manifest without even a title line.
    if (table.Count() == 0)
        return true;
    const char* titleText = title != nullptr ? title : "";
    bool allWritten = true;
    char text[256];
    if (manifest != nullptr)
    {
        if (table.Count() == 1)
            std::snprintf(text, sizeof(text), "\r\r%s - one resource\r\r", titleText);
        else
            std::snprintf(text, sizeof(text), "\r\r%s - %d resources\r\r", titleText, static_cast<int>(table.Count()));
        if (!manifest->WriteText(text))
            allWritten = false;
    }
    // The lambda reuses the text buffer of the title line, which has already been written by then.
    AnyResource([&](MResource& resource, uint32_t i) {
        MString name = FileName(&resource);
        MResourceFile file;
        if (!file.CreateResourceFile(folder, name.Data()))
        {
            LOG_FORMAT("Could not export resource %d.", static_cast<int>(resource.GetResourceID()));
            allWritten = false;
            return false;
        }
        // The add and the close both run before either result is tested, so a container whose add
        // failed is still closed.
        bool added = file.AddNewResource(&resource);
        bool closed = file.CloseResourceFile();
        if (!added || !closed)
        {
            LOG_FORMAT("Could not export resource %d.", static_cast<int>(resource.GetResourceID()));
            allWritten = false;
            return false;
        }
        if (manifest != nullptr)
        {
            MString info = ManifestInfo(&resource);
            // The number is the table position plus one, not a count of lines written: if the
            // second of three records fails to export, the manifest shows 1 and 3.
            std::snprintf(text, sizeof(text), "  %3d.   %s\r", static_cast<int>(i + 1), info.Data());
            if (!manifest->WriteText(text))
                allWritten = false;
        }
        return false;
    });
    return allWritten;
}

void ResourceListing::Print() const
{
    std::printf("\nResource list:\n");
    uint32_t outOfOrder = 0;
    uint32_t previousID = 0;
    // The mark compares a record with the one printed before it. IDs 5, 9, 9, 3 print a blank,
    // '+', '=' and '-', and only the last adds to outOfOrder; a repeated ID is marked but not
    // counted.
    AnyResource([&](MResource& resource, uint32_t i) {
        uint32_t id = resource.GetResourceID();
        char order = ' ';
        if (i > 0)
        {
            if (id > previousID)
                order = '+';
            else if (id == previousID)
                order = '=';
            else
            {
                order = '-';
                outOfOrder++;
            }
        }
        previousID = id;
        TypeText type(resource.GetResourceType());
        MString description = resource.GetResourceDescription();
        std::printf("%4d. Type %c%c%c%c  -  Resource ID %5d %c  -  Length %8d  -  %s\n", static_cast<int>(i),
                    type.text[0], type.text[1], type.text[2], type.text[3], static_cast<int>(id), order,
                    static_cast<int>(resource.GetResourceLength()), description.Data());
        return false;
    });
    std::printf("\n");
    if (outOfOrder != 0)
        std::printf("%d resources out of order.\n\n", static_cast<int>(outOfOrder));
}

void ResourceListing::ValidatePointers() const
{
    for (uint32_t i = 0; i < table.Count(); i++)
    {
        // Logged before the slot is used, so the index is already named when the record is asked
        // for its data.
        LOG_FORMAT("DebugNew: Validating pointer for resource %d.", static_cast<int>(i));
        if (table[i] == nullptr)
        {
            LOG_ASSERT(kUndefined);
            continue;
        }
        (void)table[i]->GetResourceDataPointer();
    }
}
