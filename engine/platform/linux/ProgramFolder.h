#pragma once

#include <string>

namespace mosaic {

// The folder of the running executable, as an absolute path ending in "/"
// ("" when /proc cannot say): where the engine finds what it ships beside
// the program (resources, plugin libraries, start-up scripts).
std::string runningProgramFolder();

}  // namespace mosaic
