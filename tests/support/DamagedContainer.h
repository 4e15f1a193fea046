// The kinds of damage a player's container file comes to (a cut end, a table
// entry pointing outside the file, a broken header, a record damaged in the
// middle), applied to the bytes of a file built by ContainerBuilder, and the
// checks every kept file shares: its intact records read, the damaged file
// kept beside it, the player told once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ContainerBuilder.h"

namespace damaged_container {

enum class Damage
{
    truncated,       // cut inside the last record
    badEntry,        // the second table entry points past the end of the file
    badMagic,        // the header's first bytes overwritten
    badMiddleRecord, // a data byte of the middle record changed
};

struct Case
{
    const char* name;
    Damage damage;
};

inline constexpr Case kCases[] = {
    {"Truncated", Damage::truncated},
    {"BadEntry", Damage::badEntry},
    {"BadMagic", Damage::badMagic},
    {"BadMiddleRecord", Damage::badMiddleRecord},
};

// `bytes` (built by `builder`, records in table order) with the damage done.
std::vector<uint8_t> Damaged(const ContainerBuilder& builder, std::vector<uint8_t> bytes, Damage damage);

// Which of `count` records (in table order) the damage leaves intact.
std::vector<bool> IntactAfter(Damage damage, size_t count);

// The copies of the damaged file `name` kept in `folder` ("<name>.damaged..."),
// as full paths.
std::vector<std::string> KeptCopies(const std::string& folder, const std::string& name);

// Every notice queued for the player, taken.
std::vector<std::string> TakeNotices();

// Forgets every damaged file and notice when made and when it goes, so that
// a test starts and leaves the registry empty.
struct ForgetDamagedFiles
{
    ForgetDamagedFiles();
    ~ForgetDamagedFiles();
    ForgetDamagedFiles(const ForgetDamagedFiles&) = delete;
    ForgetDamagedFiles& operator=(const ForgetDamagedFiles&) = delete;
};

} // namespace damaged_container
