/*
 * Unpacks a ZIP archive beside itself in two stages: the entries are first written to a scratch
 * folder and checked, and only when they all pass are they moved next to the archive. Before
 * anything is written, the sizes stated in the archive's directory are weighed against the
 * caller's budget and the free disk space. The caller gets back a reason on failure or the list of
 * entries on success, and the budget records the bytes used and an error that came from lack of
 * room.
 */
#include "extensions/assets-manager/ArchiveUnpack.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "engine/foundation/ContentBudget.h"
#include "engine/foundation/Log.h"
#include "engine/platform/FileUtils.h"
#include "extensions/assets-manager/Manifest.h"

namespace mosaic {
namespace extension {

namespace {

constexpr size_t kBufferSize = 8192;
// Counts the terminating zero, so the longest name accepted is 511 bytes.
constexpr size_t kMaxFilename = 512;

// lstat() looks at the link itself where stat() would follow it. A path that does not exist is no
// link, so entries not yet on disk pass.
bool isSymlink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// No component below root (root excluded) may be a link: it could lead out.
bool noLinksBelow(const std::string& root, const std::string& relative) {
    // For "a/b/c.txt" this tests "a", "a/b" and "a/b/c.txt" under root; on the last round find()
    // gives npos and substr() takes the whole name. root must end with a slash.
    size_t start = 0;
    for (;;) {
        const size_t slash = relative.find('/', start);
        const std::string prefix = root + relative.substr(0, slash);
        if (isSymlink(prefix)) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// A test's stand-in for a nearly full disk (0: the disk's own word).
NarrowableLimit freeDiskBytes{SIZE_MAX};

// The bytes an unprivileged writer may still put on the file system of path;
// UINT64_MAX when it cannot be asked.
uint64_t freeBytesAt(const std::string& path) {
    const uint64_t narrowed = freeDiskBytes.get();
    struct statvfs disk;
    if (statvfs(path.c_str(), &disk) != 0) return narrowed == SIZE_MAX ? UINT64_MAX : narrowed;
    const uint64_t blocks = static_cast<uint64_t>(disk.f_bavail);
    const uint64_t size = static_cast<uint64_t>(disk.f_frsize);
    // Saturates rather than wraps when blocks times size does not fit; the zero test guards the
    // division.
    const uint64_t free = size != 0 && blocks > UINT64_MAX / size ? UINT64_MAX : blocks * size;
    return narrowed == SIZE_MAX ? free : std::min(free, narrowed);
}

}  // namespace

// No space, quota spent or file too large: errors that more room could cure, kept apart from
// damage in the archive.
bool isRoomError(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

void setFreeDiskBytesForTesting(uint64_t bytes) {
    freeDiskBytes.narrowForTesting(bytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(bytes));
}

// Stated sizes come from the archive and may be huge; a wrapped sum would look small and pass the
// limits. The test subtracts so that it cannot overflow itself: a = UINT64_MAX - 5 and b = 10 give
// UINT64_MAX.
uint64_t addSaturated(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

std::string bytesText(uint64_t bytes) {
    return describeBytes(bytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(bytes));
}

// "a/b.txt" gives "a"; a path with no separator comes back whole.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(0, slash);
}

// scratch must end with a slash, as entry names are appended to it directly, and whatever it holds
// is deleted before and after the unpacking. It has to lie on the archive's file system for the
// final rename to work. budget->used keeps growing over calls that share a budget, and *unpacked
// is set on success only.
bool unpackArchive(const std::string& zip, const std::string& scratch, UnpackBudget* budget,
                   std::string* why, std::vector<std::string>* unpacked) {
    const size_t slash = zip.find_last_of("/\\");
    if (slash == std::string::npos) {
        *why = "the archive path has no folder";
        return false;
    }
    const std::string root = zip.substr(0, slash + 1);
    FileUtils* files = FileUtils::getInstance();
    // The archive library opens the file by its name: the door first says
    // it is a regular file, so a FIFO never holds the open.
    const int fd = FileUtils::openRegularFile(files->getSuitableFOpen(zip), nullptr);
    if (fd >= 0) close(fd);
    unzFile archive = fd < 0 ? nullptr : unzOpen(files->getSuitableFOpen(zip).c_str());
    if (!archive) {
        *why = "not a ZIP archive, or unreadable";
        return false;
    }
    unz_global_info64 global;
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK) {
        unzClose(archive);
        *why = "its directory is unreadable";
        return false;
    }
    // The directory first: nothing is written for an archive that states
    // more than may be written.
    uint64_t stated = 0;
    uint64_t entries = 0;
    auto roomFailed = [&](int error) {
        // Other errors leave the budget's room fields alone. stated is captured by reference, so
        // the size noted is the total summed so far.
        if (!isRoomError(error)) return;
        budget->roomError = error;
        budget->roomNeeded = stated;
    };
    for (int step = unzGoToFirstFile(archive); step == UNZ_OK; step = unzGoToNextFile(archive)) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        // The fixed cost per entry makes empty files and folders count too, so a long list of them
        // still meets the limit.
        stated = addSaturated(
            stated, addSaturated(info.uncompressed_size, ContentCosts::kUnpackedEntryBytes));
        ++entries;
    }
    // The values are unsigned: without the test, a limit of 100 with 120 used would wrap to a huge
    // room.
    const uint64_t room = budget->limit > budget->used ? budget->limit - budget->used : 0;
    const uint64_t free = freeBytesAt(root);
    if (stated > room || stated > free) {
        unzClose(archive);
        const std::string counted = std::to_string(entries) + " entries state " +
                                    bytesText(stated) + " (an entry costing at least " +
                                    bytesText(ContentCosts::kUnpackedEntryBytes) + ")";
        // The budget is judged first, so an archive past both limits is not recorded as a lack of
        // disk room.
        if (stated > room) {
            *why = counted + ", past the " + bytesText(room) + " left of the " +
                   bytesText(budget->limit) + " an update's archives may unpack to";
        } else {
            // The disk is full to it as to a write that failed: the archive,
            // whole and verified, waits for the room.
            roomFailed(ENOSPC);
            *why = counted + ", past the " + bytesText(free) + " free on the disk";
        }
        return false;
    }

    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    auto fail = [&](const std::string& entry, const std::string& text) {
        *why = "entry \"" + entry + "\": " + text;
        return false;
    };
    // The entries written, by their path below the folder; a folder entry
    // ends with "/".
    std::vector<std::string> written;
    std::unordered_set<std::string> seen;  // a name listed twice: the last one wins
    // An archive with no entries is a success with an empty list.
    bool ok = unzGoToFirstFile(archive) == UNZ_OK || global.number_entry == 0;
    if (!ok) *why = "its first entry is unreadable";
    std::vector<char> buffer(kBufferSize);
    for (uint64_t i = 0; i < global.number_entry && ok; ++i) {
        char name[kMaxFilename];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            ok = fail(std::to_string(i), "unreadable entry header");
            break;
        }
        // Checked before the name is used: a longer one does not fit the buffer, and the string
        // built below reads size_filename bytes from it.
        if (info.size_filename >= kMaxFilename) {
            ok = fail(std::to_string(i),
                      "name longer than " + std::to_string(kMaxFilename - 1) + " bytes");
            break;
        }
        const std::string entry(name, info.size_filename);
        const std::string relative =
            entry.empty() || entry.back() != '/' ? entry : entry.substr(0, entry.size() - 1);
        // The upper byte of the version names the system that made the entry; 3 is Unix, whose
        // file mode sits in the upper 16 bits of the external attributes.
        const unsigned host = static_cast<unsigned>(info.version >> 8);
        const unsigned mode = static_cast<unsigned>(info.external_fa >> 16);
        const bool link = host == 3 && S_ISLNK(mode);
        // Links are looked for under root, not scratch, because root is where the entries finally
        // go. An empty name is refused here too, so entry.back() below has a character to read.
        if (relative.empty() || !Manifest::isSafeRelativePath(entry) ||
            entry.find('\\') != std::string::npos || link || !noLinksBelow(root, relative)) {
            log("AssetsManagerEx: refusing archive entry \"%s\" of %s", entry.c_str(), zip.c_str());
            ok = fail(entry,
                      link ? "a link" : "an absolute path, a \"..\" step or a path through a link");
            break;
        }
        const std::string out = scratch + entry;
        // Many tools list no entry for a folder: every entry makes its own.
        const std::string folder =
            entry.back() == '/' ? out.substr(0, out.size() - 1) : folderOf(out);
        if (!files->createDirectory(folder)) {
            ok = fail(entry, "cannot create the folder " + folder);
        } else if (entry.back() == '/') {
            if (seen.insert(entry).second) written.push_back(entry);
            budget->used = addSaturated(budget->used, ContentCosts::kUnpackedEntryBytes);
        } else if (unzOpenCurrentFile(archive) != UNZ_OK) {
            ok = fail(entry, "cannot open the entry (unsupported method or encrypted)");
        } else {
            FILE* file = std::fopen(files->getSuitableFOpen(out).c_str(), "wb");
            if (!file) {
                roomFailed(errno);
                ok = fail(entry, "cannot create " + out + ": " + std::strerror(errno));
            } else {
                // A repeated name overwrites the scratch file but is listed once: a second rename
                // would find its source gone.
                if (seen.insert(entry).second) written.push_back(entry);
                uint64_t bytes = 0;
                int n = 0;
                while ((n = unzReadCurrentFile(archive, buffer.data(),
                                               static_cast<unsigned>(buffer.size()))) > 0) {
                    bytes += static_cast<uint64_t>(n);
                    // The directory's size is what was weighed: more is a lie.
                    if (bytes > info.uncompressed_size) {
                        ok = fail(entry, "holds more than the " +
                                             bytesText(info.uncompressed_size) + " it states");
                        break;
                    }
                    if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), file) !=
                        static_cast<size_t>(n)) {
                        roomFailed(errno);
                        ok = fail(entry, "cannot write " + out + ": " + std::strerror(errno));
                        break;
                    }
                }
                if (n < 0 && ok) ok = fail(entry, "corrupt data (error " + std::to_string(n) + ")");
                // Less than stated goes unchecked by the library's checksum.
                if (ok && bytes != info.uncompressed_size)
                    ok = fail(entry, "holds " + bytesText(bytes) + ", not the " +
                                         bytesText(info.uncompressed_size) + " it states");
                // Buffered bytes may reach the disk only now, so a full disk can first show up in
                // fclose().
                if (std::fclose(file) != 0 && ok) {
                    roomFailed(errno);
                    ok = fail(entry, "cannot write " + out + ": " + std::strerror(errno));
                }
                // Counts what was really read, even for an entry that failed.
                budget->used = addSaturated(budget->used,
                                            addSaturated(bytes, ContentCosts::kUnpackedEntryBytes));
            }
            // The library reports a checksum mismatch on closing a fully read entry. The call
            // stands before the ok test so that a failed entry is closed too, while the first
            // reason is kept.
            if (unzCloseCurrentFile(archive) != UNZ_OK && ok) ok = fail(entry, "checksum mismatch");
        }
        // After the last entry there is no next one, and asking for it would fail.
        if (ok && i + 1 < global.number_entry && unzGoToNextFile(archive) != UNZ_OK)
            ok = fail(entry, "the next entry is unreadable");
    }
    unzClose(archive);
    // Whole: the entries move beside the archive, in archive order.
    for (size_t i = 0; ok && i < written.size(); ++i) {
        const std::string& entry = written[i];
        if (entry.back() == '/') {
            if (!files->createDirectory(root + entry.substr(0, entry.size() - 1)))
                ok = fail(entry, "cannot create the folder " + root + entry);
            continue;
        }
        const std::string target = root + entry;
        if (!files->createDirectory(folderOf(target))) {
            ok = fail(entry, "cannot create the folder " + folderOf(target));
            break;
        }
        // Replaces a file already at the target, so unpacking over older content overwrites it.
        std::filesystem::rename(scratch + entry, target, ec);
        if (ec) ok = fail(entry, "cannot move it to " + target + ": " + ec.message());
    }
    // Runs after success and failure alike; the list is handed over only if every move went
    // through.
    std::filesystem::remove_all(scratch, ec);
    if (ok) *unpacked = std::move(written);
    return ok;
}

}  // namespace extension
}  // namespace mosaic
