#pragma once
// What renders voices. The audio system decides when voices start and end (from clip lengths,
// in unscaled time); a backend only makes them heard. The null backend renders nothing and is
// what headless runs and tests use.
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace tv {

/// A voice as the backend knows it; 0 means "not rendered" (no device, no free channel).
using VoiceId = std::uint32_t;

struct VoiceParams {
    float gain = 1;     ///< 0–1, volume × volume scale, 0 when muted
    float pitch = 1;    ///< playback rate
    bool loop = false;  ///< start over at the end of the clip
    bool operator==(const VoiceParams&) const = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` from its beginning. Returns 0 when the voice cannot be heard; its
    /// lifetime in the audio system is the same either way.
    virtual VoiceId Start(const AudioClipRef& clip, const VoiceParams& params) = 0;
    virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// True when voices reach a sound device.
    virtual bool audible() const = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    VoiceId Start(const AudioClipRef&, const VoiceParams&) override { return 0; }
    void Update(VoiceId, const VoiceParams&) override {}
    void Stop(VoiceId) override {}
    bool audible() const override { return false; }
};

}  // namespace tv
