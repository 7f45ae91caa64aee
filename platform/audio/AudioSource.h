#pragma once
// A source of sound on an object: its own clip (Play, optionally looping) and any number of
// one-shots mixed over it (PlayOneShot).
//  - Play restarts the own clip from its beginning and leaves one-shots playing.
//  - PlayOneShot adds a voice over whatever plays; it leaves `clip` alone and never loops.
//  - Stop ends every voice, one-shots included.
//  - isPlaying is true while any voice plays, one-shots included.
// Voices last their clip's length divided by the pitch, in unscaled time (AudioSystem), with or
// without a sound device. A source that is disabled or inactive plays nothing: playing it does
// nothing, and disabling it stops it. A null clip plays nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace tv {

class AudioSystem;

class AudioSource : public Component {
    friend struct TypeDescriber<AudioSource>;

public:
    AudioClipRef clip;         ///< what Play plays
    float volume = 1;          ///< 0–1
    float pitch = 1;           ///< playback rate, 0.01–3; voices last length / pitch
    bool loop = false;         ///< the own clip starts over at its end (one-shots never loop)
    bool playOnAwake = true;   ///< plays `clip` whenever the source becomes enabled
    bool mute = false;         ///< voices go on unheard

    void Play();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void Stop();
    bool isPlaying() const { return !voices_.empty(); }
    /// Seconds into the own clip's current pass; 0 when it is not playing.
    double time() const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    /// The clips of the voices playing, own clip first if it plays.
    std::vector<std::string> voiceClips() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        AudioClipRef clip;
        double remaining = 0;   ///< seconds of the clip left in this pass
        float volumeScale = 1;
        bool own = false;       ///< the source's clip, as opposed to a one-shot
        VoiceId rendered = 0;
        VoiceParams sent;
    };

    VoiceParams ParamsFor(const Voice& v) const;
    float rate() const;
    void AddVoice(AudioSystem& system, const AudioClipRef& c, float volumeScale, bool own);
    void EndVoice(AudioSystem& system, std::size_t index);
    /// Advances every voice by `dt` unscaled seconds; false when none is left.
    bool Advance(double dt);

    std::vector<Voice> voices_;
    bool tracked_ = false;     // listed in the audio system's playing sources
    int plays_ = 0;            // voices started since the source was made
    std::string lastPlayed_;   // clip of the last voice started
};

}  // namespace tv
