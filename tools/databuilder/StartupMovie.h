// The start-up movie "Startup.mov" of the data folder's "Movies": three
// seconds of a ship crossing a starry dusk sky, with a rising two-note chord.
#pragma once

#include <string>

#include "PlatformMovieEncoder.h"

namespace StartupMovie {

constexpr const char* kFolderName = "Movies";
constexpr const char* kFileName = "Startup.mov";

platform::MovieClipPlan Plan();
// Picture `index` as R, G, B bytes, top row first.
void DrawPicture(int32_t index, uint8_t* rgb);
// Interleaved stereo frames from `firstFrame` on.
void MakeSound(uint64_t firstFrame, uint32_t count, int16_t* stereo);

bool Write(const std::string& path, std::string* reason);

} // namespace StartupMovie

// The intro movie of the demo's first level, "Level1.mov" in the same
// folder: two seconds of the coast at first light, a patrol line sweeping in
// from the sea, over a low drone.
namespace FirstLevelMovie {

constexpr const char* kFileName = "Level1.mov";

platform::MovieClipPlan Plan();
void DrawPicture(int32_t index, uint8_t* rgb);
void MakeSound(uint64_t firstFrame, uint32_t count, int16_t* stereo);
bool Write(const std::string& path, std::string* reason);

} // namespace FirstLevelMovie

