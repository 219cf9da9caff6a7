#pragma once

#include <optional>
#include <string>

namespace mosaic {

// The content type an upload declares for a file name, by suffix: tested in a
// fixed order, case-sensitive, first match wins; suffixes without a point
// match any name ending in those letters ("a.xslx" is "application/x-xls").
// None for a name that matches no suffix.
std::optional<std::string> contentTypeForFileName(const std::string& fileName);

}  // namespace mosaic
