#pragma once
// Keeps time for every voice. At the start of each frame (before input) the voices of every
// playing source advance by Time::unscaledDeltaTime × pitch; a voice ends when its clip has
// played through, or starts over when it is its source's own looping clip. This runs the same
// with or without a device, so lifetimes are deterministic; the backend only renders them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"

namespace tv {

class AudioSource;

class AudioSystem final : public EngineSystem {
public:
    /// Render through a sound device. The app sets it for windowed runs; headless runs and
    /// tests leave it off and stay silent. Read when the system is made.
    static inline bool useDevice = false;
    /// OpenAL device to open; empty: the system's default.
    static inline std::string deviceName;

    AudioSystem();
    ~AudioSystem() override;

    int order() const override { return -200; }  // before input: voices started by a press age from the next frame
    void BeginFrame() override;

    AudioBackend& backend() { return *backend_; }
    /// Replaces the backend (tests). Only while no voice plays.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    /// Voices playing on every source.
    std::uint32_t voiceCount() const { return voices_; }

private:
    friend class AudioSource;
    void Track(AudioSource& source);
    void VoicesChanged(int delta);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Handle<AudioSource>> active_;  // sources with voices
    std::uint32_t voices_ = 0;
};

}  // namespace tv
