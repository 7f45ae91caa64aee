#pragma once
// Which OpenGL context is current. GPU objects remember the generation they were made in and
// are made again when it changes (a new window): the old context took its objects with it.
// Headless runs never make a context, so the generation stays 0 and nothing is uploaded.
#include <cstdint>

namespace tv::GpuContext {

/// 0 while no context exists; a new number for every context made.
std::uint32_t generation();
/// The window made and bound a new context.
void Created();
/// The window is about to destroy its context.
void Destroyed();

}  // namespace tv::GpuContext
