// Localized strings and a few small shared utilities.
//
// MStringLocalizer turns the English key texts the program shows (labels such
// as "Max", "Off", "FUEL") into the texts of the strings table
// "Localizable.strings" in the Resources folder (format: PlatformStrings.h).
// A key the table lacks comes back unchanged, but for the shared dialog
// captions ("dialog.ok" and its kin), which come back in built-in English;
// a table that is missing, not a file, empty, cut short or has refused lines
// is told to the player once (DataFileTrouble.h), and so is one that lacks a
// text the game asks for by the table's own name of it ("screen.name", such
// as "main.quit": a table cut at a line end). A missing key gives
// "<no string given>"; a value that cannot be shown in Mac Roman or does not
// fit the 10240-byte buffer gives the key in angle brackets.
//
// There is one instance, the global `stringLocalizer`, reached through
// MStringLocalizer::stringLocalizer. The table is read once, by Initialize or
// by the first lookup before it; lookups allocate nothing. Every lookup
// overwrites the shared text buffer: a returned pointer is valid until the
// next lookup. Main thread only.
#pragma once

#include "PlatformFolders.h"
#include "PlatformStrings.h"

#include <cstdint>
#include <ctime>
#include <string>

class MStringLocalizer
{
public:
    static constexpr int kTextSize = 10240;
    static MStringLocalizer* stringLocalizer;

    MStringLocalizer();
    ~MStringLocalizer();
    MStringLocalizer(const MStringLocalizer&) = delete;
    MStringLocalizer& operator=(const MStringLocalizer&) = delete;

    // Reads the strings table; always true (a missing table leaves every key as itself, and is told).
    bool Initialize();
    // The localized Mac Roman text of a Mac Roman key; never null.
    const char* GetLocalizedString(const char* key);
    // The localized text of a printf format: used only when it holds the very
    // conversions of the key, in the same order (the table is outside text and
    // must not change what the arguments are read as); otherwise the key.
    const char* GetLocalizedFormat(const char* key);
    // Writes exactly `size` bytes: the text and zeros, or its first size - 1
    // characters and a zero. False for a missing key or destination or a size below 1.
    bool CopyLocalizedString(const char* key, char* destination, long size);

    bool IsInitialized() const { return initialized != 0; }

private:
    void LoadTableOnce();
    // `key` was asked for and the table lacks it: a name of the table's own
    // ("screen.name") lacking tells the player, once, that the table is damaged.
    void NoteLacking(const char* key);

    int32_t initialized = 0;
    char text[kTextSize] = {};
    bool tableLoaded = false;
    // The player was told the table is missing, damaged or lacking.
    bool lackTold = false;
    platform::StringsTable table;
};

extern MStringLocalizer stringLocalizer;

// Writes a zero-terminated text as one length byte and at most 255 characters;
// `destination` holds 256 bytes.
void CToPStr(const char* text, unsigned char* destination);
// Writes a length-prefixed text's characters and a zero; `destination` holds 256 bytes.
void PToCStr(const unsigned char* pascal, char* destination);
// The code's four characters, most significant byte first, and a zero (5 bytes).
void ConvertTypeToText(OSType code, char* destination);
// Bit (code AND 7) of byte (code >> 3) of a 16-byte key map; false for codes
// past the map (128 and above).
bool CheckKeyDown(const unsigned char* keyMap, unsigned short keyCode);
// Local time of day in hours: hour + minute / 60 + second / 3600.
double GetCurrentHourFraction();
double HourFraction(const std::tm& time);
bool HasInternetConfig();
// No process signatures exist here: logs so and leaves `signature` unchanged.
void GetCurrentSignature(OSType* signature);
// Opens an http or https address in the user's browser; 0 for success, else
// the status (PlatformWeb.h).
int OpenURL(const char* address);
