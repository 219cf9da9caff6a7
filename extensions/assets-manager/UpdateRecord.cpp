#include "extensions/assets-manager/UpdateRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <algorithm>
#include <vector>

#include "engine/foundation/Log.h"
#include "extensions/assets-manager/Manifest.h"

namespace mosaic {
namespace extension {

namespace {

// A path's length is written in at most this many digits.
constexpr size_t kMaxLengthDigits = 9;

void line(std::string* out, char tag, const std::string& md5, const std::string& path) {
    out->push_back(tag);
    out->push_back(' ');
    out->append(md5.empty() ? "-" : md5);
    out->push_back(' ');
    out->append(std::to_string(path.size()));
    out->push_back(' ');
    out->append(path);
    out->push_back('\n');
}

// What the record reads at once.
constexpr size_t kReadPieceBytes = 64 * 1024;
// A line's MD5 field and path are no longer than these (a manifest's paths
// are file paths); a longer one is no line the record wrote.
constexpr size_t kMaxMd5Bytes = 64;
constexpr size_t kMaxPathBytes = 4096;

struct ParsedLine {
    char tag = 0;
    std::string md5;
    std::string path;
    size_t end = 0;  // just past its newline
};

// The line at `at` of text: 1 when whole (out filled), 0 when text ends
// before it does, -1 when it is no line the record writes.
int parseLine(const std::string& text, size_t at, ParsedLine* out) {
    if (at >= text.size()) return 0;
    const char tag = text[at];
    if (tag != 'F' && tag != 'E' && tag != 'Z') return -1;
    if (at + 1 >= text.size()) return 0;
    if (text[at + 1] != ' ') return -1;
    const size_t md5End = text.find(' ', at + 2);
    if (md5End == std::string::npos) return text.size() - at - 2 > kMaxMd5Bytes ? -1 : 0;
    if (md5End - at - 2 > kMaxMd5Bytes || md5End == at + 2) return -1;
    size_t digitsEnd = md5End + 1;
    size_t length = 0;
    while (digitsEnd < text.size() && digitsEnd - md5End - 1 < kMaxLengthDigits &&
           text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
        length = length * 10 + static_cast<size_t>(text[digitsEnd++] - '0');
    if (digitsEnd >= text.size()) return 0;
    if (digitsEnd == md5End + 1 || text[digitsEnd] != ' ' || length > kMaxPathBytes) return -1;
    const size_t pathAt = digitsEnd + 1;
    if (pathAt + length >= text.size()) return 0;
    if (text[pathAt + length] != '\n') return -1;
    out->tag = tag;
    out->md5 = text.substr(at + 2, md5End - at - 2);
    out->path = text.substr(pathAt, length);
    out->end = pathAt + length + 1;
    return 1;
}

}  // namespace

UpdateRecord::~UpdateRecord() {
    if (_fd >= 0) ::close(_fd);
}

void UpdateRecord::load(size_t bound) {
    std::lock_guard<std::mutex> hold(_mutex);
    _files.clear();
    _archives.clear();
    _lines = 0;
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    // Never through a link, never blocking on a pipe.
    const int fd = ::open(_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            removeOther("a link");
        else if (errno != ENOENT)
            log("AssetsManagerEx: cannot read the record %s: %s", _path.c_str(),
                std::strerror(errno));
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        removeOther("not a plain file");
        return;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    if (size > bound)
        log("AssetsManagerEx: the record %s holds %zu bytes, past the %zu the manifest's assets "
            "could write; the rest is dropped",
            _path.c_str(), size, bound);
    // Read in pieces, each line taken as it is whole: what is held is a
    // piece and one line, whatever the file's size.
    std::vector<std::string> entries;  // of the archive whose Z line follows
    std::string text;                  // what is read and not yet taken
    size_t offset = 0;                 // of text's first byte in the file
    size_t whole = 0;                  // the end of the last F or Z line
    size_t readBytes = 0;
    size_t refused = 0;                // lines of a path no manifest could list
    bool broken = false;
    std::vector<char> piece(kReadPieceBytes);
    while (!broken) {
        size_t at = 0;
        for (;;) {
            ParsedLine parsed;
            const int step = parseLine(text, at, &parsed);
            if (step < 0) broken = true;
            if (step <= 0) break;
            at = parsed.end;
            ++_lines;
            const std::string& path = parsed.path;
            const bool folder = parsed.tag == 'E' && !path.empty() && path.back() == '/';
            const bool usable =
                Manifest::isSafeRelativePath(folder ? path.substr(0, path.size() - 1) : path);
            if (parsed.tag == 'E') {
                if (usable) entries.push_back(path);
                refused += !usable;
                continue;
            }
            if (!usable) {
                ++refused;
            } else if (parsed.tag == 'F') {
                _files[path] = parsed.md5;
            } else {
                _archives[path] = Archive{parsed.md5, std::move(entries)};
            }
            entries.clear();
            whole = offset + at;
        }
        text.erase(0, at);
        offset += at;
        if (broken || readBytes >= std::min(size, bound)) break;
        const size_t want = std::min(piece.size(), std::min(size, bound) - readBytes);
        const ssize_t n = ::read(fd, piece.data(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        readBytes += static_cast<size_t>(n);
        text.append(piece.data(), static_cast<size_t>(n));
    }
    if (refused > 0)
        log("AssetsManagerEx: the record %s has %zu lines of a path no manifest could list; they "
            "are dropped",
            _path.c_str(), refused);
    if (whole < size) {
        // A torn or stray tail, or what is past the bound: the next line
        // must follow a whole one.
        if (whole < readBytes)
            log("AssetsManagerEx: the record %s ends in %zu bytes of no whole line; they are "
                "dropped",
                _path.c_str(), readBytes - whole);
        const int cut = ::open(_path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (cut < 0 || ::ftruncate(cut, static_cast<off_t>(whole)) != 0)
            log("AssetsManagerEx: cannot cut %s: %s", _path.c_str(), std::strerror(errno));
        if (cut >= 0) ::close(cut);
    }
    ::close(fd);
}

void UpdateRecord::removeOther(const char* why) {
    log("AssetsManagerEx: the record %s is no plain file (%s); it is removed as itself",
        _path.c_str(), why);
    if (::unlink(_path.c_str()) != 0 && errno != ENOENT)
        log("AssetsManagerEx: cannot remove %s: %s", _path.c_str(), std::strerror(errno));
}

bool UpdateRecord::append(const std::string& text) {
    if (_fd < 0)
        _fd = ::open(_path.c_str(),
                     O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    bool ok = _fd >= 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (!ok && !_failed) {
        const int error = errno;
        _failed = true;
        log("AssetsManagerEx: cannot add to the record %s (%s): what arrives is fetched again "
            "after a stop",
            _path.c_str(), std::strerror(error));
        errno = error;  // the caller tells a full disk by it
    }
    return ok;
}

bool UpdateRecord::recordFile(const std::string& path, const std::string& md5) {
    std::string text;
    line(&text, 'F', md5, path);
    std::lock_guard<std::mutex> hold(_mutex);
    _files[path] = md5;
    ++_lines;
    return append(text);
}

bool UpdateRecord::recordArchive(const std::string& path, const std::string& md5,
                                 const std::vector<std::string>& entries) {
    // One append for the archive and its entries: a stop leaves all of it or
    // a torn tail.
    std::string text;
    for (const std::string& entry : entries) line(&text, 'E', "", entry);
    line(&text, 'Z', md5, path);
    std::lock_guard<std::mutex> hold(_mutex);
    _archives[path] = Archive{md5, entries};
    _lines += entries.size() + 1;
    return append(text);
}

std::string UpdateRecord::md5Text(std::string md5) {
    for (char& c : md5) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return md5;
}

const std::string* UpdateRecord::fileMd5(const std::string& path) const {
    auto found = _files.find(path);
    return found == _files.end() ? nullptr : &found->second;
}

const UpdateRecord::Archive* UpdateRecord::archive(const std::string& path) const {
    auto found = _archives.find(path);
    return found == _archives.end() ? nullptr : &found->second;
}

}  // namespace extension
}  // namespace mosaic
