#pragma once
// Store pages the front end opens with the system. The addresses are build settings
// (TARNVALE_THORNKEEP_URL, TARNVALE_QUILLMARSH_URL, TARNVALE_RATE_URL in CMakeLists.txt), never
// derived at run time.

/// The store page of the game Thornkeep (start menu).
extern const char* const ThornkeepPageUrl;
/// The store page of the game Quillmarsh (start menu and loading screen).
extern const char* const QuillmarshPageUrl;
/// This game's own store page, where it is rated (next-level scene).
extern const char* const RatePageUrl;
