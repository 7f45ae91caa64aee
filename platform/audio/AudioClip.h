#pragma once
// Sound data: 16-bit PCM frames, shared by every source that plays them. Clips load by resource
// path from the generated sound folder, once per process; a path that names no sound gives a
// null clip and no message (callers treat a null clip as silence).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tv {

class AudioClip;
class RefContext;
/// How components hold a clip: shared, immutable, null when empty.
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    /// The clip stored under `path` ("Effects/Click", no extension) in
    /// Resources::GeneratedDir()/sounds, read from disk the first time only. Null when no such
    /// sound exists (nothing is logged); an unreadable or corrupt file is logged as an error and
    /// gives null too.
    static AudioClipRef Load(const std::string& path);
    /// A clip made in memory from interleaved frames (1 or 2 channels).
    static AudioClipRef Create(std::string name, std::vector<std::int16_t> data, int channels, int frequency);
    /// Silence of the given length, for tests and placeholders.
    static AudioClipRef Silence(std::string name, double seconds, int frequency = 22050);

    /// How many times Load went to disk (found or not) since the process started.
    static std::size_t loadCount();
    /// Forgets every cached clip so the next Load reads its file again (benchmarks of cold
    /// loads). Clips already handed out stay valid.
    static void ClearCache();

    const std::string& name() const { return name_; }  ///< the resource path it was loaded from
    double length() const { return length_; }          ///< seconds
    int frequency() const { return frequency_; }       ///< sample rate, Hz
    int channels() const { return channels_; }
    int samples() const { return samples_; }           ///< frames (samples per channel)
    const std::vector<std::int16_t>& data() const { return data_; }  ///< interleaved frames

    AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency);

private:
    std::string name_;
    std::vector<std::int16_t> data_;
    int channels_;
    int frequency_;
    int samples_;
    double length_;
};

template <class T, class Enable>
struct FieldCodec;

/// Scene files and the automation name a clip by its resource path; null when empty. A path
/// that names no sound is refused, so a mistyped path is reported where it was written.
template <>
struct FieldCodec<AudioClipRef, void> {
    static nlohmann::json Get(const AudioClipRef& clip, const RefContext&);
    static void Set(AudioClipRef& clip, const nlohmann::json& j, const RefContext&);
};

}  // namespace tv
