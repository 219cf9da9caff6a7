#pragma once

#include <string>

typedef void CURL;

namespace mosaic {
namespace network {

// TLS settings shared by every libcurl transfer of the engine. Peers are
// always verified (certificate chain and host name); an extra certificate
// authority (a PEM file) can be trusted beside the system's, e.g. a studio's
// own authority or one a test makes.
class NetworkTls {
public:
    static void setExtraCaFile(const std::string& pemPath);
    static std::string getExtraCaFile();

    // Applies verification, the authorities and the allowed protocols (http
    // and https only, redirects included). With a non-empty anchorPemPath that
    // certificate is the only anchor trusted; else the system's authorities
    // and extraPemPath (when empty, the extra file set above).
    static void apply(CURL* handle, const std::string& anchorPemPath = std::string(),
                      const std::string& extraPemPath = std::string());
};

}  // namespace network
}  // namespace mosaic
