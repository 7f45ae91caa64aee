/*
 * Numbers contexts from a counter that Destroyed leaves alone, so a second context gets 2, not 1
 * again.
 */
#include "platform/render/GpuContext.h"

namespace tv::GpuContext {
namespace {
std::uint32_t gCounter = 0;
std::uint32_t gCurrent = 0;
}  // namespace

std::uint32_t generation() { return gCurrent; }
void Created() { gCurrent = ++gCounter; }
void Destroyed() { gCurrent = 0; }

}  // namespace tv::GpuContext
