/*
 * Plays clips on OpenAL sources and hands out numeric voice ids for them. Start finds or uploads
 * the clip's buffer, takes a source from the pool, applies the parameters and plays it; Update and
 * Stop find that source again by its id. Stop returns the source to the pool, so a voice that has
 * played out still holds its source until Stop is called. An id of 0 means nothing was started.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace tv {

struct OpenAlBackend::Impl {
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint id = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> freeSources;
    // Sources made so far, playing or free; it never falls, since sources are deleted only in the
    // destructor.
    int sourceCount = 0;
    std::unordered_map<VoiceId, ALuint> voices;                 // voice -> its AL source
    std::unordered_map<const AudioClip*, Buffer> buffers;       // by clip address, checked by weak_ptr
    VoiceId nextVoice = 1;

    // The clip's buffer, made on its first play. A buffer whose clip is gone is not attached
    // to any source (voices hold their clip), so it can be deleted and its address reused.
    ALuint BufferFor(const AudioClipRef& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            // A new clip can sit at a dead clip's address, so the pointer alone proves nothing;
            // lock() gives null for the dead one and the comparison fails.
            if (it->second.clip.lock() == clip) return it->second.id;
            alDeleteBuffers(1, &it->second.id);
            buffers.erase(it);
        }
        // Expired entries are swept only here, once at least 257 are held; buffers of living clips
        // stay, so the map can grow past that.
        if (buffers.size() > 256) {
            for (auto b = buffers.begin(); b != buffers.end();) {
                if (b->second.clip.expired()) {
                    alDeleteBuffers(1, &b->second.id);
                    b = buffers.erase(b);
                } else {
                    ++b;
                }
            }
        }
        // OpenAL keeps an error until it is read, so an old one is cleared before the calls
        // checked below.
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return 0;
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(id, format, clip->data().data(),
                     static_cast<ALsizei>(clip->data().size() * sizeof(std::int16_t)), clip->frequency());
        // A failed upload is not stored, so the next Start of this clip tries again.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &id);
            return 0;
        }
        buffers[clip.get()] = Buffer{clip, id};
        return id;
    }

    ALuint TakeSource() {
        if (!freeSources.empty()) {
            ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        if (sourceCount >= kMaxVoices) return 0;
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        ++sourceCount;
        // Unpositioned: at the listener, no distance attenuation.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        return s;
    }

    // Sets all three values every time, so a source reused from the pool keeps none of its last
    // voice's settings.
    static void Apply(ALuint s, const VoiceParams& p) {
        alSourcef(s, AL_GAIN, p.gain);
        alSourcef(s, AL_PITCH, p.pitch);
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }
};

OpenAlBackend::OpenAlBackend(const std::string& deviceName) : impl_(std::make_unique<Impl>()) {
    impl_->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!impl_->device) {
        throw std::runtime_error(deviceName.empty() ? "no sound device" : "no sound device \"" + deviceName + "\"");
    }
    impl_->context = alcCreateContext(impl_->device, nullptr);
    if (!impl_->context || !alcMakeContextCurrent(impl_->context)) {
        // The destructor does not run when a constructor throws, so what was opened is released
        // here.
        if (impl_->context) alcDestroyContext(impl_->context);
        alcCloseDevice(impl_->device);
        throw std::runtime_error("the sound device has no usable context");
    }
}

// Sources go before buffers because OpenAL refuses to delete a buffer still attached to a source.
// The context stays current until the last al call and is destroyed before its device closes.
OpenAlBackend::~OpenAlBackend() {
    for (auto& [voice, source] : impl_->voices) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        impl_->freeSources.push_back(source);
    }
    for (ALuint s : impl_->freeSources) alDeleteSources(1, &s);
    for (auto& [clip, buffer] : impl_->buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
}

VoiceId OpenAlBackend::Start(const AudioClipRef& clip, const VoiceParams& params) {
    if (!clip || clip->samples() == 0) return 0;
    // The buffer comes first: if it fails, no source has left the pool.
    const ALuint buffer = impl_->BufferFor(clip);
    if (!buffer) return 0;
    const ALuint source = impl_->TakeSource();
    if (!source) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Impl::Apply(source, params);
    alSourcePlay(source);
    VoiceId id = impl_->nextVoice++;
    if (impl_->nextVoice == 0) impl_->nextVoice = 1;
    impl_->voices.emplace(id, source);
    return id;
}

void OpenAlBackend::Update(VoiceId voice, const VoiceParams& params) {
    auto it = impl_->voices.find(voice);
    if (it != impl_->voices.end()) Impl::Apply(it->second, params);
}

void OpenAlBackend::Stop(VoiceId voice) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    // A playing source refuses a change of AL_BUFFER, so it is stopped first.
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);  // frees the buffer for deletion
    impl_->freeSources.push_back(it->second);
    impl_->voices.erase(it);
}

std::string OpenAlBackend::deviceName() const {
    const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

bool OpenAlBackend::rendering(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace tv
