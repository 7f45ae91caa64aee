// The engine's global timing, reachable as `static Time.timeScale` and `static Time.fixedDeltaTime`
// (and settable with `setstatic`), like the game's own class statics. Time lives in core, which
// knows no field codecs, so it is registered here.
#include <string>

#include "platform/core/Time.h"
#include "platform/scenefile/Fields.h"

namespace tv {
namespace {

// A fixed step this short still ends a frame: at most 0.3333 s / 0.0001 s = 3,334 steps.
constexpr double kShortestFixedStep = 0.0001;

void RegisterTime(const char* name, double* value, double lowest, const char* limit) {
    registry::AddStatic({std::string("Time.") + name, [value] { return Json(*value); },
                         [value, lowest, limit, name](const Json& j) {
                             double v = 0;
                             FieldCodec<double>::Set(v, j, NullRefContext());
                             if (!(v >= lowest)) {
                                 throw FieldError(std::string(name) + " " + limit + ", got " + JsonKind(j));
                             }
                             *value = v;
                         }});
}

[[maybe_unused]] const bool kRegistered = [] {
    RegisterTime("timeScale", &Time::timeScale, 0.0, "must be 0 or more");
    RegisterTime("fixedDeltaTime", &Time::fixedDeltaTime, kShortestFixedStep, "must be at least 0.0001 s");
    return true;
}();

}  // namespace
}  // namespace tv
