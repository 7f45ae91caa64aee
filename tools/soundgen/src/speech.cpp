/*
 * Turns a line of text into samples, through an external engine where possible and through a
 * built-in formant synthesiser otherwise. The engine path writes a temporary WAV, reads it back,
 * resamples it and cleans it up; if a step reports failure, the line goes to babble instead.
 * Babble lays the text out as timed syllables, gives them pitch, renders the voiced sound through
 * callbacks that look up the syllable at a given time, and mixes consonant noise on top. Both
 * paths take their mood from the same table and end with the same tremolo.
 */
#include "speech.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "blocks.hpp"
#include "formant_voice.hpp"
#include "spawn.hpp"
#include "wav_file.hpp"

namespace soundgen {
namespace {

struct MoodShape {
  int pitchShift;    // espeak pitch steps
  int speedShift;    // words per minute
  double pitchMul;   // fallback pitch
  double speedMul;   // fallback tempo
  double tremolo;    // amplitude shake depth: fear makes the voice tremble
};

MoodShape shapeOf(Mood mood) {
  switch (mood) {
    case Mood::Terrified: return {14, 25, 1.3, 1.2, 0.22};
    case Mood::Relieved: return {4, -5, 1.05, 0.95, 0.0};
    case Mood::Grateful: return {8, 0, 1.12, 1.0, 0.0};
  }
  return {0, 0, 1.0, 1.0, 0.0};
}

// The wobble stays within -1 to 1, so the gain moves between 1 - depth and 1 and can only lower
// the level: a depth of 0.22 gives 0.78 to 1.
void tremble(Samples& s, double depth) {
  if (depth <= 0.0) return;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    // Two unrelated rates so the shake does not sound like a machine.
    const double wobble = 0.6 * std::sin(kTwoPi * 7.3 * t) + 0.4 * std::sin(kTwoPi * 11.1 * t + 1.0);
    s[i] = static_cast<float>(s[i] * (1.0 - depth * 0.5 * (1.0 + wobble)));
  }
}

// espeak-ng starts a PulseAudio client even when it only writes a file. Where that client's
// runtime folder is missing (a fresh machine, or /tmp emptied by a reboot) it names a new one
// with rand(), which shifts the engine's breath noise: the first lines spoken on such a machine
// came out unlike every later run. An address that can never be a server keeps the client off
// that folder, and off any sound server the machine runs.
const SpawnOptions kEngineRun{{"PULSE_SERVER=unix:/dev/null/tarnvale-no-sound-server"}, false};

// A fresh, closed temporary file for the engine to write; nothing when none can be made.
std::optional<std::string> tempWav() {
  std::string path = (std::filesystem::temp_directory_path() / "tarnvale-voice-XXXXXX.wav").string();
  // The 4 is the length of ".wav", which mkstemps leaves in place after the six characters it
  // fills in.
  const int fd = mkstemps(path.data(), 4);
  if (fd < 0) return std::nullopt;
  // Only the name is needed from here on. The file itself stays on disk, and the caller has to
  // remove it.
  close(fd);
  return path;
}

}  // namespace

int Speech::runEngine(std::vector<std::string> args, const std::string& tmp, bool quiet) {
  // Options go in front because the text to speak is the last argument.
  args.insert(args.begin(), {"-w", tmp});
  SpawnOptions options = kEngineRun;
  options.quiet = quiet;
  return runProgram(espeak_, args, options);
}

bool Speech::pinsNoise() {
  std::call_once(asked_, [this] {
    // An engine without -D exits with status 0 and writes nothing.
    const auto tmp = tempWav();
    // Leaving here still counts as having asked: the answer stays false for the life of this
    // object.
    if (!tmp) return;
    std::error_code ec;
    // A plain PCM WAV header takes 44 bytes, so only a larger file can hold samples.
    pinsNoise_ = runEngine({"-D", "a"}, *tmp, true) == 0 && std::filesystem::file_size(*tmp, ec) > 44;
    std::filesystem::remove(*tmp, ec);
  });
  return pinsNoise_;
}

void Speech::warnOnce(const std::string& why) {
  // Set on every fallback, while the exchange below lets just the first caller print, even with
  // several threads speaking at once.
  fellBack_ = true;
  if (!warned_.exchange(true))
    std::fprintf(stderr, "tarnvale_soundgen: warning: %s; voice lines are synthesised instead\n", why.c_str());
}

bool Speech::speak(const Person& who, Mood mood, std::string_view text, Samples& out) {
  const auto made = tempWav();
  if (!made) {
    warnOnce("cannot create a temporary file for espeak-ng");
    return false;
  }
  const std::string& tmp = *made;
  const MoodShape m = shapeOf(mood);
  std::vector<std::string> args{"-v", std::string(who.espeakVoice), "-p", std::to_string(who.espeakPitch + m.pitchShift),
                                "-s", std::to_string(who.espeakSpeed + m.speedShift), std::string(text)};
  // Without the flag the line is still spoken, but its noise may differ from run to run.
  if (pinsNoise()) args.insert(args.begin(), "-D");
  const int status = runEngine(std::move(args), tmp, false);
  std::string error;
  const auto wav = status == 0 ? readWav(tmp, false, error) : std::nullopt;
  // Removed before the results are judged, so the failure returns below leave no file behind.
  std::filesystem::remove(tmp);
  if (status != 0) {
    warnOnce(status < 0 ? "cannot run " + espeak_ : espeak_ + " exited with status " + std::to_string(status));
    return false;
  }
  if (!wav || wav->pcm.empty()) {
    warnOnce("espeak-ng wrote an unreadable file (" + (wav ? std::string("no samples") : error) + ")");
    return false;
  }
  // Overstating the source rate speeds the line up. With a playbackRate of 1.25, a 22050 Hz file
  // is treated as 27563 Hz, which makes it a fifth shorter and raises pitch and formants by a
  // quarter.
  out = resample(toFloat(*wav), static_cast<int>(std::lround(wav->rate * who.playbackRate)), kRate);
  removeDc(out);
  trimSilence(out, 0.01f, 0.04);
  tremble(out, m.tremolo);
  return true;
}

// An engine failure affects only the current line; the next call tries the engine again. The seed
// matters only to the babble.
Samples Speech::say(const Person& who, Mood mood, std::string_view text, std::uint64_t seed) {
  Samples out;
  if (espeak_.empty()) {
    warnOnce("espeak-ng was not found");
  } else if (speak(who, mood, text, out)) {
    return out;
  }
  return babble(who, mood, text, seed);
}

namespace {

enum class Onset { None, Hiss, Soft, Plosive, Voiced };

// Times are in seconds from the beginning of the line; the vowel follows straight after the onset.
struct Syllable {
  double start = 0.0;
  double onsetLength = 0.0;
  double vowelLength = 0.0;
  Onset onset = Onset::None;
  Vowel vowel = vowel::kUh;
  double pitch = 1.0;       // relative to the speaker's pitch
  bool wordStart = false;
  std::size_t sentence = 0;
};

Onset onsetOf(char c) {
  switch (c) {
    case 's': case 'z': case 'c': case 'x': case 'j': return Onset::Hiss;
    case 'f': case 'v': case 'h': return Onset::Soft;
    case 'p': case 't': case 'k': case 'b': case 'd': case 'g': case 'q': return Onset::Plosive;
    case 'm': case 'n': case 'l': case 'r': case 'w': return Onset::Voiced;
    default: return Onset::None;
  }
}

Vowel vowelOf(char c) {
  switch (c) {
    case 'a': return vowel::kA;
    case 'e': return vowel::kE;
    case 'i': case 'y': return vowel::kI;
    case 'o': return vowel::kO;
    default: return vowel::kUh;
  }
}

double onsetLength(Onset o) {
  switch (o) {
    case Onset::Hiss: return 0.075;
    case Onset::Soft: return 0.05;
    case Onset::Plosive: return 0.035;
    case Onset::Voiced: return 0.05;
    case Onset::None: return 0.0;
  }
  return 0.0;
}

bool isVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y'; }

// Splits the line into syllables with timing, but no pitch yet.
std::vector<Syllable> lay(std::string_view text, double speed, std::vector<char>& sentenceEnds) {
  std::vector<Syllable> out;
  // A short lead-in of silence before the first syllable.
  double t = 0.05;
  Onset pending = Onset::None;
  bool inVowel = false, wordStart = true;
  std::size_t sentence = 0;
  for (char raw : text) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
    if (isVowelLetter(c)) {
      // A run of vowel letters makes one syllable, coloured by its first letter: "ea" sounds as e.
      if (inVowel) continue;
      inVowel = true;
      Syllable s;
      s.onset = pending;
      s.onsetLength = onsetLength(pending) / speed;
      s.vowelLength = 0.14 / speed;
      s.vowel = vowelOf(c);
      s.start = t;
      s.wordStart = wordStart;
      s.sentence = sentence;
      // At speed 1, "safe" gives a syllable at 0.05 s with a 0.075 s hiss and a 0.14 s vowel, then
      // a second one for the final e at 0.265 s.
      t += s.onsetLength + s.vowelLength;
      out.push_back(s);
      pending = Onset::None;
      wordStart = false;
      continue;
    }
    inVowel = false;
    if (std::isalpha(static_cast<unsigned char>(c))) {
      // In a cluster the last consonant wins: "th" ends up with the Soft onset of h.
      pending = onsetOf(c) == Onset::None ? pending : onsetOf(c);
    } else if (c == ' ') {
      t += 0.035 / speed;
      wordStart = true;
      // Consonants that close a word are dropped here, or they would become the onset of the next
      // word.
      pending = Onset::None;
    } else if (c == ',') {
      t += 0.14 / speed;
    } else if (c == '.' || c == '!' || c == '?') {
      // Entry i holds the mark that ends sentence i, so the list must arrive empty; size and index
      // then rise together, and "..." adds three entries.
      if (sentenceEnds.size() == sentence) {
        sentenceEnds.push_back(c);
        ++sentence;
      }
      t += 0.26 / speed;
      wordStart = true;
    }
  }
  // Text after the last mark ends like a statement. This entry also keeps the lookup in intone
  // within bounds when the line has no mark at all.
  if (sentenceEnds.size() <= sentence) sentenceEnds.push_back('.');
  return out;
}

// Declining line per sentence, stressed word starts, exclamations higher, questions rise.
void intone(std::vector<Syllable>& syllables, const std::vector<char>& sentenceEnds) {
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    Syllable& s = syllables[i];
    std::size_t first = i, last = i;
    while (first > 0 && syllables[first - 1].sentence == s.sentence) --first;
    while (last + 1 < syllables.size() && syllables[last + 1].sentence == s.sentence) ++last;
    // Runs from 0 at the first syllable of the sentence to 1 at the last, so three syllables get
    // base pitches 1.12, 1.0 and 0.88. A lone syllable takes 0, which avoids dividing by zero.
    const double x = last > first ? static_cast<double>(i - first) / static_cast<double>(last - first) : 0.0;
    const char end = sentenceEnds[s.sentence];
    s.pitch = lerp(1.12, 0.88, x) * (s.wordStart ? 1.08 : 1.0) * (end == '!' ? 1.15 : 1.0);
    if (end == '?' && i == last) s.pitch *= 1.3;
  }
}

}  // namespace

Samples babble(const Person& who, Mood mood, std::string_view text, std::uint64_t seed) {
  const MoodShape m = shapeOf(mood);
  std::vector<char> ends;
  std::vector<Syllable> syl = lay(text, m.speedMul, ends);
  // A line without vowels gets one neutral 0.3 s vowel, 0.45 s in all with the silence around it,
  // so `syl` is never empty below.
  if (syl.empty()) syl.push_back({0.05, 0.0, 0.3, Onset::None, vowel::kUh, 1.0, true, 0});
  intone(syl, ends);
  const Syllable& lastSyl = syl.back();
  const double seconds = lastSyl.start + lastSyl.onsetLength + lastSyl.vowelLength + 0.1;

  // Finds the last syllable that has started by `t`. A pause belongs to the syllable before it,
  // and times before the first start give index 0.
  const auto find = [&syl](double t) {
    std::size_t k = 0;
    while (k + 1 < syl.size() && syl[k + 1].start <= t) ++k;
    return k;
  };
  VoiceShape shape;
  shape.seconds = seconds;
  shape.formantScale = who.formantScale;
  shape.breath = who.breath + (mood == Mood::Terrified ? 0.08 : 0.0);
  shape.jitter = 0.015;
  shape.vibratoHz = 6.5;
  shape.vibratoDepth = mood == Mood::Terrified ? 0.035 : 0.006;
  shape.seed = seed;
  // These callbacks refer to locals of this function, so `shape` must not be used after it
  // returns.
  shape.pitch = [&](double t) {
    const std::size_t k = find(t);
    const Syllable& s = syl[k];
    const double next = k + 1 < syl.size() ? syl[k + 1].pitch : s.pitch * 0.9;
    const double x = clamp01((t - s.start) / (s.onsetLength + s.vowelLength));
    // Squaring x holds the syllable near its own pitch and bends late towards the next: halfway
    // through, only a quarter of the change is done.
    return who.f0 * m.pitchMul * lerp(s.pitch, next, x * x);
  };
  shape.vowel = [&](double t) {
    const std::size_t k = find(t);
    const Syllable& s = syl[k];
    const Vowel from = s.onset == Onset::Voiced ? vowel::kU : (k > 0 ? syl[k - 1].vowel : s.vowel);
    // The glide takes the first 35% of the vowel, 49 ms of 0.14 s. During the onset x is clamped
    // to 0, so a Voiced onset holds its starting shape.
    const double x = clamp01((t - s.start - s.onsetLength) / (0.35 * s.vowelLength));
    return mix(from, s.vowel, x);
  };
  shape.amplitude = [&](double t) {
    const std::size_t k = find(t);
    const Syllable& s = syl[k];
    // Voiced onsets hum at reduced level; the others stay silent until the vowel, leaving a gap
    // for the noise mixed in below.
    const double voicedFrom = s.start + (s.onset == Onset::Voiced ? 0.0 : s.onsetLength);
    const double end = s.start + s.onsetLength + s.vowelLength;
    if (t < voicedFrom || t > end) return 0.0;
    const double ramp = 0.02;
    const double env = std::min({1.0, (t - voicedFrom) / ramp, (end - t) / ramp});
    return (t < s.start + s.onsetLength ? 0.35 : 1.0) * env;
  };
  Samples out = renderVoice(shape);
  // Done before the noise goes in, so the consonant gains below relate to a known voice level.
  normalise(out, -6.0);

  Rng rng(seed ^ 0xC0750A47ull);
  for (const Syllable& s : syl) {
    switch (s.onset) {
      case Onset::Hiss: mixAt(out, noiseBurst(rng, s.onsetLength, 3500, 9000, 0.015, 0.03), s.start, 0.25); break;
      case Onset::Soft: mixAt(out, noiseBurst(rng, s.onsetLength, 900, 4000, 0.01, 0.02), s.start, 0.18); break;
      case Onset::Plosive:
        // Begins 12 ms before the vowel, so the 30 ms burst runs 18 ms into it.
        mixAt(out, noiseBurst(rng, 0.03, 500, 5000, 0.0005, 0.006), s.start + s.onsetLength - 0.012, 0.35);
        break;
      default: break;
    }
  }
  tremble(out, m.tremolo);
  return out;
}

}  // namespace soundgen
