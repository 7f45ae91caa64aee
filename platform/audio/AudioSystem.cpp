/*
 * Owns the audio backend and advances the playing sources once per frame. Sources enter the list
 * through Track when they start a voice and leave it when Advance reports none left. They report
 * each start and end through VoicesChanged, which mirrors the total in Stats::voices.
 */
#include "platform/audio/AudioSystem.h"

#include <stdexcept>

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Stats.h"
#include "platform/core/Time.h"

namespace tv {

AudioSystem::AudioSystem() {
    Stats::voices = 0;
    if (useDevice) {
        try {
            backend_ = std::make_unique<OpenAlBackend>(deviceName);
        } catch (const std::exception& e) {
            // Once: the device is not tried again while this engine lives.
            Log::Warning(std::string(e.what()) + ": the game runs silent");
        }
    }
    // Covers both an unwanted device and one that failed to open, so backend_ is set either way.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
    // Sources are destroyed before systems, so nothing plays now; keep the figure honest anyway.
    Stats::voices = 0;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Sources hold voice ids given out by the current backend, which would mean nothing to another
    // one.
    if (voices_ != 0) throw std::logic_error("AudioSystem::SetBackend while voices play");
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::Track(AudioSource& source) { active_.push_back(&source); }

void AudioSystem::VoicesChanged(int delta) {
    voices_ = static_cast<std::uint32_t>(static_cast<int>(voices_) + delta);
    Stats::voices = voices_;
}

void AudioSystem::BeginFrame() {
    const double dt = Time::unscaledDeltaTime;
    // Compacts the list in place and in order; kept never passes i, so no entry is overwritten
    // before it is read.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        AudioSource* s = active_[i].get();
        if (!s || !s->Advance(dt)) {
            // Lets the source's next voice list it again.
            if (s) s->tracked_ = false;
            continue;
        }
        active_[kept++] = active_[i];
    }
    active_.resize(kept);
}

}  // namespace tv
