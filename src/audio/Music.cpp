/*
 * Plays one song at a time from an inventory of files taken when Initialize runs, which has to
 * succeed before a song can start. StartPlayingSong picks a file, OpenSong decodes its first block
 * into the staging buffer, and StartNewSong sets volume and rate and lets FeedSong pass the frames
 * to the mixer. From then on Update has to be called regularly: it refills the stream, runs the
 * fades, notices the end of a song and moves `mode` along. Draw only moves and prints the title
 * lines. The methods share `mode`, `currentSong`, the decoder and the staging offsets, so these
 * have to be changed together.
 */
#include "Music.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Logger.h"
#include "MPath.h"
#include "MString.h"
#include "PlatformMixer.h"
#include "TextRenderer.h"
#include "VideoTimer.h"

// Set to null before any constructor runs, so the constructor of the global below can store its
// address here without it being overwritten later.
Music* Music::music = nullptr;
Music music;

namespace {

// Rows of the table below are padded to this length with empty names, so a category can gain
// sub-folders without changing the loops.
constexpr uint32_t kSubfolderSlots = 8;
// The sub-folders each category searches, in order; empty names are skipped.
constexpr const char* kCategorySubfolders[Music::kCategories][kSubfolderSlots] = {
    {"Interface", "Common", "", "", "", "", "", ""},
    {"Game", "Common", "", "", "", "", "", ""},
    {"Win", "Common", "", "", "", "", "", ""},
};

// Text longer than 255 characters is cut, and the result is always terminated. The loop covers the
// whole array, not just the text, which does no harm because only line breaks are replaced.
void CopyText(char (&to)[256], const std::string& from)
{
    std::snprintf(to, sizeof(to), "%s", from.c_str());
    // Line breaks of a tag are shown as spaces.
    for (char& c : to)
        if (c == '\r' || c == '\n')
            c = ' ';
}

// The folder "<application>/<data>/Music/<subfolder>".
bool SongFolder(MPath& path, const char* dataFolder, const char* subfolder)
{
    // The path is moved step by step, so after a failure it may stand at a folder halfway down.
    // Callers give it up when the result is false.
    if (!path.InitializePathToApplicationDirectory(dataFolder))
    {
        LOG_MESSAGE("Could not initialize path to application directory.");
        return false;
    }
    if (!path.MoveDownOneDirectory("Music"))
    {
        LOG_FORMAT("Could not find the folder \"%s\".", "Music");
        return false;
    }
    if (!path.MoveDownOneDirectory(subfolder))
    {
        LOG_FORMAT("Could not find the music subfolder \"%s\".", subfolder);
        return false;
    }
    return true;
}

} // namespace

Music::Music()
{
    // The instance constructed last is the one reached through the static pointer.
    music = this;
}

// The mixer is not touched here: the process's own may be gone already at
// exit, and the song stream holds copies of the frames, nothing of this object.
Music::~Music()
{
    // The pointer is cleared only if it still names this object, so destroying one instance does
    // not unhook another that has taken its place.
    if (music == this)
        music = nullptr;
}

// Without a clock the time stands at 0. The program's own clock is null until Initialize has
// fetched it.
double Music::Now(const SongsFor& as)
{
    return as.clock != nullptr ? as.clock->clock : 0.0;
}

// Both numbers are checked here, so callers may pass -1 for no song or kNoCategory (99) for no
// category and get null. The entry belongs to the inventory, and its contents change when the
// inventory is taken again.
const MusicSongEntry* Music::Song(int16_t category, int16_t index) const
{
    if (category < 0 || category >= kCategories || index < 0 || index >= numberSongs[category])
        return nullptr;
    return &songs[category][index];
}

// Each early return leaves `initialized` at 0, which makes the starting, fading, pausing and
// updating methods refuse to work. The timer and the text renderer therefore have to exist before
// this is called. No song is started here.
bool Music::Initialize(const char* dataFolderName, platform::Mixer* output)
{
    TRACE_FUNCTION();
    initialized = 0;
    LOG_MESSAGE("Initializing music system.");
    videoTimer = VideoTimer::videoTimer;
    program.clock = videoTimer;
    if (videoTimer == nullptr)
    {
        LOG_MESSAGE("Could not get VideoTimer singleton pointer successfully.");
        TRACE_FAILURE();
        return false;
    }
    textRenderer = TextRenderer::textRenderer;
    if (textRenderer == nullptr)
    {
        LOG_MESSAGE("Could not get TextRenderer singleton pointer successfully.");
        TRACE_FAILURE();
        return false;
    }
    mixer = output != nullptr ? output : &platform::SystemMixer();
    // Kept as a copy because OpenSong builds the folder path anew for each song, long after the
    // caller's string may be gone. A null name becomes an empty one.
    std::snprintf(dataFolder, sizeof(dataFolder), "%s", dataFolderName != nullptr ? dataFolderName : "");
    PreFlightSongs(dataFolder);
    movieVolume = 255;
    currentVolume = 255.0;
    targetVolume = 255.0;
    // The level is 0 until this point, and StartPlayingSong refuses to start anything at level 0.
    volumeLevel = 1.0;
    initialized = 1;
    LOG_MESSAGE("Finished initializing music system.");
    return true;
}

// Takes file names only and opens no file. A file that is not a playable song is found out later,
// when OpenSong fails on it and StartPlayingSong goes on to the next.
void Music::PreFlightSongs(const char* dataFolderName)
{
    LOG_MESSAGE("Getting a full inventory of songs to use.");
    for (int16_t c = 0; c < kCategories; ++c)
    {
        // Counting from 0 again lets a second Initialize replace the old inventory instead of
        // adding to it.
        numberSongs[c] = 0;
        bool capped = false;
        for (uint32_t s = 0; s < kSubfolderSlots; ++s)
        {
            const char* subfolder = kCategorySubfolders[c][s];
            if (subfolder[0] == 0)
            {
                LOG_FORMAT("No subfolder name for subfolder index %d.", static_cast<int>(s));
                continue;
            }
            LOG_FORMAT("Found subfolder name \"%s\".", subfolder);
            MPath path;
            // A sub-folder that is missing costs only its own songs; the category still gets those
            // of its other folders.
            if (!SongFolder(path, dataFolderName, subfolder))
                continue;
            unsigned long count = 0;
            if (!path.CreateDirectoryList(&count))
            {
                LOG_FORMAT("Could not create directory list for the music subfolder \"%s\".", subfolder);
                continue;
            }
            LOG_FORMAT("Found %d files in the subfolder.", static_cast<int>(count));
            for (unsigned long n = 0; n < count; ++n)
            {
                MString* entry = nullptr;
                bool isDirectory = false;
                if (!path.GetDirectoryEntry(n, &entry, &isDirectory) || entry == nullptr)
                {
                    LOG_FORMAT("Could not get information for directory entry %d.", static_cast<int>(n));
                    continue;
                }
                LOG_FORMAT("Got next directory entry file name \"%s\".", entry->Data());
                if (isDirectory)
                    continue;
                // The inventory holds 128 songs per category: the rest are left out, once logged.
                if (numberSongs[c] >= kMaxSongs)
                {
                    if (!capped)
                        LOG_FORMAT("Category %d already holds %d songs; \"%s\" and the files after it are not used.",
                                   static_cast<int>(c), static_cast<int>(kMaxSongs), entry->Data());
                    capped = true;
                    continue;
                }
                // The count is raised as the slot is taken, after the check above has made sure
                // that slot number 127 is the highest ever used.
                MusicSongEntry& song = songs[c][numberSongs[c]++];
                // The sub-folder is stored with the name because one category mixes files of
                // several folders, and OpenSong needs to know which one to look in.
                std::snprintf(song.subfolder, sizeof(song.subfolder), "%s", subfolder);
                std::snprintf(song.fileName, sizeof(song.fileName), "%s", entry->Data());
                LOG_FORMAT("The file \"%s\" is a movie file.", entry->Data());
            }
        }
    }
    LOG_MESSAGE("Song information:");
    for (int16_t c = 0; c < kCategories; ++c)
    {
        LOG_FORMAT("Information for category %d.", static_cast<int>(c));
        LOG_FORMAT("  Number of songs in category is %d.", static_cast<int>(numberSongs[c]));
        for (int16_t i = 0; i < numberSongs[c]; ++i)
        {
            LOG_FORMAT("  Song %d in catgegory:", static_cast<int>(i));
            LOG_FORMAT("    Sub folder name:  \"%s\"", songs[c][i].subfolder);
            LOG_FORMAT("    Song file name:   \"%s\"", songs[c][i].fileName);
        }
    }
    LOG_MESSAGE("Preflighting songs completed.");
}

// Scales a 32-bit random number to 0 up to count - 1 by taking the upper half of the product. With
// a count of 5 and a seed of 0x80000000 the product is 5 * 2^31, and shifted down by 32 bits it
// gives 2. The remainder leaves such a result as it is. The count has to be at least 1, since 0
// would divide by zero, and a generator has to be present.
int16_t Music::DrawSong(const SongsFor& as, int16_t count)
{
    const uint32_t seed = as.random->Crank();
    return static_cast<int16_t>(((static_cast<uint64_t>(static_cast<uint32_t>(count)) * seed) >> 32) %
                                static_cast<uint32_t>(count));
}

// Stops the stream, closes the decoder and forgets the staged frames, so that nothing of the old
// song is written into the next. `mode` and `currentSong` are left for the caller to set. Calling
// it with no song open is fine for this object's own state.
void Music::DisposeSong()
{
    if (mixer != nullptr)
        mixer->StopSong();
    decoder.Close();
    stagedFrames = 0;
    stagedOffset = 0;
    movieStarted = 0;
}

// Looks the song up in `currentCategory`, so the caller has to set that first. On success the
// decoder is open, the first block waits in the staging buffer and the title data is filled in.
bool Music::OpenSong(int16_t index)
{
    const MusicSongEntry* song = Song(currentCategory, index);
    if (song == nullptr)
        return false;
    MPath path;
    if (!SongFolder(path, dataFolder, song->subfolder))
        return false;
    const std::string file = path.ItemPath(song->fileName);
    std::string reason;
    // The decoder is opened for the rate of the output device; without a mixer the default rate
    // stands in.
    const uint32_t rate = mixer != nullptr ? mixer->DeviceRate() : platform::Mixer::kDefaultRate;
    if (!decoder.Open(file.c_str(), rate, &reason))
    {
        LOG_FORMAT("The song \"%s\" could not be opened (%s); the next one is tried.", song->fileName,
                   reason.c_str());
        return false;
    }
    // A file that opens but gives no sound is no song either.
    stagedOffset = 0;
    // This block is not thrown away after the test: the offset of 0 makes FeedSong write it first,
    // so the song keeps its beginning.
    stagedFrames = decoder.Read(staging, kStagingFrames);
    if (stagedFrames == 0)
    {
        LOG_FORMAT("The song \"%s\" could not be decoded; the next one is tried.", song->fileName);
        decoder.Close();
        return false;
    }
    GetMovieData();
    return true;
}

// Ends what is playing, then tries songs of the category until one opens. If none does, or the
// category is empty, the mode ends up off.
void Music::StartPlayingSong(const SongsFor& as, int16_t category)
{
    TRACE_FUNCTION();
    // This test comes before the others, so at volume zero the mode goes off even when the object
    // could not have started a song. SetVolumeLevel has to raise the level before it calls here.
    if (volumeLevel == 0.0)
    {
        currentSong = -1;
        mode = modeOff;
        LOG_MESSAGE("The volume setting is zero, so a song cannot be started.");
        return;
    }
    if (initialized == 0 || available == 0 || active == 0)
    {
        LOG_MESSAGE("Object is not initialized or music is unavailable.");
        return;
    }
    if (category < 0 || category >= kCategories)
    {
        LOG_MESSAGE("New song category is out of range.");
        return;
    }
    LOG_FORMAT("Current mode is %d.", static_cast<int>(mode));
    LOG_FORMAT("Current song category is %d.", static_cast<int>(currentCategory));
    LOG_FORMAT("Desired song category is %d.", static_cast<int>(category));
    // Coming from a playing or fading song keeps the memory of the last two picks. Coming from any
    // other mode clears it in the other branch, so the first pick after a stop may be any song.
    if (mode == modePlaying || mode == modeFadingIn || mode == modeFadingOut)
    {
        LOG_FORMAT("Song is playing, or fading in or out, %d.", static_cast<int>(mode));
        if (decoder.IsOpen())
        {
            // The gain is taken down to zero before the stream is stopped; StartNewSong brings it
            // up again for the next song.
            currentVolume = 0.0;
            SendVolume();
            DisposeSong();
        }
        currentSong = -1;
    }
    else
    {
        LOG_FORMAT("Song mode is doing something else, %d.", static_cast<int>(mode));
        lastSong = -1;
        songBeforeLast = -1;
        DisposeSong();
    }
    // Set before the search because OpenSong reads the category from here.
    currentCategory = category;
    const int16_t n = numberSongs[category];
    LOG_FORMAT("Getting a new song for category %d.", static_cast<int>(category));
    LOG_FORMAT("There are %d songs available in this category.", static_cast<int>(n));
    if (n <= 0)
    {
        currentSong = -1;
        mode = modeOff;
        return;
    }
    int16_t index = DrawSong(as, n);
    LOG_FORMAT("Chose song with index %d.", static_cast<int>(index));
    // The limit of 100 redraws is shared by all attempts of this call. It guarantees an end even
    // if the generator keeps returning the same number; after that a repeat is accepted.
    int redraws = 0;
    for (int16_t attempt = 0; attempt < n; ++attempt)
    {
        // With one song a repeat cannot be avoided, with two only the last is barred, and from
        // three on the last two are. Barring two out of two would leave nothing to draw.
        const auto repeats = [&](int16_t i) {
            return (n == 2 && i == lastSong) || (n >= 3 && (i == lastSong || i == songBeforeLast));
        };
        while (repeats(index) && redraws < 100)
        {
            index = DrawSong(as, n);
            ++redraws;
            LOG_FORMAT("Chose a different song with index %d.", static_cast<int>(index));
        }
        // A pick is remembered before it is known to open, so a broken file counts as played. Take
        // three songs with 1 played last and 2 before it: only 0 can be drawn. If 0 fails, the
        // memory becomes 0 and 1, the next index 1 is barred, and redrawing leads to 2.
        songBeforeLast = lastSong;
        lastSong = index;
        if (OpenSong(index))
        {
            // StartNewSong refuses to run while `currentSong` is negative, so the index has to be
            // stored before the call.
            currentSong = index;
            mode = modePlaying;
            StartNewSong(as);
            return;
        }
        index = static_cast<int16_t>((index + 1) % n);
    }
    // No attempt produced a playable song. The category is set to one that Song rejects, so
    // nothing can be opened from it by accident.
    currentCategory = kNoCategory;
    currentSong = -1;
    mode = modeOff;
}

// Expects OpenSong to have succeeded and `currentSong` to be set. It gives the song its volume and
// normal rate, starts the title's timing and fills the stream for the first time.
void Music::StartNewSong(const SongsFor& as)
{
    if (initialized == 0 || available == 0)
    {
        LOG_MESSAGE("Could not start song because it was not initialized or available.");
        return;
    }
    if (currentSong < 0 || !decoder.IsOpen())
    {
        LOG_MESSAGE("Could not start song because it is invalid.");
        return;
    }
    // A file carries no volume of its own: it plays at full volume (0x100).
    movieVolume = 256;
    // At a level of 0.5 this gives 256 * 0.5 = 128, half of full volume. The song begins at its
    // target at once, without fading in.
    targetVolume = movieVolume * volumeLevel;
    currentVolume = targetVolume;
    SendVolume();
    if (mixer != nullptr)
    {
        // The stream is emptied before the new song is fed, so that frames still queued from
        // another song are not heard first. The rate is reset because SetPlaybackRate may have
        // changed it for the previous song.
        mixer->StopSong();
        mixer->SetSongRate(platform::Mixer::kUnitSongRate);
    }
    // Has to be cleared before FeedSong, which does nothing while the song is paused.
    paused = false;
    FinishStartingMovie(as);
    FeedSong();
}

// Times the title from now: it stands for eight seconds, then Update and Draw let it slide and
// fade for eight more. `hasTitle` has to be known already, which GetMovieData sees to while the
// song is opened.
void Music::FinishStartingMovie(const SongsFor& as)
{
    movieStarted = 1;
    titleFade = 0.0;
    titleStartTime = Now(as);
    slideStartTime = titleStartTime + 8.0;
    titleShowing = hasTitle;
}

// Copies the title, artist and album out of the decoder's tags. Flags and texts are cleared first,
// so a song without tags does not show those of the song before. One tag that is not empty is
// enough for a title to be shown.
void Music::GetMovieData()
{
    hasTitle = hasName = hasArtist = hasAlbum = 0;
    name[0] = artist[0] = album[0] = 0;
    const platform::SongTags& tags = decoder.Tags();
    const struct
    {
        // The members are references, so the loop below writes straight into the flags and text
        // arrays of this object. The key serves only the log.
        const std::string& text;
        char (&to)[256];
        int32_t& present;
        const char* key;
    } fields[] = {{tags.title, name, hasName, "nam"}, {tags.artist, artist, hasArtist, "ART"},
                  {tags.album, album, hasAlbum, "alb"}};
    for (const auto& field : fields)
        if (!field.text.empty())
        {
            CopyText(field.to, field.text);
            field.present = 1;
            hasTitle = 1;
            LOG_FORMAT("Got user data text for type %s: \"%s\".", field.key, field.to);
        }
    // The lines start just inside the game area's top right corner and slide out to the right.
    nameX = gameAreaWidth - 10.0;
    artistX = gameAreaWidth - 13.0;
    albumX = gameAreaWidth - 16.0;
    // In units per second. Over the eight seconds before the slide the lines drift by 8, 12 and 16
    // units, which brings them from 10, 13 and 16 units inside the edge to 2, 1 and 0, nearly in
    // line when the slide starts.
    nameSpeed = 1.0;
    artistSpeed = 1.5;
    albumSpeed = 2.0;
}

// Packs the same volume into both 16-bit halves of the gain: 256 becomes 0x01000100. The fraction
// is cut off, and the limit of 65535 keeps the lower half from spilling into the upper one.
void Music::SendVolume()
{
    if (mixer == nullptr)
        return;
    const double value = std::trunc(std::clamp(currentVolume, 0.0, 65535.0));
    const auto side = static_cast<uint32_t>(value);
    mixer->SetSongGain((side << 16) | side);
}

// Writes staged frames until the stream takes no more or the decoder has none left. It has to be
// called often enough that the stream does not run dry between two calls.
void Music::FeedSong()
{
    if (mixer == nullptr || !decoder.IsOpen() || paused)
        return;
    while (true)
    {
        if (stagedOffset >= stagedFrames)
        {
            stagedOffset = 0;
            // Read only when the block before has been written completely, so no frame is
            // overwritten while it still waits.
            stagedFrames = decoder.Read(staging, kStagingFrames);
            if (stagedFrames == 0)
                return;
        }
        // A frame is two samples, hence the doubled offset. If 1000 of 4096 frames are taken, the
        // next write begins at sample 2000 and offers 3096 frames.
        const uint32_t taken = mixer->WriteSong(staging + 2u * stagedOffset, stagedFrames - stagedOffset);
        stagedOffset += taken;
        // Taking fewer frames than offered means the stream is full. The rest stays staged for the
        // next call.
        if (stagedOffset < stagedFrames)
            return;
    }
}

// A song is over only when its last frame has left the stream, not when decoding ends, since the
// tail is still being heard then. A decoding error counts as an end too, after what was decoded
// before it has played.
bool Music::SongDone() const
{
    if (!decoder.IsOpen())
        return true;
    if (!(decoder.Ended() || decoder.Failed()) || stagedOffset < stagedFrames)
        return false;
    return mixer == nullptr || mixer->SongFramesQueued() == 0;
}

void Music::Update(const SongsFor& as)
{
    if (initialized == 0 || available == 0 || mode == modeOff || volumeLevel == 0.0)
        return;
    const double now = Now(as);
    // Ends a temporary fade by going back to the level it saved. This comes before the switch
    // because SetVolumeLevel can change the mode.
    if (temporaryFadeActive != 0 && now >= temporaryFadeEnd)
    {
        temporaryFadeActive = 0;
        SetVolumeLevel(as, temporaryFadeLevel);
    }
    switch (mode)
    {
    case modePlaying:
        if (currentSong < 0)
        {
            mode = modeStopped;
            break;
        }
        if (SongDone())
        {
            if (decoder.Failed())
                LOG_MESSAGE("The song could not be decoded any further; the next one plays.");
            if (continueAfterEnd != 0)
            {
                // The next song is of the category that was playing.
                mode = modeFadeThenRestart;
                // A start time of 0 makes the fade look long finished once the clock is past one
                // second. The next Update then goes straight to the following song instead of
                // fading silence.
                fadeStartTime = 0.0;
                cuedCategory = currentCategory;
            }
            else
                mode = modeStopped;
            break;
        }
        FeedSong();
        if (titleShowing != 0)
        {
            if (now > slideStartTime + 8.0)
                titleShowing = 0;
            else if (now >= slideStartTime)
                titleFade = (now - slideStartTime) * 0.125;
            else
                titleFade = 0.0;
        }
        break;
    case modeFadingIn:
        FeedSong();
        if (now < fadeStartTime + kFadeTime)
            currentVolume = std::max((now - fadeStartTime) * targetVolume, 0.0);
        else
        {
            currentVolume = targetVolume;
            mode = modePlaying;
        }
        SendVolume();
        break;
    case modeFadingOut:
    case modeFadeThenRestart:
        if (now < fadeStartTime + kFadeTime)
        {
            FeedSong();
            // The elapsed seconds serve directly as the fraction because kFadeTime is 1.0; another
            // fade time would need a division here and in the fade in. With a target of 256, a
            // quarter of a second gives 0.75 * 256 = 192.
            currentVolume = std::max((1.0 - (now - fadeStartTime)) * targetVolume, 0.0);
            SendVolume();
            break;
        }
        DisposeSong();
        titleShowing = 0;
        if (mode == modeFadingOut)
            mode = modeStopped;
        else
        {
            // The mode is set to playing before the call so that StartPlayingSong takes the branch
            // that keeps the last two picks. Left at modeFadeThenRestart, it would clear them and
            // the same song could come twice in a row.
            mode = modePlaying;
            StartPlayingSong(as, cuedCategory);
        }
        break;
    default:
        break;
    }
}

// With no song open there is nothing to fade, so the new one starts at once. Otherwise only the
// wish is noted here, and Update changes the song when the fade is over.
void Music::FadeOutAndRestart(const SongsFor& as, int16_t category)
{
    TRACE_FUNCTION();
    if (initialized == 0 || available == 0)
    {
        LOG_MESSAGE("Object is not initialized or music is unavailable.");
        return;
    }
    if (category < 0 || category >= kCategories)
    {
        LOG_MESSAGE("New song category is out of range.");
        return;
    }
    if (currentSong < 0 || !decoder.IsOpen())
    {
        StartPlayingSong(as, category);
        LOG_MESSAGE("The current song is invalid.");
        return;
    }
    // Kept apart from `currentCategory`, which still describes the song that is fading out.
    cuedCategory = category;
    mode = modeFadeThenRestart;
    fadeStartTime = Now(as);
    LOG_FORMAT("The current song category is   %d.", static_cast<int>(currentCategory));
    LOG_FORMAT("The cued song category will be %d.", static_cast<int>(cuedCategory));
}

// Works only on a song in normal play, so calling it again during a fade does not begin the fade
// anew. After it the mode is stopped, and no other song follows.
void Music::FadeOutSong(const SongsFor& as)
{
    if (initialized == 0 || available == 0 || active == 0 || mode != modePlaying || !decoder.IsOpen())
        return;
    mode = modeFadingOut;
    fadeStartTime = Now(as);
}

// Keeps the decoder open at its place, so RestartSong can go on with the same song. Songs that are
// fading are not paused. In modeStopped Update neither feeds the stream nor looks for the end, so
// the emptied stream is not taken for a finished song.
void Music::PauseSong()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE("Music system not initialized.");
        return;
    }
    if (available == 0)
    {
        LOG_MESSAGE("Music not available.");
        return;
    }
    if (mode != modePlaying)
    {
        LOG_MESSAGE("Music was not playing.");
        return;
    }
    if (currentSong < 0 || !decoder.IsOpen())
    {
        LOG_MESSAGE("Current song is invalid.");
        return;
    }
    // What the stream held ahead is dropped; the song goes on from where decoding stood.
    paused = true;
    if (mixer != nullptr)
        mixer->StopSong();
    mode = modeStopped;
    LOG_MESSAGE("Song paused.");
}

// Resumes at the full target volume, not where a fade had left it. Called during a fade, it
// cancels the fade and any song cued behind it. A song that has been disposed of cannot be brought
// back this way.
void Music::RestartSong()
{
    TRACE_FUNCTION();
    if (initialized == 0)
    {
        LOG_MESSAGE("Music system not initialized.");
        return;
    }
    if (available == 0)
    {
        LOG_MESSAGE("Music not available.");
        return;
    }
    if (active == 0)
    {
        LOG_MESSAGE("Music not active.");
        return;
    }
    if (currentSong < 0 || !decoder.IsOpen())
    {
        LOG_MESSAGE("Current song is invalid.");
        return;
    }
    mode = modePlaying;
    currentVolume = targetVolume;
    SendVolume();
    if (mixer != nullptr)
        mixer->SetSongRate(platform::Mixer::kUnitSongRate);
    // Cleared before FeedSong, which would otherwise leave the emptied stream empty.
    paused = false;
    FeedSong();
    LOG_MESSAGE("Song restarted.");
}

void Music::SetPlaybackRate(double rate)
{
    if (mixer == nullptr || !decoder.IsOpen())
        return;
    // The rate goes to the mixer as 16.16 fixed point. The song is decoded
    // forwards into the stream, which cannot run backwards: a negative rate
    // holds the song as a rate of 0 does.
    const double fixed = std::isnan(rate) ? 0.0 : std::clamp(std::trunc(rate * 65536.0), 0.0, 2147483647.0);
    mixer->SetSongRate(static_cast<uint32_t>(fixed));
}

// Applies the new level at once, without a fade. Going to zero pauses the song, but coming back
// from zero does not resume it: a new menu song is started, whatever was playing before.
void Music::SetVolumeLevel(const SongsFor& as, double level)
{
    TRACE_FUNCTION();
    if (std::isnan(level))
        level = 0.0;
    if (volumeLevel == 0.0 && level > 0.0)
    {
        // Raised before the call because StartPlayingSong gives up while the level is zero.
        volumeLevel = std::min(level, 1.0);
        StartPlayingSong(as, musicSongInterface);
    }
    volumeLevel = std::clamp(level, 0.0, 1.0);
    targetVolume = movieVolume * volumeLevel;
    // A fade in progress is not cancelled: its next Update works out the volume from the new
    // target.
    currentVolume = targetVolume;
    if (decoder.IsOpen())
        SendVolume();
    if (volumeLevel == 0.0)
        PauseSong();
}

// Moves the title lines by the frame time and prints them, so it should run once a frame; running
// it twice would double their speed. The fade value comes from Update.
void Music::Draw()
{
    if (hasTitle == 0 || titleShowing == 0 || textRenderer == nullptr || videoTimer == nullptr)
        return;
    const double dt = videoTimer->FrameDuration();
    if (Now(program) > slideStartTime)
    {
        // From the start of the slide the lines speed up, each a little more than the one above,
        // so they pull apart on their way out.
        nameSpeed += dt * 4.0;
        artistSpeed += dt * 4.5;
        albumSpeed += dt * 5.0;
    }
    nameX += dt * nameSpeed;
    artistX += dt * artistSpeed;
    albumX += dt * albumSpeed;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The fade shifts the colour as well: from 0 to 1, green falls from 1.0 to 0.5 for the name,
    // 0.3 for the artist and 0.1 for the album.
    const double f = titleFade;
    const struct
    {
        int32_t present;
        const char* text;
        double x;
        double green;
    } lines[] = {{hasName, name, nameX, 1.0 - 0.5 * f},
                 {hasArtist, artist, artistX, 1.0 - 0.7 * f},
                 {hasAlbum, album, albumX, 1.0 - 0.9 * f}};
    double y = gameAreaHeight - 10.0;
    for (const auto& line : lines)
    {
        if (line.present == 0)
            continue;
        textRenderer->DrawTextStringWithShadow(line.text, kMiniOrangeFont, line.x, y, 1.0, kScreenCoordinates,
                                               kJustifyRight, 1.0 - 0.2 * f, line.green, 0.0, f, 1.0);
        // Moves down only after a line was printed, so a missing tag leaves no gap. Without an
        // artist, the album stands 25 units below the top instead of 40.
        y -= 15.0;
    }
}

// Drops the music to a tenth of full volume at once and saves the level that Update puts back when
// the time is over. At volume zero nothing is dimmed. With a movie volume of 256 the target
// becomes 25.6, which is sent as 25.
void Music::StartTemporaryFade(double duration)
{
    temporaryFadeLevel = volumeLevel;
    if (volumeLevel > 0.0)
    {
        temporaryFadeActive = 1;
        temporaryFadeEnd = Now(program) + duration;
        volumeLevel = 0.1;
        targetVolume = movieVolume * volumeLevel;
        currentVolume = targetVolume;
        if (decoder.IsOpen())
            SendVolume();
    }
}

void Music::ResetTemporaryFade(double duration)
{
    // The new duration counts from now and replaces the old end. The saved level is not touched,
    // so this is the call for prolonging a fade that is already running.
    if (temporaryFadeActive != 0)
        temporaryFadeEnd = Now(program) + duration;
}

// Closes the song and turns the mode off, which makes Update return at once. `initialized` stays
// set, so StartPlayingSong can start music again afterwards.
void Music::ShutDown()
{
    if (available == 0)
    {
        LOG_MESSAGE("Music is not available so it cannot be shut down.");
        return;
    }
    LOG_MESSAGE("Stopping the current movie.");
    LOG_MESSAGE("Disposing the current movie.");
    DisposeSong();
    mode = modeOff;
    LOG_MESSAGE("About to exit the movies.");
    LOG_MESSAGE("Exited the movies successfully.");
}

bool Music::IsMovieFile(const char* folder, const char* fileName)
{
    if (folder == nullptr || fileName == nullptr)
    {
        LOG_MESSAGE("The path pointer is NULL.");
        return false;
    }
    const std::string path = std::string(folder) + "/" + fileName;
    // A decoder of its own leaves the song being played undisturbed. Opening is the whole test
    // here; unlike OpenSong, it does not ask for a first block of sound.
    platform::SongDecoder probe;
    std::string reason;
    if (probe.Open(path.c_str(), platform::Mixer::kDefaultRate, &reason))
    {
        LOG_FORMAT("The file \"%s\" is a real movie file.", fileName);
        return true;
    }
    LOG_FORMAT("The file \"%s\" is not a real movie file.", fileName);
    return false;
}
