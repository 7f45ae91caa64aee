/*
 * Loads sounds by resource path, keeps the outcome of each load, and converts clip references to
 * and from JSON. Load checks the path, then the cache, and only then has ReadClip find and decode
 * the WAV file. Failures come back as null and are cached like clips, so a missing sound costs one
 * disk lookup until ClearCache. FieldCodec's Set turns that null into a FieldError.
 */
#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

#include "platform/audio/WavDecoder.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/scenefile/Fields.h"

namespace tv {
namespace {

struct ClipCache {
    std::unordered_map<std::string, AudioClipRef> clips;  // by file stem; misses kept as null
    // Counts lookups that found nothing too, and is left alone by ClearCache.
    std::size_t loads = 0;
};

ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

// A resource path stays inside the sound folder: relative, no "..", no empty parts.
bool IsResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    // The <= lets a trailing slash produce an empty last part, which is refused: for "Effects/"
    // the second round starts at 8, the path's size. "Effects/Click" checks 0 to 7 and 8 to 13,
    // then stops at 14.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

AudioClipRef ReadClip(const std::string& path, const std::string& stem) {
    const std::string file = stem + ".wav";
    std::error_code ec;
    // The error_code overload reports a file system error as false instead of throwing, so it
    // counts as a missing sound.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that exists but could not be opened ends up here.
    if (!in.good() && !in.eof()) {
        Log::Error("audio clip \"" + path + "\": cannot read " + file);
        return nullptr;
    }
    try {
        PcmSound pcm = DecodeWav(bytes);
        return std::make_shared<const AudioClip>(path, std::move(pcm.data), pcm.channels, pcm.frequency);
    } catch (const std::exception& e) {
        Log::Error("audio clip \"" + path + "\": " + e.what() + " (" + file + ")");
        return nullptr;
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(data)), channels_(channels), frequency_(frequency) {
    // Checked before the division by channels below.
    if (channels < 1 || channels > 2) throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    if (frequency <= 0) throw std::invalid_argument("AudioClip: frequency must be positive");
    // Whole frames only: five values in stereo make 2 frames, and the data is cut to four values.
    samples_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels));
    data_.resize(static_cast<std::size_t>(samples_) * static_cast<std::size_t>(channels));
    length_ = static_cast<double>(samples_) / frequency;
}

AudioClipRef AudioClip::Load(const std::string& path) {
    // A refused path is neither cached nor counted as a load.
    if (!IsResourcePath(path)) return nullptr;
    ClipCache& cache = Cache();
    // The folder is part of the key, so the same path under another generated folder is a separate
    // entry.
    std::string stem = Resources::GeneratedDir() + "/sounds/" + path;
    if (auto it = cache.clips.find(stem); it != cache.clips.end()) return it->second;
    ++cache.loads;
    AudioClipRef clip = ReadClip(path, stem);
    cache.clips.emplace(std::move(stem), clip);
    return clip;
}

AudioClipRef AudioClip::Create(std::string name, std::vector<std::int16_t> data, int channels, int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(data), channels, frequency);
}

AudioClipRef AudioClip::Silence(std::string name, double seconds, int frequency) {
    // Rounds to the nearest frame: 0.0003 s at 22050 Hz is 6.615 and gives 7 frames. A negative
    // length gives an empty clip.
    const auto frames = static_cast<std::size_t>(std::max(0.0, seconds) * frequency + 0.5);
    return Create(std::move(name), std::vector<std::int16_t>(frames, 0), 1, frequency);
}

std::size_t AudioClip::loadCount() { return Cache().loads; }

void AudioClip::ClearCache() { Cache().clips.clear(); }

Json FieldCodec<AudioClipRef, void>::Get(const AudioClipRef& clip, const RefContext&) {
    if (!clip) return nullptr;
    return clip->name();
}

void FieldCodec<AudioClipRef, void>::Set(AudioClipRef& clip, const Json& j, const RefContext&) {
    if (j.is_null()) {
        clip = nullptr;
        return;
    }
    if (!j.is_string()) throw FieldError("expected an audio clip's resource path or null, got " + JsonKind(j));
    const std::string path = j.get<std::string>();
    // Loaded into a local first, so a refused path leaves the field's previous clip in place.
    AudioClipRef loaded = AudioClip::Load(path);
    if (!loaded) throw FieldError("no audio clip \"" + path + "\" among the generated sounds");
    clip = std::move(loaded);
}

}  // namespace tv
