/*
 * Synthesises demo sounds and music from formulas and packs them as resources or raw song frames.
 * A voice gives a value for a moment in time; a renderer samples it frame by frame, limits it,
 * fades its ends and hands the 16-bit samples on to be written as a WAVE. The interface sounds are
 * stored as bare audio, while the scenario's effects and music chunks are wrapped in effect
 * records that categories and a music track refer to by ID. Songs skip the WAVE step and fill
 * stereo frames directly from the same melody generator. The noise voices keep state between
 * calls, so a voice has to be sampled once per frame and in order.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstring>
#include <functional>

#include "MAudioResource.h"
#include "MusicTrackManager.h"
#include "SoundCategoryManager.h"
#include "SoundEffectManager.h"
#include "SoundHeader.h"

namespace SoundSynth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A sound's shape: its value in [-1, 1] at time t (seconds) of a sound `length` long.
using Voice = std::function<double(double t, double length)>;

// A fixed noise source, so that every build draws the same noise.
struct Noise
{
    uint32_t state = 0x1234567u;
    double Next()
    {
        // The product and sum wrap at 32 bits, which unsigned arithmetic defines, so the sequence
        // is the same on every platform.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 0 to 16777215; dividing by 8388608 gives 0 to just under
        // 2, so the result lies in [-1, 1).
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

// The format and level a voice is rendered with. The tables below fill it by position (rate, bits,
// channels, length in seconds, loudness), so the field order must not change without them.
struct Shape
{
    uint32_t rate = 22050;
    uint32_t bits = 16;
    uint32_t channels = 1;
    double length = 0.1;
    // A factor on full scale, applied after the voice is limited. Keep it at 1 or below, or the
    // 16-bit conversion in Render can overflow.
    double loudness = 0.6;
};

// A plucked note: a tone with two overtones that dies away.
double Pluck(double frequency, double t)
{
    // A note that has not begun is silent. This also catches a time that rounding in Tune pushes
    // just below zero.
    if (t < 0.0)
        return 0.0;
    const double body = std::sin(kTwoPi * frequency * t) + 0.35 * std::sin(kTwoPi * 2.0 * frequency * t) +
                        0.15 * std::sin(kTwoPi * 3.0 * frequency * t);
    // The level falls to about 5% after one second, and a 5 ms ramp keeps the attack from
    // clicking. The three partials add up to at most 1.5, so the factor 0.6 holds a note within
    // 0.9.
    return body * std::exp(-t * 3.0) * std::min(1.0, t / 0.005) * 0.6;
}

// Equal temperament: twelve steps double the frequency, so 0 gives 440 Hz, 12 gives 880 and -12
// gives 220. Dividing by 12.0 rather than 12 keeps the fraction.
double Note(int semitonesFromA4)
{
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A melody over a bass, one note per `beat` seconds, `melody` and `bass` in
// semitones from A4 (repeated to fill the piece).
std::function<double(double, double)> Tune(std::vector<int> melody, std::vector<int> bass, double beat)
{
    // The lists are captured by copy, so the voice outlives the arguments. Neither list may be
    // empty, since both sizes are used as divisors below.
    return [=](double t, double) {
        const auto step = static_cast<size_t>(t / beat);
        // Time since this note began. Only the current melody note is heard; the one before it is
        // cut off, not mixed in.
        const double within = t - static_cast<double>(step) * beat;
        double value = Pluck(Note(melody[step % melody.size()]), within);
        // A bass note lasts two beats. With a beat of 0.25 and t = 0.6, the melody is at step 2,
        // 0.1 s in, and the bass at step 1, which began at 0.5 and is also 0.1 s in.
        const size_t bassStep = step / 2;
        // Taking off 24 semitones puts the bass two octaves down, so a 0 in the list sounds at 110
        // Hz.
        value += 0.8 * Pluck(Note(bass[bassStep % bass.size()] - 24), t - static_cast<double>(bassStep) * 2.0 * beat);
        // Melody and bass can together reach 1.62, or about 1.13 after this factor, so the callers
        // still clamp the result.
        return value * 0.7;
    };
}

// A WAVE file of the voice, with a short fade at both ends against clicks.
std::vector<uint8_t> Render(const Shape& shape, const Voice& voice)
{
    // A fraction of a frame is dropped: 0.025 s at 22050 Hz is 551.25 and gives 551 frames.
    const uint32_t frames = static_cast<uint32_t>(shape.rate * shape.length);
    std::vector<int16_t> samples(static_cast<size_t>(frames) * shape.channels);
    const double fade = 0.004;
    for (uint32_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / shape.rate;
        // Gain rises from 0 over the first 4 ms and falls again over the last 4 ms. Taking the
        // smallest term also suits very short sounds, where the two ramps meet before reaching 1.
        const double edge = std::min({1.0, t / fade, (shape.length - t) / fade});
        // The voice is called once per frame, outside the channel loop. Calling it per channel
        // would advance a Burst twice as fast and give each side different noise.
        const double value = std::clamp(voice(t, shape.length), -1.0, 1.0) * edge * shape.loudness;
        for (uint32_t c = 0; c < shape.channels; ++c)
        {
            // A stereo sound leans a little to the right.
            const double side = shape.channels == 2 ? (c == 0 ? 0.8 : 1.0) : 1.0;
            // Samples are interleaved, channel by channel within a frame, and stay 16 bits wide
            // here whatever the shape's bit depth, which is only passed on to the writer.
            samples[i * shape.channels + c] = static_cast<int16_t>(std::lrint(value * side * 32767.0));
        }
    }
    return SoundData::WriteWave(shape.rate, shape.bits, shape.channels, samples.data(), frames);
}

bool MakeAudio(const Shape& shape, const Voice& voice, MAudioResource* audio)
{
    const std::vector<uint8_t> wave = Render(shape, voice);
    return audio->InitializeFromAudioData(wave.data(), static_cast<uint32_t>(wave.size()));
}

// A sine that dies away at the given rate per second. A decay of 0 keeps it level, as the engine
// hum uses.
Voice Tone(double frequency, double decay)
{
    return [=](double t, double) { return std::sin(kTwoPi * frequency * t) * std::exp(-t * decay); };
}

// Glides evenly between two frequencies while the level falls to half. Multiplying the momentary
// frequency by t instead of integrating would overshoot: 1600 to 300 Hz would end at an effective
// -1000 Hz.
Voice Sweep(double from, double to)
{
    return [=](double t, double length) {
        // Phase of a linear sweep: the integral of the frequency.
        const double phase = kTwoPi * (from * t + (to - from) * t * t / (2.0 * length));
        return std::sin(phase) * (1.0 - 0.5 * t / length);
    };
}

// Decaying noise, dulled by a running average: the nearer smoothing is to 1, the less each new
// value counts and the lower the rumble. With 0.85, a new value weighs 0.15.
Voice Burst(uint32_t seed, double decay, double smoothing)
{
    // The state sits behind shared pointers because the lambda cannot change its own copies.
    // Copies of one voice therefore share a single noise stream, and rendering it again continues
    // the stream instead of repeating it.
    auto noise = std::make_shared<Noise>();
    noise->state = seed;
    auto last = std::make_shared<double>(0.0);
    return [=](double t, double) {
        *last = *last * smoothing + noise->Next() * (1.0 - smoothing);
        // Averaging shrinks the noise, so smoothed bursts are raised threefold; peaks beyond 1 are
        // left to the clamp in Render.
        return *last * std::exp(-t * decay) * (smoothing > 0.0 ? 3.0 : 1.0);
    };
}

// Plays the notes one after another, not together, each with a fresh attack and decay. The list
// must not be empty, because its size less one is the last index.
Voice Chord(std::vector<double> notes, double step)
{
    return [=](double t, double) {
        // The index stops at the last note, which rings to the end: three notes 0.12 s apart in a
        // 0.45 s sound leave the third 0.21 s.
        const size_t n = std::min(notes.size() - 1, static_cast<size_t>(t / step));
        return std::sin(kTwoPi * notes[n] * t) * std::exp(-(t - n * step) * 8.0);
    };
}

} // namespace

// Appends one audio resource per table row. On failure it returns false at once, and the rows
// already appended stay in the list.
bool InterfaceSounds(std::vector<Resource>& out)
{
    const struct
    {
        uint32_t id;
        const char* name;
        Shape shape;
        Voice voice;
    } sounds[] = {
        {1000, "Click 1", {22050, 16, 1, 0.04, 0.7}, Burst(11, 120.0, 0.0)},
        {1001, "Click 2", {22050, 16, 1, 0.04, 0.7}, Tone(1800.0, 90.0)},
        {1002, "Click 3", {11025, 8, 1, 0.05, 0.7}, Tone(1400.0, 80.0)},
        {1010, "Key typed 1", {22050, 16, 1, 0.025, 0.5}, Tone(2400.0, 150.0)},
        {1011, "Key typed 2", {22050, 16, 1, 0.025, 0.5}, Tone(2100.0, 150.0)},
        {1020, "Roll-over 1", {22050, 16, 1, 0.06, 0.4}, Tone(880.0, 40.0)},
        {1021, "Roll-over 2", {22050, 16, 1, 0.06, 0.4}, Tone(990.0, 40.0)},
        {1030, "Screen transition", {44100, 16, 2, 0.6, 0.5}, Sweep(900.0, 120.0)},
    };
    for (const auto& sound : sounds)
    {
        MAudioResource audio;
        if (!MakeAudio(sound.shape, sound.voice, &audio))
            return false;
        // The bytes are copied out because the audio object ends with this pass of the loop.
        out.push_back({MAudioResource::kResourceType, sound.id, sound.name,
                       std::vector<uint8_t>(audio.GetResourceDataPointer(),
                                            audio.GetResourceDataPointer() + audio.GetDataLength())});
    }
    return true;
}

bool ScenarioSounds(std::vector<Resource>& out)
{
    // The scenario records are all written in this byte order, whatever the host's.
    constexpr int kOrder = ResourceLayout::kBigEndian;
    const struct
    {
        uint32_t id;
        const char* name;
        uint32_t orderMode;
        uint32_t volumeClass;
    } categories[] = {
        {1000, "Laser fire", SoundCategoryPropertiesResource::kRandomOrder, SoundCategoryPropertiesResource::kEffectsVolume},
        {1001, "Explosion", SoundCategoryPropertiesResource::kRandomOrder, SoundCategoryPropertiesResource::kEffectsVolume},
        {1002, "Goody collected", SoundCategoryPropertiesResource::kRandomOrder, SoundCategoryPropertiesResource::kEffectsVolume},
        {1003, "Engine drone", SoundCategoryPropertiesResource::kRandomOrder, SoundCategoryPropertiesResource::kDroneVolume},
        {1004, "Guide Kessa speaks", SoundCategoryPropertiesResource::kSequentialOrder, SoundCategoryPropertiesResource::kVoiceVolume},
        // The player aircraft's warnings and its fall.
        {1005, "Kessa: fuel warning", SoundCategoryPropertiesResource::kRandomOrder, SoundCategoryPropertiesResource::kVoiceVolume},
        {1006, "Kessa: out of fuel", SoundCategoryPropertiesResource::kRandomOrder, SoundCategoryPropertiesResource::kVoiceVolume},
        {1007, "Kessa: shield warning", SoundCategoryPropertiesResource::kRandomOrder, SoundCategoryPropertiesResource::kVoiceVolume},
        {1008, "Kessa: aircraft lost", SoundCategoryPropertiesResource::kRandomOrder, SoundCategoryPropertiesResource::kVoiceVolume},
        {1009, "Aircraft falling", SoundCategoryPropertiesResource::kRandomOrder, SoundCategoryPropertiesResource::kEffectsVolume},
    };
    for (const auto& category : categories)
    {
        SoundCategoryPropertiesResource record;
        // Defaults go in first, so that the fields set afterwards stand and the rest hold defined
        // values.
        SoundCategoryManager::FillDefaultRecord(&record);
        record.orderMode = category.orderMode;
        record.volumeClass = category.volumeClass;
        out.push_back({SoundCategoryPropertiesResource::kType, category.id, category.name,
                       SoundCategoryManager::MakeRecordData(record, kOrder)});
    }
    const struct
    {
        uint32_t id;
        const char* name;
        uint32_t category;
        float volume;
        Shape shape;
        Voice voice;
    } effects[] = {
        {20000, "Laser 1", 1000, 0.8f, {22050, 16, 1, 0.25, 0.6}, Sweep(1600.0, 300.0)},
        {20001, "Laser 2", 1000, 0.8f, {22050, 16, 1, 0.22, 0.6}, Sweep(1900.0, 400.0)},
        {20002, "Explosion 1", 1001, 1.0f, {22050, 16, 1, 0.9, 0.9}, Burst(101, 4.0, 0.85)},
        {20003, "Explosion 2", 1001, 1.0f, {22050, 16, 2, 1.1, 0.9}, Burst(202, 3.0, 0.9)},
        {20004, "Explosion 3", 1001, 1.0f, {11025, 8, 1, 0.8, 0.9}, Burst(303, 5.0, 0.8)},
        {20005, "Goody chime", 1002, 0.9f, {22050, 16, 1, 0.45, 0.5}, Chord({660.0, 880.0, 1320.0}, 0.12)},
        {20006, "Engine hum", 1003, 0.7f, {22050, 16, 1, 1.0, 0.4}, Tone(70.0, 0.0)},
        {20007, "Kessa: welcome", 1004, 1.0f, {22050, 16, 1, 0.5, 0.5}, Chord({440.0, 550.0, 495.0, 660.0}, 0.12)},
        {20008, "Kessa: well done", 1004, 1.0f, {22050, 16, 1, 0.5, 0.5}, Chord({660.0, 550.0, 440.0}, 0.15)},
        // The player aircraft's warnings and its fall.
        {20009, "Kessa: fuel low", 1005, 1.0f, {22050, 16, 1, 0.6, 0.5}, Chord({520.0, 520.0, 390.0}, 0.15)},
        {20010, "Kessa: no fuel", 1006, 1.0f, {22050, 16, 1, 0.7, 0.5}, Chord({520.0, 390.0, 260.0}, 0.2)},
        {20011, "Kessa: shield low", 1007, 1.0f, {22050, 16, 1, 0.6, 0.5}, Chord({700.0, 700.0, 520.0}, 0.15)},
        {20012, "Kessa: aircraft lost", 1008, 1.0f, {22050, 16, 1, 0.8, 0.5}, Chord({440.0, 330.0, 220.0}, 0.25)},
        {20013, "Falling whine", 1009, 0.9f, {22050, 16, 1, 1.0, 0.6}, Sweep(1200.0, 200.0)},
    };
    for (const auto& effect : effects)
    {
        MAudioResource audio;
        if (!MakeAudio(effect.shape, effect.voice, &audio))
            return false;
        SoundEffectPropertiesResource fixed;
        SoundEffectManager::FillDefaultRecord(&fixed);
        // The number must be the ID of a category in the table above; nothing here checks it.
        // Several effects may share one, as the three explosions do.
        fixed.soundCategories[0] = effect.category;
        fixed.volume = effect.volume;
        out.push_back({SoundEffectPropertiesResource::kType, effect.id, effect.name,
                       SoundEffectManager::MakeRecordData(fixed, audio, kOrder)});
    }

    // The music track's chunks: each 2.4 s long with its cue point at 2 s, so
    // that the next chunk starts on the beat while this one's tail rings on.
    constexpr double kChunkLength = 2.4;
    // Two seconds is one pass of eight notes at 0.25 s, or two passes at the boss chunks' 0.125 s.
    // A change of beat or melody length has to keep a whole number of passes here.
    constexpr double kCue = 2.0;
    const struct
    {
        uint32_t id;
        const char* name;
        Voice voice;
    } chunks[] = {
        {20100, "Track: intro", Tune({0, 4, 7, 12, 7, 4, 0, -5}, {0, -5}, 0.25)},
        {20101, "Track: cruise 1", Tune({0, 3, 7, 10, 7, 3, 5, 7}, {0, -4}, 0.25)},
        {20102, "Track: cruise 2", Tune({12, 10, 7, 5, 3, 5, 7, 3}, {-4, -2}, 0.25)},
        {20103, "Track: cruise 3", Tune({7, 5, 3, 0, 3, 5, 3, 2}, {-2, 0}, 0.25)},
        {20104, "Track: boss 1", Tune({0, 1, 0, 1, 6, 5, 1, 0}, {0, 1}, 0.125)},
        {20105, "Track: boss 2", Tune({6, 5, 1, 0, 1, 0, -1, 0}, {1, 0}, 0.125)},
        {20106, "Track: escort", Tune({0, 7, 12, 7, 0, 7, 14, 12}, {0, 5}, 0.25)},
    };
    for (const auto& chunk : chunks)
    {
        MAudioResource audio;
        if (!MakeAudio({22050, 16, 1, kChunkLength, 0.6}, chunk.voice, &audio))
            return false;
        SoundEffectPropertiesResource fixed;
        SoundEffectManager::FillDefaultRecord(&fixed);
        fixed.volume = 0.8f;
        fixed.cueFlag = 1;
        // The cue is counted in frames: 2.0 s at 22050 Hz is 44100. The rate must match the one
        // given to MakeAudio above.
        fixed.cuePoint = static_cast<uint32_t>(kCue * 22050);
        out.push_back({SoundEffectPropertiesResource::kType, chunk.id, chunk.name,
                       SoundEffectManager::MakeRecordData(fixed, audio, kOrder)});
    }
    MusicTrackPropertiesResource track;
    MusicTrackManager::FillDefaultRecord(&track);
    // These IDs must match the chunk table. Slots not set here keep what the default record gave
    // them.
    track.introSoundIDs[0] = 20100;
    track.normalSoundIDs[0] = 20101;
    track.normalSoundIDs[1] = 20102;
    track.normalSoundIDs[2] = 20103;
    track.bossSoundIDs[0] = 20104;
    track.bossSoundIDs[1] = 20105;
    track.escortSoundIDs[0] = 20106;
    track.crossfadeTime = 1.0f;
    track.startDelay = 0.5f;
    out.push_back({MusicTrackPropertiesResource::kType, 1000, "Demo track",
                   MusicTrackManager::MakeRecordData(track, kOrder)});
    return true;
}

std::vector<Song> Songs()
{
    const struct
    {
        const char* subfolder;
        const char* fileName;
        const char* title;
        int root;
        double beat;
        std::vector<int> melody;
    } plans[] = {
        {"Interface", "Hangar Lights.flac", "Hangar Lights", 0, 0.3, {0, 4, 7, 11, 12, 11, 7, 4}},
        {"Game", "Over the Reef.flac", "Over the Reef", -3, 0.2, {0, 3, 7, 3, 10, 7, 3, 0}},
        {"Win", "Homecoming.flac", "Homecoming", 2, 0.35, {0, 4, 7, 12, 16, 12, 7, 4}},
        // Every category also draws from the shared folder.
        {"Common", "Open Skies.flac", "Open Skies", 5, 0.25, {0, 7, 4, 9, 7, 12, 9, 7}},
    };
    std::vector<Song> songs;
    for (const auto& plan : plans)
    {
        Song song;
        song.subfolder = plan.subfolder;
        song.fileName = plan.fileName;
        song.title = plan.title;
        song.artist = "The Saltra Flight Band";
        song.album = "Demo Flights";
        // The melody is copied because the plan is constant, then shifted to the song's key.
        std::vector<int> melody = plan.melody;
        for (int& note : melody)
            note += plan.root;
        // The bass moves from the root to the fourth, the fifth and back. Four bass notes of two
        // beats fill the same eight beats as the melody, so both repeat together.
        const auto tune = Tune(melody, {plan.root, plan.root + 5, plan.root + 7, plan.root}, plan.beat);
        // Four passes of an eight-note melody: a beat of 0.3 s gives 9.6 s. A melody of another
        // length would end partway through.
        const double length = plan.beat * 8.0 * 4.0;
        const auto frames = static_cast<uint32_t>(length * song.rate);
        song.frames.resize(2u * frames);
        for (uint32_t i = 0; i < frames; ++i)
        {
            const double t = static_cast<double>(i) / song.rate;
            // A song fades in over 10 ms and out over its last half second.
            const double edge = std::min({1.0, t / 0.01, (length - t) / 0.5});
            const double value = std::clamp(tune(t, length), -1.0, 1.0) * edge * 0.5;
            // The melody leans left and right by turns.
            const double pan = 0.8 + 0.2 * std::sin(kTwoPi * t / (plan.beat * 8.0));
            // Left and right gains always add up to 1.8, and the swing takes one melody pass. The
            // right gain peaks at 1.2, which the factor 0.5 above keeps well within 16 bits.
            song.frames[2 * i] = static_cast<int16_t>(std::lrint(value * pan * 32767.0));
            song.frames[2 * i + 1] = static_cast<int16_t>(std::lrint(value * (1.8 - pan) * 32767.0));
        }
        songs.push_back(std::move(song));
    }
    return songs;
}

} // namespace SoundSynth
