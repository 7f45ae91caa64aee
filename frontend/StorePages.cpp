/*
 * Gives three address macros from the build one linkable definition each.
 */
#include "frontend/StorePages.h"

const char* const ThornkeepPageUrl = TARNVALE_THORNKEEP_URL;
const char* const QuillmarshPageUrl = TARNVALE_QUILLMARSH_URL;
const char* const RatePageUrl = TARNVALE_RATE_URL;
