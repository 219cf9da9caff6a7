#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace mosaic {
namespace extension {

// What has arrived of an update waiting in its folder: one record appended as
// each asset ends (a file or an archive whose MD5 was checked; an archive
// again, with its entries, once unpacked),
// so a start after any stop of the process goes on with only the rest.
//
// The record is a journal: each line is written with one append and holds its
// own length, so a stop at any moment leaves whole lines and at most one torn
// last line, which is ignored and cut off before the next line is added.
// Recording costs one short append an asset, whatever the manifest's size.
//
//   F <md5> <length> <path>   a file at path (below the waiting files)
//   E - <length> <path>       an entry an archive unpacked (a folder ends
//                             with "/"); belongs to the Z line that
//                             follows its run of E lines
//   Z <md5> <length> <path>   the archive at path, unpacked
//
// A line says what arrived with which MD5, not for which manifest: a later
// manifest that lists the same path with the same MD5 takes it as it is.
// An archive that arrived but was not unpacked yet has an F line.
//
// The file is opened without following a link and only as a plain file (a
// link, a pipe or anything else under its name is removed as itself, with a
// line), read up to a bound, and a line whose path could not be a manifest's
// is dropped with a line.
class UpdateRecord {
public:
    // The record's name in the waiting folder (beside its files, never among
    // them: no asset path can reach it).
    static constexpr const char* kFileName = "arrived.journal";

    struct Archive {
        std::string md5;
        std::vector<std::string> entries;  // a folder entry ends with "/"
    };

    explicit UpdateRecord(std::string path) : _path(std::move(path)) {}
    ~UpdateRecord();
    UpdateRecord(const UpdateRecord&) = delete;
    UpdateRecord& operator=(const UpdateRecord&) = delete;

    // Reads the record from its file, up to bound bytes (more is dropped
    // with a line); what follows its last whole line is ignored and cut
    // off. A missing file is an empty record.
    void load(size_t bound = SIZE_MAX);
    // Appends a line (the file is made on the first one); false when it
    // could not be written (logged once).
    bool recordFile(const std::string& path, const std::string& md5);
    bool recordArchive(const std::string& path, const std::string& md5,
                       const std::vector<std::string>& entries);

    // An MD5 as lines hold and compare it (lower case, as fileMd5 gives it).
    static std::string md5Text(std::string md5);

    // The MD5 the last line about path recorded; null when none did.
    const std::string* fileMd5(const std::string& path) const;
    const Archive* archive(const std::string& path) const;
    size_t lines() const { return _lines; }

private:
    bool append(const std::string& text);
    // Something other than a plain file stands under the record's name.
    void removeOther(const char* why);

    std::string _path;
    int _fd = -1;
    bool _failed = false;
    size_t _lines = 0;
    std::mutex _mutex;  // an archive is recorded from the unpacking thread
    std::unordered_map<std::string, std::string> _files;
    std::unordered_map<std::string, Archive> _archives;
};

}  // namespace extension
}  // namespace mosaic
