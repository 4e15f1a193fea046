// The strings file from outside: arbitrary bytes as "Localizable.strings",
// parsed as text and read back from a file, then looked up by every key it gave.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "PlatformStrings.h"
#include "TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::StringsTable table;
    platform::ParseStringsTable(text, table);
    for (const auto& [key, value] : table)
        if (key.empty() || table.find(std::string_view(key)) == table.end())
            __builtin_trap();

    static TempFolder folder;
    const std::string path = folder.Join(platform::kStringsTableName);
    folder.WriteFile(platform::kStringsTableName, std::string(text));
    platform::StringsTable loaded;
    if (platform::LoadStringsTable(path, loaded) && loaded.size() != table.size())
        __builtin_trap();
    return 0;
}
