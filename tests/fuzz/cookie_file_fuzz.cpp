// seeds: network/fixtures/cookies
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/network/HttpCookie.h"
#include "tests/fuzz/FuzzSupport.h"

// Cookie files and Set-Cookie headers are outside input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input carries no closing NUL, so the string takes its length from size and keeps any NUL
    // bytes inside it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz_support::writeScratch("cookies", data, size);
    mosaic::network::HttpCookie jar;
    jar.setCookieFileName(path);
    jar.readFile();
    jar.cookieHeaderFor("https://www.example.com/a/b");
    mosaic::network::CookieRecord record;
    // The bytes that served as the cookie file now serve as a header; the record joins the jar
    // only if they parse.
    if (mosaic::network::HttpCookie::parseSetCookie(text, "https://www.example.com/a/b", &record)) {
        jar.updateOrAddCookie(record);
    }
    jar.writeFile();
    std::remove(path.c_str());
    return 0;
}
