#include "shell/services/MultipartBody.h"

#include <random>

namespace mosaic {

namespace {

std::string multipartEscapeHeaderValue(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

}  // namespace

MultipartBody::MultipartBody(std::string boundary) : _boundary(std::move(boundary)) {}

void MultipartBody::appendBoundaryLine() {
    _body += "--";
    _body += _boundary;
    _body += "\r\n";
}

void MultipartBody::appendTextField(const std::string& name, const std::string& value) {
    appendBoundaryLine();
    _body += "Content-Disposition: form-data; name=\"" + multipartEscapeHeaderValue(name) + "\"\r\n\r\n";
    _body += value;
    _body += "\r\n";
}

void MultipartBody::appendFilePart(const std::string& fieldName, const std::string& fileName,
                                   const std::optional<std::string>& contentType, const std::string& bytes) {
    appendBoundaryLine();
    _body += "Content-Disposition: form-data; name=\"" + multipartEscapeHeaderValue(fieldName) +
             "\"; filename=\"" + multipartEscapeHeaderValue(fileName) + "\"\r\n";
    _body += "Content-Type: " + contentType.value_or("application/octet-stream") + "\r\n\r\n";
    _body += bytes;
}

void MultipartBody::close() {
    _body += "\r\n--";
    _body += _boundary;
    _body += "--";
}

std::string MultipartBody::contentTypeHeader() const { return "multipart/form-data; boundary=" + _boundary; }

std::string MultipartBody::randomBoundary() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937_64 engine((uint64_t(device()) << 32) ^ device());
    std::uniform_int_distribution<int> pick(0, int(sizeof(kAlphabet)) - 2);
    std::string boundary = "TessaroBoundary";
    for (int i = 0; i < 32; ++i) boundary += kAlphabet[pick(engine)];
    return boundary;
}

std::string MultipartBody::chooseBoundary(std::initializer_list<const std::string*> contents,
                                          const std::function<std::string()>& generator) {
    // A generator that keeps clashing gives way to the random one.
    for (int tries = 0;; ++tries) {
        std::string candidate = tries < 64 ? generator() : randomBoundary();
        if (candidate.empty()) continue;
        bool clash = false;
        for (const std::string* text : contents) {
            if (text && text->find(candidate) != std::string::npos) {
                clash = true;
                break;
            }
        }
        if (!clash) return candidate;
    }
}

}  // namespace mosaic
