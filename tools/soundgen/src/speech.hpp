#pragma once
// Voice lines of the trapped people: spoken by espeak-ng when the build found it, else
// a formant babble with the same pitch and timbre so the game still has something to play.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "dsp.hpp"

namespace soundgen {

struct Person {
  std::string_view espeakVoice;  // voice+variant, as for -v
  int espeakPitch;               // 0..99, as for -p
  int espeakSpeed;               // words per minute, as for -s
  double playbackRate;           // > 1 plays the line faster: higher pitch and a shorter
                                 // vocal tract, which espeak's voices cannot do for a child
  double f0;                     // fallback speaking pitch, Hz
  double formantScale;           // fallback vocal-tract size (1 = adult man)
  double breath;                 // fallback breathiness
};

namespace people {
inline constexpr Person kBoss{"en-us+m1", 18, 140, 1.0, 92.0, 0.94, 0.14};     // older, deep
inline constexpr Person kClarie{"en-us+f2", 58, 165, 1.0, 205.0, 1.18, 0.10};  // woman
inline constexpr Person kAj{"en-us+m3", 50, 172, 1.0, 128.0, 1.02, 0.07};      // young man
inline constexpr Person kJasper{"en-us+m3", 72, 145, 1.25, 190.0, 1.25, 0.06};  // boy
}  // namespace people

enum class Mood { Terrified, Relieved, Grateful };

class Speech {
public:
  // An empty path means no speech engine: every line is babbled.
  explicit Speech(std::string espeakPath) : espeak_(std::move(espeakPath)) {}
  Samples say(const Person& who, Mood mood, std::string_view text, std::uint64_t seed);
  bool usedFallback() const { return fellBack_; }

private:
  bool speak(const Person& who, Mood mood, std::string_view text, Samples& out);
  // Runs the engine to write `tmp`; its exit status, or -1 if it could not be started.
  int runEngine(std::vector<std::string> args, const std::string& tmp, bool quiet);
  // Whether this engine pins its noise to a fixed seed on request (-D, newer espeak-ng seeds it
  // from the clock otherwise). Asked once.
  bool pinsNoise();
  void warnOnce(const std::string& why);

  std::string espeak_;
  std::atomic<bool> warned_{false};
  std::atomic<bool> fellBack_{false};
  std::once_flag asked_;
  bool pinsNoise_ = false;
};

// Formant babble shaped after `text`: one vowel per written vowel group, consonant noise,
// pauses at punctuation, a pitch line that suits the mood.
Samples babble(const Person& who, Mood mood, std::string_view text, std::uint64_t seed);

}  // namespace soundgen
