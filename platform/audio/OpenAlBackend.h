#pragma once
// Voices rendered through OpenAL Soft: one AL source per voice from a bounded pool, one AL
// buffer per clip, made on its first play. Voices are not positioned (the game is 2D in sound).
// It makes its context current: keep one at a time.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace tv {

class OpenAlBackend final : public AudioBackend {
public:
    static constexpr int kMaxVoices = 64;  ///< voices heard at once; later ones play silent

    /// Opens the named device (empty: the system's default). Throws std::runtime_error when
    /// there is no device to open.
    explicit OpenAlBackend(const std::string& deviceName = {});
    ~OpenAlBackend() override;

    VoiceId Start(const AudioClipRef& clip, const VoiceParams& params) override;
    void Update(VoiceId voice, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    bool audible() const override { return true; }

    /// The device's name as OpenAL reports it.
    std::string deviceName() const;
    /// Whether OpenAL still renders the voice (it may finish a little before the audio system
    /// ends it).
    bool rendering(VoiceId voice) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tv
