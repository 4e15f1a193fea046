// Builds resource container files byte by byte, in either byte order, from the
// engine's own layout definitions. Tests use it for valid and deliberately
// broken files; the data builder uses it for the shipped (big-endian) data.
// Free of any test framework.
//
// The builder writes like a machine of the chosen byte order: every numeric
// field and tag in that order, records in table order, CRCs computed by
// MResource's CRC-32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ResourceContainerLayout.h"

class ContainerBuilder
{
public:
    struct Record
    {
        uint32_t type = 0;
        uint32_t id = 0;
        std::string description;
        std::vector<uint8_t> data;
    };

    explicit ContainerBuilder(int byteOrder = ResourceLayout::kBigEndian);

    // Adds a record. Records equal in type and ID stay in the order added.
    ContainerBuilder& Add(uint32_t type, uint32_t id, std::vector<uint8_t> data,
                          std::string description = "Built resource");
    // Writes the table in the order of Add instead of sorting it.
    ContainerBuilder& KeepAddOrder();
    // Stores this type count instead of the number of distinct types.
    ContainerBuilder& SetTypeCount(uint32_t typeCount);

    std::vector<uint8_t> Build() const;
    // Builds and writes the file; false when it cannot be written.
    bool WriteTo(const std::string& path) const;
    static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

    int ByteOrder() const { return byteOrder; }
    size_t RecordCount() const { return records.size(); }

    // Positions in a built file, for patching broken cases.
    static uint64_t TOCEntryPosition(uint32_t index);
    // Reads / writes a 32-bit word at `position` in the builder's byte order.
    uint32_t GetWord(const std::vector<uint8_t>& bytes, uint64_t position) const;
    void PutWord(std::vector<uint8_t>& bytes, uint64_t position, uint32_t value) const;

private:
    int byteOrder;
    bool sortTable = true;
    bool typeCountOverridden = false;
    uint32_t typeCountOverride = 0;
    std::vector<Record> records;
};
