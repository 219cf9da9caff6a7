#include "shell/services/ContentType.h"

namespace mosaic {

namespace {

struct ContentTypeRow {
    const char* suffix;
    const char* type;
};

// Order matters: "jpeg" before "jpg", "xsl" before "xslx", "doc" before "docx".
const ContentTypeRow kContentTypeRows[] = {
    {".avi", "video/avi"},
    {".bmp", "application/x-bmp"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"png", "image/x-png"},
    {"mp3", "audio/mp3"},
    {"mp4", "video/mpeg4"},
    {"rmvb", "application/vnd.rn-realmedia-vbr"},
    {"txt", "text/plain"},
    {"xsl", "application/x-xls"},
    {"xslx", "application/x-xls"},
    {"xwd", "application/x-xwd"},
    {"doc", "application/msword"},
    {"docx", "application/msword"},
    {"ppt", "application/x-ppt"},
    {"pdf", "application/pdf"},
};

bool contentTypeEndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::optional<std::string> contentTypeForFileName(const std::string& fileName) {
    for (const ContentTypeRow& row : kContentTypeRows) {
        if (contentTypeEndsWith(fileName, row.suffix)) return std::string(row.type);
    }
    return std::nullopt;
}

}  // namespace mosaic
