#pragma once
// Every sound the game loads, by the resource path its scenes refer to.
#include <cstdint>
#include <span>
#include <string_view>

#include "dsp.hpp"
#include "speech.hpp"

namespace soundgen {

enum class Kind {
  Effect,  // one-shot, faded at both ends
  Voice,   // spoken or growled line, faded at both ends
  Loop,    // music, loops as is: no fades
};

struct Context {
  Rng& rng;
  Speech& speech;
  std::uint64_t seed;
};

using Recipe = Samples (*)(Context&);

struct Clip {
  std::string_view path;  // relative to the sounds folder, without ".wav"
  Kind kind;
  Recipe make;
};

std::span<const Clip> catalogue();

}  // namespace soundgen
