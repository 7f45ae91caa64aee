/*
 * Starts, times and ends the voices of one source and passes them to the audio backend. Time is
 * counted down here from the clip's length, so a voice the backend declined to render lasts just
 * as long. AddVoice lists the source with the AudioSystem, which then calls Advance every frame
 * until it returns false. Voices are added and removed only through AddVoice and EndVoice, which
 * keep the system's voice count in step.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/scenefile/Fields.h"

namespace tv {
namespace {
constexpr double kEndEpsilon = 1e-9;  // frame-time sums must not keep a voice one frame too long
// Above zero, so a voice's remaining time falls whenever frame time passes.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.0f;
}  // namespace

TV_REGISTER_COMPONENT(AudioSource) {
    using S = AudioSource;
    t.Field("clip", &S::clip);
    t.Field("volume", &S::volume);
    t.Field("pitch", &S::pitch);
    t.Field("loop", &S::loop);
    t.Field("playOnAwake", &S::playOnAwake);
    t.Field("mute", &S::mute);
    t.Computed("isPlaying", [](const S& s) { return s.isPlaying(); });
    t.Computed("time", [](const S& s) { return s.time(); });
    t.Computed("voices", [](const S& s) { return s.voiceClips(); });
    t.State("plays", &S::plays_);
    t.State("lastPlayed", &S::lastPlayed_);
    t.Operation("Play", &S::Play);
    t.Operation("Stop", &S::Stop);
}

// NaN is caught first because clamp would let it through; the remaining time would turn NaN, never
// compare as finished, and the voice would never end.
float AudioSource::rate() const { return std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch); }

VoiceParams AudioSource::ParamsFor(const Voice& v) const {
    VoiceParams p;
    const float vol = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // Only the lower end of the scale is limited: volume 0.5 with scale 1.5 gives a gain of 0.75.
    const float scale = std::isnan(v.volumeScale) ? 0.0f : std::max(v.volumeScale, 0.0f);
    p.gain = mute ? 0.0f : vol * scale;
    p.pitch = rate();
    p.loop = v.own && loop;
    return p;
}

void AudioSource::AddVoice(AudioSystem& system, const AudioClipRef& c, float volumeScale, bool own) {
    Voice v;
    v.clip = c;
    v.remaining = c->length();
    v.volumeScale = volumeScale;
    v.own = own;
    // Remembered so that Advance calls the backend only when the parameters have changed.
    v.sent = ParamsFor(v);
    v.rendered = system.backend().Start(c, v.sent);
    // The own clip is listed first, so time() and voiceClips() find it there.
    voices_.insert(own ? voices_.begin() : voices_.end(), std::move(v));
    ++plays_;
    lastPlayed_ = c->name();
    system.VoicesChanged(+1);
    // Without the flag a source with several voices would be listed more than once and advanced
    // several times per frame. AudioSystem clears it when it drops the source.
    if (!tracked_) {
        tracked_ = true;
        system.Track(*this);
    }
}

void AudioSource::EndVoice(AudioSystem& system, std::size_t index) {
    // An id of 0 was never rendered, so the backend has nothing to stop.
    if (voices_[index].rendered) system.backend().Stop(voices_[index].rendered);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    system.VoicesChanged(-1);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem& system = Engine::Current().GetSystem<AudioSystem>();
    // The own voice can only be at index 0. It is ended before the clip is checked, so Play with a
    // null clip still silences the previous one.
    if (!voices_.empty() && voices_.front().own) EndVoice(system, 0);
    // The length must be positive because Advance takes a remainder by it when looping.
    if (clip && clip->length() > 0) AddVoice(system, clip, 1.0f, true);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot || oneShot->length() <= 0) return;
    AddVoice(Engine::Current().GetSystem<AudioSystem>(), oneShot, volumeScale, false);
}

void AudioSource::Stop() {
    if (voices_.empty()) return;
    AudioSystem* system = Engine::Current().FindSystem<AudioSystem>();
    if (!system) return;
    while (!voices_.empty()) EndVoice(*system, voices_.size() - 1);
}

// Measured in seconds of the clip rather than elapsed time, so at pitch 2 it runs twice as fast.
double AudioSource::time() const {
    if (voices_.empty() || !voices_.front().own) return 0;
    return voices_.front().clip->length() - voices_.front().remaining;
}

std::vector<std::string> AudioSource::voiceClips() const {
    std::vector<std::string> out;
    out.reserve(voices_.size());
    for (const Voice& v : voices_) out.push_back(v.clip->name());
    return out;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Advance(double dt) {
    AudioSystem* system = Engine::Current().FindSystem<AudioSystem>();
    if (!system) return false;
    // At pitch 2 a frame of 0.016 s uses up 0.032 s of each clip.
    const double step = dt * rate();
    for (std::size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        v.remaining -= step;
        if (v.remaining <= kEndEpsilon) {
            const double length = v.clip->length();
            if (!(v.own && loop)) {
                EndVoice(*system, i);
                // The index stays, since erasing moved the next voice into this slot.
                continue;
            }
            // Starts over; a frame longer than the clip skips whole passes.
            v.remaining = length - std::fmod(-v.remaining, length);
            // For a clip of 1.0 s, a remaining time of -2.3 has just become 1.0 - 0.3 = 0.7. When
            // the remainder comes out almost a full length, next to nothing is left, and a whole
            // new pass is set instead.
            if (v.remaining <= kEndEpsilon) v.remaining = length;
        }
        VoiceParams p = ParamsFor(v);
        if (!(p == v.sent) && v.rendered) system->backend().Update(v.rendered, p);
        v.sent = p;
        ++i;
    }
    return !voices_.empty();
}

}  // namespace tv
