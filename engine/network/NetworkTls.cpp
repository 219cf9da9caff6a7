/*
 * Configures libcurl handles with one set of TLS and protocol rules. The process-wide extra
 * authority file sits behind a mutex, and apply reads it only when the caller names neither an
 * anchor nor an extra file.
 */
#include "engine/network/NetworkTls.h"

#include <curl/curl.h>

#include <mutex>

namespace mosaic {
namespace network {

namespace {
std::mutex g_tlsMutex;
std::string g_extraCaFile;
constexpr const char* kSystemCaDirectory = "/etc/ssl/certs";
}  // namespace

void NetworkTls::setExtraCaFile(const std::string& pemPath) {
    std::lock_guard<std::mutex> lock(g_tlsMutex);
    g_extraCaFile = pemPath;
}

std::string NetworkTls::getExtraCaFile() {
    std::lock_guard<std::mutex> lock(g_tlsMutex);
    // Returns a copy made under the lock, so a later set cannot change the string a caller is
    // using.
    return g_extraCaFile;
}

void NetworkTls::apply(CURL* handle, const std::string& anchorPemPath, const std::string& extraPemPath) {
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (!anchorPemPath.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, anchorPemPath.c_str());
        // Drops the directory of authorities, which would otherwise be trusted beside the anchor.
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
        return;
    }
    const std::string extra = extraPemPath.empty() ? getExtraCaFile() : extraPemPath;
    // Without an extra file the handle's authority settings stay as they were.
    if (extra.empty()) return;
    // The file holds the extra authority; the system's stay reachable through
    // the hashed directory.
    curl_easy_setopt(handle, CURLOPT_CAINFO, extra.c_str());
    curl_easy_setopt(handle, CURLOPT_CAPATH, kSystemCaDirectory);
}

}  // namespace network
}  // namespace mosaic
