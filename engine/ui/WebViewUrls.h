#pragma once

#include <string>

namespace mosaic {
namespace experimental {
namespace ui {

// The scheme of an absolute URL as written (letter case kept), or "" when
// the text does not start with a valid scheme followed by ":".
std::string webViewUrlScheme(const std::string& url);

// A "file://" URL for an absolute path, percent-encoding what a URL path
// cannot hold as is (spaces, "%", "#", "?", non-ASCII bytes...).
std::string webViewFileUrl(const std::string& path);

// The base URL of loadHTMLString: a base that is empty or does not begin
// with "/" is taken relative to the resource folder (resourceRoot, with or
// without a trailing "/"); then every space becomes "%20" and a trailing "/"
// is added when missing.
std::string fixBaseUrl(const std::string& base, const std::string& resourceRoot);
// The same against the default resource root of FileUtils.
std::string fixBaseUrl(const std::string& base);

// The absolute URL a back end loads for a fixed base URL: one with a scheme
// stands, an absolute path becomes a "file://" URL (its escapes kept).
std::string webViewBaseUri(const std::string& fixedBase);

}  // namespace ui
}  // namespace experimental
}  // namespace mosaic
