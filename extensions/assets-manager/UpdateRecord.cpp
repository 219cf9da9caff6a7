#include "extensions/assets-manager/UpdateRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>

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
            log("AssetsManagerEx: cannot read the record %s: %s", _path.c_str(), std::strerror(errno));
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
    std::string text;
    text.resize(std::min(size, bound));
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    std::vector<std::string> entries;  // of the archive whose Z line follows
    size_t at = 0;
    size_t whole = 0;  // the end of the last F or Z line
    size_t refused = 0;  // whole lines of a path no manifest could list
    while (at < text.size()) {
        const char tag = text[at];
        if ((tag != 'F' && tag != 'E' && tag != 'Z') || at + 1 >= text.size() ||
            text[at + 1] != ' ')
            break;
        const size_t md5End = text.find(' ', at + 2);
        if (md5End == std::string::npos) break;
        const std::string md5 = text.substr(at + 2, md5End - at - 2);
        size_t digitsEnd = md5End + 1;
        size_t length = 0;
        while (digitsEnd < text.size() && digitsEnd - md5End - 1 < kMaxLengthDigits &&
               text[digitsEnd] >= '0' && text[digitsEnd] <= '9')
            length = length * 10 + static_cast<size_t>(text[digitsEnd++] - '0');
        if (digitsEnd == md5End + 1 || digitsEnd >= text.size() || text[digitsEnd] != ' ') break;
        const size_t pathAt = digitsEnd + 1;
        if (length > text.size() - pathAt || pathAt + length >= text.size() ||
            text[pathAt + length] != '\n')
            break;
        const std::string path = text.substr(pathAt, length);
        at = pathAt + length + 1;
        ++_lines;
        const bool folder = tag == 'E' && !path.empty() && path.back() == '/';
        const bool usable = Manifest::isSafeRelativePath(folder ? path.substr(0, path.size() - 1) : path);
        if (tag == 'E') {
            if (usable) entries.push_back(path);
            refused += !usable;
            continue;
        }
        if (!usable) {
            ++refused;
        } else if (tag == 'F') {
            _files[path] = md5;
        } else {
            _archives[path] = Archive{md5, std::move(entries)};
        }
        entries.clear();
        whole = at;
    }
    if (refused > 0)
        log("AssetsManagerEx: the record %s has %zu lines of a path no manifest could list; they "
            "are dropped",
            _path.c_str(), refused);
    if (whole < size) {
        // A torn or stray tail, or what is past the bound: the next line
        // must follow a whole one.
        if (whole < text.size())
            log("AssetsManagerEx: the record %s ends in %zu bytes of no whole line; they are "
                "dropped",
                _path.c_str(), text.size() - whole);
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
        _fd = ::open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    bool ok = _fd >= 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    if (!ok && !_failed) {
        _failed = true;
        log("AssetsManagerEx: cannot add to the record %s (%s): what arrives is fetched again "
            "after a stop",
            _path.c_str(), std::strerror(errno));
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
