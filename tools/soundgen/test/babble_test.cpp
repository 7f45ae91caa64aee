/*
 * Tests the babble fallback directly and through Speech: odd text still yields finite, audible
 * sound, length follows the text, and a failing engine leads to the same samples as calling
 * babble.
 */
#include <cmath>

#include "speech.hpp"
#include "test_support.hpp"

using namespace soundgen;

SG_TEST(babble_copes_with_any_line) {
  // Lines with no vowels, no words, or nothing at all still give a short audible sound.
  for (const char* text : {"Help! Somebody help me!", "Is anybody out there?", "Hmm!", "...", "", "a"}) {
    const Samples s = babble(people::kClarie, Mood::Terrified, text, 7);
    bool finite = true;
    for (float x : s) finite = finite && std::isfinite(x);
    EXPECT_MSG(!s.empty() && finite && peak(s) > 0.05f, text);
    // An upper bound of 8 seconds catches timing that runs away.
    EXPECT_MSG(s.size() < static_cast<std::size_t>(8 * kRate), text);
  }
}

SG_TEST(longer_lines_babble_longer) {
  const Samples shortLine = babble(people::kBoss, Mood::Relieved, "Safe.", 1);
  const Samples longLine = babble(people::kBoss, Mood::Relieved, "We made it. We're safe now, all of us together.", 1);
  EXPECT(longLine.size() > 2 * shortLine.size());
}

SG_TEST(missing_speech_engine_falls_back_to_babble) {
  Speech speech("/nonexistent/espeak-ng");
  const Samples s = speech.say(people::kAj, Mood::Grateful, "Thank you!", 3);
  EXPECT(speech.usedFallback());
  // Exact equality holds only while babble's output depends on nothing but its arguments.
  EXPECT(s == babble(people::kAj, Mood::Grateful, "Thank you!", 3));
}
