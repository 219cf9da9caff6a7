#pragma once

#include <string>

namespace mosaic {

// The particle-script vocabulary in its fixed order. Translators compare
// property names and word values with these entries exactly.
extern const std::string PUScriptKeywords[1000];
// Entries 0 .. PUScriptKeywordCount - 1 are set; the rest are empty.
constexpr int PUScriptKeywordCount = 423;

}  // namespace mosaic
