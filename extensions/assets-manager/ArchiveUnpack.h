#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mosaic {
namespace extension {

// What the archives of one update may still write: the limit, less what
// the archives before unpacked.
struct UnpackBudget {
    uint64_t limit = 0;
    uint64_t used = 0;
    // A write failed for want of room (its errno; 0 none): nothing more can
    // be written, and the archive it was in states roomNeeded bytes.
    int roomError = 0;
    uint64_t roomNeeded = 0;
};

// A write that failed for want of room (a quota, a file-size limit and a
// short write are the disk being full to the writer).
bool isRoomError(int error);

// Lets a test make the disk look as if only `bytes` were free to the
// archives (0 restores the disk's own word).
void setFreeDiskBytesForTesting(uint64_t bytes);

// Unpacks zip into its own folder. The entries are written into scratch (a
// folder of their own, which goes whatever happens) and move into place only
// once every one of them is whole, so a failure leaves nothing of the archive
// behind. What the entries state is weighed first, against the budget and the
// disk's free space; what they hold is counted as it is written, and an entry
// holding other than it states is refused. On failure why names the entry
// (or the archive) and the reason.
bool unpackArchive(const std::string& zip, const std::string& scratch, UnpackBudget* budget,
                   std::string* why, std::vector<std::string>* unpacked);

// Sizes added without wrapping, and said as a reader reads them.
uint64_t addSaturated(uint64_t a, uint64_t b);
std::string bytesText(uint64_t bytes);

// The path before its last separator; the whole path without one.
std::string folderOf(const std::string& path);

}  // namespace extension
}  // namespace mosaic
