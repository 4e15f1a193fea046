// The sounds of the demo data, synthesised: the interface sounds of
// "Sounds.orvx" ('SDFX' resources, one run of IDs per interface category)
// and the demo scenario's sound categories ('SCAT') and sound effects
// ('SEFF'), each written through the engine's own record makers in the data
// set's (big-endian) byte order. Everything is computed, so every build gives
// the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundSynth {

struct Resource
{
    uint32_t type;
    uint32_t id;
    std::string description;
    std::vector<uint8_t> bytes;
};

// The interface sounds: category 0 (item clicked) 1000-1002, 1 (key typed)
// 1010-1011, 2 (roll-over) 1020-1021, 3 (screen transition) 1030.
bool InterfaceSounds(std::vector<Resource>& out);

// The demo scenario's categories (from 1000) and sound effects (from 20000),
// with the chunks of its music track (sound effects from 20100) and the
// track itself ('MUTR' 1000).
bool ScenarioSounds(std::vector<Resource>& out);

// A song of the "Music" folder: interleaved stereo 16-bit frames at `rate`.
struct Song
{
    std::string subfolder;
    std::string fileName;
    std::string title;
    std::string artist;
    std::string album;
    uint32_t rate = 22050;
    std::vector<int16_t> frames;
};

// One short song each for the menus, the game and the win screen, and one in
// the "Common" folder that every category also plays.
std::vector<Song> Songs();

} // namespace SoundSynth
