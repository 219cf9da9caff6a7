/*
 * Counts what loaded content takes in memory and refuses or cuts what goes past a limit. A
 * LoadBudget counts one file's load, while the process-wide ContentAccount counts all content
 * under a mutex, with ContentCharge remembering an owner's part so that it can be given back.
 * fitToProcess sets the account's limit once, from the room that ProcessRoom reads out of the
 * kernel's limits and /proc, and starts a watch on the process's own use. Refusals come back as
 * return values, and their log lines are held to one until content is released. FrameLoad sums the
 * cost of a frame to report heavy scenes, and NestingBounds scales node depths to the stack.
 */
#include "engine/foundation/ContentBudget.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "engine/foundation/ControlGroupFiles.h"
#include "engine/foundation/Log.h"

namespace mosaic {

namespace {

// count * each, or SIZE_MAX when the product does not fit a size_t.
size_t costOf(size_t count, size_t each) {
    // Dividing the maximum tests for overflow without multiplying, since a wrapped product would
    // look like a small cost. A zero size is let past first, because it would divide by zero.
    if (each != 0 && count > std::numeric_limits<size_t>::max() / each) {
        return std::numeric_limits<size_t>::max();
    }
    return count * each;
}

}  // namespace

std::string describeBytes(size_t bytes) {
    static const char* const units[] = {"bytes", "KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    double value = double(bytes);
    int unit = 0;
    // Stops at the last unit, so the index stays inside the table. 1536 is divided once and reads
    // "1.5 KiB"; 1023 is not divided and reads "1023 bytes".
    while (value >= 1024.0 && unit < 6) {
        value /= 1024.0;
        ++unit;
    }
    char text[48];
    if (unit == 0) {
        snprintf(text, sizeof text, "%zu bytes", bytes);
    } else {
        snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    }
    return text;
}

namespace {
NarrowableLimit responseBodyBytes{ContentLimits::kMaxResponseBodyBytes};
}  // namespace

size_t responseBodyLimit() { return responseBodyBytes.get(); }

void setResponseBodyLimitForTesting(size_t limit) { responseBodyBytes.narrowForTesting(limit); }

namespace {
NarrowableLimit fileBytes{ContentLimits::kMaxFileBytes};
// The total of whichever LoadBudget was destroyed last. Atomic, so budgets that end on different
// threads do not race on it.
std::atomic<size_t> lastTaken{0};
}  // namespace

LoadBudget::LoadBudget(std::string file, size_t limit) : _file(std::move(file)), _limit(limit) {}

LoadBudget::~LoadBudget() {
    lastTaken = _bytes;
}

size_t LoadBudget::fileLimit() {
    return fileBytes.get();
}

void LoadBudget::setFileLimitForTesting(size_t limit) {
    fileBytes.narrowForTesting(limit);
}

size_t LoadBudget::lastTakenForTesting() {
    return lastTaken;
}

// Shares _refused with takeUpTo, so one budget logs its first refusal or cut and stays quiet about
// later ones, though they are still refused.
void LoadBudget::sayPast(const char* what, size_t count, size_t bytesEach) {
    if (_refused) return;
    _refused = true;
    size_t cost = costOf(count, bytesEach);
    // SIZE_MAX is the mark costOf gives for an overflow, not a size, so it is put in words.
    std::string costText = cost == std::numeric_limits<size_t>::max()
                               ? std::string("more than a machine holds")
                               : describeBytes(cost);
    log("%s: %zu %s would take %s beside the %s already read, past the limit of %s a file; not "
        "loaded",
        _file.c_str(), count, what, costText.c_str(), describeBytes(_bytes).c_str(),
        describeBytes(_limit).c_str());
}

// All or nothing: a refused amount leaves _bytes as it was, so a smaller request may still fit
// afterwards.
bool LoadBudget::take(const char* what, size_t count, size_t bytesEach) {
    size_t cost = costOf(count, bytesEach);
    // _bytes stays at or below _limit, so the subtraction cannot wrap, whereas _bytes + cost
    // could. With a limit of 100 and 60 taken, 10 items of 4 fit exactly and 11 are refused. The
    // overflow mark needs its own test, as it would pass against an untouched limit of SIZE_MAX.
    if (cost == std::numeric_limits<size_t>::max() || cost > _limit - _bytes) {
        sayPast(what, count, bytesEach);
        return false;
    }
    _bytes += cost;
    return true;
}

// Keeps as many whole items as fit and charges for those. With 40 bytes of room and 15 items of 4,
// it keeps 10 and charges 40. Items of size zero all fit, and a return of 0 means that none did.
size_t LoadBudget::takeUpTo(const char* what, size_t count, size_t bytesEach) {
    size_t room = _limit - _bytes;
    size_t fits = bytesEach == 0 ? count : std::min(count, room / bytesEach);
    if (fits < count && !_refused) {
        _refused = true;
        log("%s: %zu %s would take %s, past the limit of %s a file; the first %zu are kept",
            _file.c_str(), count, what, describeBytes(costOf(count, bytesEach)).c_str(),
            describeBytes(_limit).c_str(), fits);
    }
    _bytes += fits * bytesEach;
    return fits;
}

// Adds a bound on the number of items to the one on bytes, and the lower of the two wins: of 500
// asked for with a most of 100 and room for 80, 80 are kept.
size_t LoadBudget::takeUpTo(const char* what, size_t count, size_t bytesEach, size_t most,
                            const char* why) {
    if (count <= most) return takeUpTo(what, count, bytesEach);
    const size_t room = _limit - _bytes;
    const size_t fits = bytesEach == 0 ? most : std::min(most, room / bytesEach);
    if (!_refused) {
        _refused = true;
        log("%s: %zu %s would take %s, past the most of %zu %s; the first %zu are kept",
            _file.c_str(), count, what, describeBytes(costOf(count, bytesEach)).c_str(), most, why,
            fits);
    }
    _bytes += fits * bytesEach;
    return fits;
}

// Takes items one at a time, for a caller that does not know their number beforehand. A refused
// item still raises count.seen, which lets sayCut tell afterwards how many there were. Nothing is
// logged here.
bool LoadBudget::next(Streamed& count) {
    ++count.seen;
    if (count.kept >= count.most || count.bytesEach > _limit - _bytes) return false;
    _bytes += count.bytesEach;
    ++count.kept;
    return true;
}

// Meant for after the last next() call, when seen and kept are final. It neither reads nor sets
// _refused, so it logs a cut even if the budget has already reported another one.
void LoadBudget::sayCut(const Streamed& count) const {
    if (count.kept == count.seen) return;
    const std::string bound =
        count.kept >= count.most
            ? "past the most of " + std::to_string(count.most) + " " + count.why
            : "past the limit of " + describeBytes(_limit) + " a file";
    log("%s: %zu %s would take %s, %s; the first %zu are kept", _file.c_str(), count.seen,
        count.what, describeBytes(costOf(count.seen, count.bytesEach)).c_str(), bound.c_str(),
        count.kept);
}

namespace {

// `limit` beyond `used`; SIZE_MAX for no limit.
size_t beyond(size_t limit, size_t used) {
    // No limit has to stay exactly SIZE_MAX: less the used bytes it would pass for a real, very
    // large limit. Use above the limit gives 0 instead of wrapping.
    if (limit == SIZE_MAX) return SIZE_MAX;
    return limit > used ? limit - used : 0;
}

size_t rlimitOf(int resource) {
    struct rlimit limit {};
    // Takes the soft limit, which is the one the kernel enforces. A failed call counts as no
    // limit.
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    return static_cast<size_t>(limit.rlim_cur);
}

}  // namespace

size_t ProcessRoom::readControlGroup(const std::string& root) {
    return ControlGroupFiles(root).room();
}

// Gives what the process may still take: for address space and data, the limit less what is mapped
// now. If statm cannot be opened the used pages stay 0, and the whole limit counts as left.
ProcessRoom ProcessRoom::read() {
    ProcessRoom room;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // Pages mapped in all, and of data and stack.
    size_t mapped = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        // A partial parse may have filled some of the values, so both that are used below go back
        // to 0 together.
        if (std::fscanf(statm, "%zu %zu %zu %zu %zu %zu", &mapped, &resident, &shared, &text, &lib,
                        &data) != 6)
            mapped = data = 0;
        std::fclose(statm);
    }
    room.addressSpace = beyond(rlimitOf(RLIMIT_AS), mapped * page);
    room.data = beyond(rlimitOf(RLIMIT_DATA), data * page);
    // The process's own group's files, kept open for the run.
    static const ControlGroupFiles* const ownGroup = new ControlGroupFiles("");
    room.controlGroup = ownGroup->room();
    const long pages = sysconf(_SC_PHYS_PAGES);
    // The machine's total memory, not what is free at the moment. sysconf gives -1 on failure, and
    // the field then keeps its initial value.
    if (pages > 0) room.physical = static_cast<size_t>(pages) * page;
    return room;
}

// Pointers to members let least() and the account's watch walk the same four figures in any
// ProcessRoom. Order matters: least() names the earlier entry on a tie, and the watch reports the
// first entry that is past.
const ProcessRoom::Limit ProcessRoom::kLimits[4] = {
    {&ProcessRoom::addressSpace, "its address-space limit"},
    {&ProcessRoom::data, "its data limit"},
    {&ProcessRoom::controlGroup, "its control group's memory limit"},
    {&ProcessRoom::physical, "the machine's memory"},
};

namespace {

// What the allocator keeps of what the process freed: mapped, and resident
// where it was touched, but no part of what the process uses, and handed out
// again before anything new is mapped. A game that let go of a level has its
// room back by it.
size_t processRoomFreedKept() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // mallinfo2 came with glibc 2.33 and counts in size_t, where the older mallinfo has int fields
    // that cannot hold large heaps. fordblks is the total of free bytes in the allocator's arenas.
    return mallinfo2().fordblks;
#else
    // With nothing to subtract, memory freed but kept by the allocator counts as in use.
    return 0;
#endif
}

}  // namespace

// The four fields here hold what is in use, not what is left, so they compare field by field with
// an earlier reading. A failure returns zeros, which the account's watch takes as nothing taken.
ProcessRoom ProcessRoom::readUse() {
    // Opened each time: a forked child's /proc/self is its own.
    ProcessRoom use;
    use.addressSpace = use.data = use.controlGroup = use.physical = 0;
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return use;
    char text[160];
    // One byte is left over for the terminator that sscanf needs.
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return use;
    text[got] = '\0';
    size_t mapped = 0, resident = 0, shared = 0, code = 0, lib = 0, data = 0;
    if (std::sscanf(text, "%zu %zu %zu %zu %zu %zu", &mapped, &resident, &shared, &code, &lib,
                    &data) != 6)
        return use;
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // In use: what the allocator handed out, not what it keeps after a free.
    const size_t kept = processRoomFreedKept();
    use.addressSpace = beyond(mapped * page, kept);
    use.data = beyond(data * page, kept);
    // Address space and data go by mapped pages; these two go by resident pages, since a page
    // takes real memory once it is touched.
    use.controlGroup = use.physical = beyond(resident * page, kept);
    return use;
}

// With no limit anywhere the result is SIZE_MAX and the name is still that of the first entry, so
// callers check the number before using the name. The name is a string literal and outlives this
// object.
size_t ProcessRoom::least(const char** what) const {
    const Limit* least = &kLimits[0];
    for (const Limit& each : kLimits)
        if (this->*each.bytes < this->*least->bytes) least = &each;
    if (what) *what = least->what;
    return this->*least->bytes;
}

std::string ProcessRoom::describe() const {
    const char* what = nullptr;
    const size_t bytes = least(&what);
    if (bytes == SIZE_MAX) return "no limit";
    return describeBytes(bytes) + " more by " + what;
}

// The kernel holds RLIMIT_NPROC against the threads of a real user ID across all processes, so
// they are added up from the status files under /proc.
size_t ProcessRoom::threadsLeft(const std::string& root) {
    const size_t limit = rlimitOf(RLIMIT_NPROC);
    if (limit == SIZE_MAX) return SIZE_MAX;
    // Every task of every process of this user counts.
    const std::string proc = root + "/proc";
    const uid_t user = getuid();
    size_t tasks = 0;
    std::error_code error;
    // With the error code passed, a directory that cannot be opened gives no entries instead of
    // throwing, and the whole limit then counts as left.
    for (const auto& process : std::filesystem::directory_iterator(proc, error)) {
        const std::string name = process.path().filename().string();
        // Process directories have names made of digits alone; the other entries of /proc are
        // passed over.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream status(process.path() / "status");
        std::string line;
        bool mine = false;
        size_t threads = 0;
        while (std::getline(status, line)) {
            unsigned long real = 0;
            // The first number on the Uid line is the real user ID, the one the thread limit goes
            // by. A process that ended meanwhile gives no lines, so it is not counted.
            if (std::sscanf(line.c_str(), "Uid: %lu", &real) == 1) mine = real == user;
            std::sscanf(line.c_str(), "Threads: %zu", &threads);
        }
        if (mine) tasks += threads;
    }
    return beyond(limit, tasks);
}

// The thread limit is looked at first, since a thread can fail to start with plenty of memory
// left. threadsLeft gives 0 only under a finite limit, so the number printed is a real one.
std::string ProcessRoom::describeForThread() {
    if (threadsLeft() == 0)
        return "the user has all " + std::to_string(rlimitOf(RLIMIT_NPROC)) +
               " threads its thread limit allows";
    return "the process has " + read().describe();
}

// An empty string means there is enough room; otherwise the text is the reason, ready for a
// message.
std::string ProcessRoom::shortOf(size_t needed) const {
    if (least() >= needed) return std::string();
    return "the process has " + describe() + ", less than the " + describeBytes(needed);
}

size_t ContentAccount::limitFor(const ProcessRoom& room) {
    const size_t least = room.least();
    // Dividing before multiplying keeps an unlimited room of SIZE_MAX from overflowing. It drops
    // the remainder: 1050 bytes count as 10 hundreds.
    const size_t share = least / 100 * ContentLimits::kShareOfProcessRoomPercent;
    return std::min(ContentLimits::kMaxProcessBytes, share);
}

ProcessRoom ContentAccount::roomAfterStart() {
    ProcessRoom room = ProcessRoom::read();
    // The reserve comes off address space alone. No limit stays no limit, and less room than the
    // reserve becomes 0.
    room.addressSpace = beyond(room.addressSpace, ContentLimits::kReservedAfterStartBytes);
    return room;
}

size_t ContentAccount::scriptHeapLimitFor(const ProcessRoom& room) {
    const size_t share = room.least() / 100 * ContentLimits::kScriptHeapShareOfProcessRoomPercent;
    return std::min(ContentLimits::kMaxScriptHeapBytes, share);
}

// The first call does the work and later ones return at once. The watch takes its starting use
// here, so what the process already holds is not counted as taken by the game.
void ContentAccount::fitToProcess() {
    static std::once_flag fitted;
    std::call_once(fitted, [this] {
        const ProcessRoom room = roomAfterStart();
        watchUse(&ProcessRoom::readUse, room);
        const size_t limit = limitFor(room);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _limit = limit;
        }
        // Logs only when the process's room brought the limit below the fixed maximum.
        if (limit >= ContentLimits::kMaxProcessBytes) return;
        const char* what = nullptr;
        const size_t least = room.least(&what);
        log("all loaded content may hold %s: the process may have %s more by %s",
            describeBytes(limit).c_str(), describeBytes(least).c_str(), what);
    });
}

ContentAccount& ContentAccount::process() {
    static ContentAccount account;
    return account;
}

bool ContentAccount::charge(size_t bytes, const std::string& file, const char* what) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Counts down to one forced refusal: with 3 set, two charges go through the normal test
        // and the third is refused. At 0 the countdown is off.
        const bool refusedForTesting = _chargesUntilRefused && --_chargesUntilRefused == 0;
        // hold() and a lowered limit can leave _bytes above _limit; the min makes the remaining
        // room 0 then, where a plain subtraction would wrap to a huge one.
        if (!refusedForTesting && bytes <= _limit - std::min(_bytes, _limit)) {
            _bytes += bytes;
            return true;
        }
    }
    // Called after the inner block has let go of _mutex, because sayRefused locks it again and a
    // second lock by the same thread would deadlock.
    sayRefused(bytes, file, what);
    return false;
}

// Testing and setting the flag under one lock gives the turn to a single thread when several are
// refused together. The two figures are copied under that lock too, so they belong to the same
// moment.
bool ContentAccount::takeTurnToSay(size_t* held, size_t* limit) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_refusalSaid) return false;
    _refusalSaid = true;
    *held = _bytes;
    *limit = _limit;
    return true;
}

bool ContentAccount::countRefusal(bool ranOut, size_t* held, size_t* limit) {
    // Every refusal counts, said or not: a maker that gives back nothing
    // tells by it that the account refused what it made.
    _lastRanOut.store(ranOut, std::memory_order_relaxed);
    ++_refusals;
    return takeTurnToSay(held, limit);
}

void ContentAccount::sayRefused(size_t bytes, const std::string& file, const char* what) {
    size_t held = 0;
    size_t limit = 0;
    if (!countRefusal(false, &held, &limit)) return;
    log("%s: %s would take %s beside the %s of content already loaded, past the limit of %s for "
        "all "
        "content; left out (and what else passes it, until content is given back)",
        file.c_str(), what, describeBytes(bytes).c_str(), describeBytes(held).c_str(),
        describeBytes(limit).c_str());
}

// For a bound on number instead of bytes. It uses the same turn as the other refusals, so a line
// already logged for one kind silences the rest until release() allows a new one.
void ContentAccount::sayPastMost(const std::string& file, const char* what, size_t most,
                                 const char* why) {
    size_t held = 0;
    size_t limit = 0;
    if (!countRefusal(false, &held, &limit)) return;
    log("%s: %s would be past the most of %zu a game may have at once (%s); left out (and what "
        "else passes it, until some are given back)",
        file.c_str(), what, most, why);
}

void ContentAccount::sayOutOfMemory(const std::string& file, const char* what) {
    size_t held = 0;
    size_t limit = 0;
    // True records that memory itself ran out while the account had not refused; the other kinds
    // of refusal record false.
    if (!countRefusal(true, &held, &limit)) return;
    log("%s: %s ran out of memory beside the %s of content already loaded, below the limit of %s "
        "for all content; left out (and what else fails so, until content is given back)",
        file.c_str(), what, describeBytes(held).c_str(), describeBytes(limit).c_str());
}

// Adds without a test, for memory that is already taken and cannot be refused. The total may pass
// the limit, and charges above zero bytes then fail until enough is released.
void ContentAccount::hold(size_t bytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    _bytes += bytes;
}

void ContentAccount::release(size_t bytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Giving back more than is held stops at 0 instead of wrapping.
    _bytes -= std::min(bytes, _bytes);
    // Refusals are logged again only once the total has fallen well below the limit. Rearming at
    // the limit itself would log again and again while content comes and goes around it.
    if (_bytes <= _limit / 100 * ContentLimits::kSayAgainBelowPercent) _refusalSaid = false;
}

size_t ContentAccount::room() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _limit - std::min(_bytes, _limit);
}

size_t ContentAccount::refusals() const {
    return _refusals.load(std::memory_order_relaxed);
}

size_t ContentAccount::bytes() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _bytes;
}

void ContentAccount::refuseChargeForTesting(size_t k) {
    std::lock_guard<std::mutex> lock(_mutex);
    _chargesUntilRefused = k;
    _refusalSaid = false;
}

long ContentAccount::monotonicMicroseconds() {
    // The coarse clock (the kernel's tick, a few milliseconds) is read in
    // a few nanoseconds: read at every making, the exact one would cost as
    // much as the readings of the use it spaces.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    // Whole seconds and the nanosecond part are joined as microseconds: 2 s and 500000 ns give
    // 2000500.
    return long(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Starts the watch afresh and takes the present use as the base that later readings are measured
// from. A null source turns it off, and useHolds then returns true at once. _mutex does not cover
// _watch.
void ContentAccount::watchUse(UseSource source, const ProcessRoom& room, Clock clock) {
    _watch = UseWatch();
    _watch.source = source;
    _watch.clock = clock;
    _watch.room = room;
    if (!source) return;
    _watch.atStart = _watch.use = source();
}

// Answers from the last reading while makings remain in the countdown and the interval has not run
// out; whichever ends first brings a new reading. That bounds how old an answer can be without
// reading /proc at every making.
bool ContentAccount::useHolds() {
    if (!_watch.source) return true;
    if (_watch.makingsUntilRead > 0) {
        --_watch.makingsUntilRead;
        if (_watch.clock() - _watch.readAtMicroseconds <
            ContentLimits::kWatchEveryMicroseconds)
            return !_watch.past;
    }
    readUse();
    return !_watch.past;
}

void ContentAccount::readUse() {
    _watch.use = _watch.source();
    // Less one because the making that caused this reading is already served by it.
    _watch.makingsUntilRead = ContentLimits::kWatchEveryMakings - 1;
    _watch.readAtMicroseconds = _watch.clock();
    _watch.past = nullptr;
    for (const ProcessRoom::Limit& limit : ProcessRoom::kLimits) {
        const size_t room = _watch.room.*limit.bytes;
        if (room == SIZE_MAX) continue;
        const size_t used = _watch.use.*limit.bytes;
        // What was taken since the start, not the whole use. From a base of 100, a use of 130
        // gives 30, and a use of 80 gives 0 instead of wrapping.
        const size_t taken = used - std::min(used, _watch.atStart.*limit.bytes);
        if (taken > room / 100 * ContentLimits::kWatchedShareOfProcessRoomPercent) {
            // Points into the static table, so it stays valid for sayUsePast. The first limit
            // found past ends the search.
            _watch.past = &limit;
            return;
        }
    }
}

// Belongs after useHolds() has returned false: it reports the limit and the figures which that
// reading left in _watch.
void ContentAccount::sayUsePast(const std::string& what) {
    _lastRanOut.store(false, std::memory_order_relaxed);
    ++_refusals;
    size_t held = 0;
    size_t limit = 0;
    if (!takeTurnToSay(&held, &limit) || !_watch.past) return;
    const ProcessRoom::Limit& past = *_watch.past;
    const size_t used = _watch.use.*past.bytes;
    const size_t taken = used - std::min(used, _watch.atStart.*past.bytes);
    log("the game's objects: %s would take the process's own use past the limit of %zu%% of the %s "
        "it had by %s (it has taken %s since, beside the %s of content charged, of a limit of %s "
        "for all content); left out (and what else passes it, until content is given back)",
        what.c_str(), ContentLimits::kWatchedShareOfProcessRoomPercent,
        describeBytes(_watch.room.*past.bytes).c_str(), past.what, describeBytes(taken).c_str(),
        describeBytes(held).c_str(), describeBytes(limit).c_str());
}

void ContentAccount::setLimitForTesting(size_t limit) {
    std::lock_guard<std::mutex> lock(_mutex);
    _limit = limit;
    _refusalSaid = false;
}

bool ContentCharge::charge(size_t bytes, const std::string& file, const char* what) {
    if (!ContentAccount::process().charge(bytes, file, what)) return false;
    // Grows only after the account has accepted, so that reset() gives back exactly what this
    // object put there.
    _bytes += bytes;
    return true;
}

void ContentCharge::hold(size_t bytes) {
    ContentAccount::process().hold(bytes);
    _bytes += bytes;
}

// While a refusable making is active, a charge past the limit fails and the making is told that a
// part was refused. Otherwise nobody could act on a refusal, so the bytes are counted even past
// the limit.
bool ContentCharge::chargeAsMade(size_t bytes, const std::string& file, const char* what) {
    if (RefusableMaking::active()) {
        if (charge(bytes, file, what)) return true;
        RefusableMaking::notePartRefused();
        return false;
    }
    hold(bytes);
    return true;
}

void ContentCharge::reset() {
    if (_bytes == 0) return;
    ContentAccount::process().release(_bytes);
    // Zeroed so that a second reset() does not release the same bytes twice.
    _bytes = 0;
}

const std::string& gameObjectsFile() {
    static const std::string* file =
        new std::string("the game's objects");  // lives for the process
    return *file;
}

FrameLoad FrameLoad::s_current;

void FrameLoad::beginFrame(unsigned int frame, double viewArea) {
    _inFrame = true;
    // A second begin with the same frame number keeps the sums gathered so far, so a frame begun
    // in several steps counts as one.
    if (frame == _frame) return;
    _frame = frame;
    _viewArea = viewArea > 0.0 && std::isfinite(viewArea) ? viewArea : kDefaultViewArea;
    for (auto& measure : _byKind) std::fill(std::begin(measure), std::end(measure), 0.0);
}

double FrameLoad::total(Measure measure) const {
    double sum = 0.0;
    for (double amount : _byKind[int(measure)]) sum += amount;
    return sum;
}

void FrameLoad::addFill(Kind kind, double pixels, double screenPixels) {
    // Written as negated comparisons so that NaN is turned away too, along with zero and negative
    // values. 2000000 pixels on a screen of 1000000 add 2 screens.
    if (!(screenPixels > 0.0) || !(pixels > 0.0)) return;
    add(Measure::Fill, kind, pixels / screenPixels);
}

void FrameLoad::endFrame(double seconds) {
    if (!_inFrame) return;
    _inFrame = false;
    // An unusable duration counts as 0: a NaN added to _clock would stay there and spoil every
    // later comparison.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) seconds = 0.0;
    _clock += seconds;
    // Vertices, fill, work: the thresholds and the names below follow this order, and m also
    // indexes _byKind, so Measure must number them the same way.
    const double sums[] = {total(Measure::Vertices), total(Measure::Fill), total(Measure::Work)};
    const size_t thresholds[] = {_thresholds.vertices, _thresholds.screens, _thresholds.work};
    bool heavy = false;
    for (int m = 0; m < 3; ++m) heavy = heavy || sums[m] > double(thresholds[m]);
    if (!heavy) {
        // A light frame between heavy ones is the same heavy scene.
        _lightFor += seconds;
        // Light time adds up over successive light frames and a heavy one sets it back to 0, so a
        // brief dip does not bring the line out again.
        if (_lightFor >= ContentLimits::kHeavyLineLightSeconds) _said = false;
        return;
    }
    _lightFor = 0.0;
    if (_said) return;
    // _said stays false here, so a scene that is still heavy when the gap ends is reported then.
    if (_everSaid && _clock - _saidAt < ContentLimits::kHeavyLineGapSeconds) return;
    _said = true;
    _everSaid = true;
    _saidAt = _clock;
    static const char* const measures[] = {"vertices submitted", "screens of fill",
                                           "units of update work"};
    // Indexed by Kind, so the names must stay in the order of that enumeration.
    static const char* const kinds[kKinds] = {
        "2D particle systems",
        "TMX layers",
        "labels",
        "armatures",
        "skeletons",
        "3D particle systems",
        "sprites",
        "draw nodes",
        "clipping nodes' stencils",
    };
    // Each measure past its threshold, with the kinds that add to it, the
    // largest first.
    std::string parts;
    for (int m = 0; m < 3; ++m) {
        if (!(sums[m] > double(thresholds[m]))) continue;
        int order[kKinds];
        for (int k = 0; k < kKinds; ++k) order[k] = k;
        // Stable, so kinds with equal amounts keep the order of the table.
        std::stable_sort(std::begin(order), std::end(order),
                         [&](int a, int b) { return _byKind[m][a] > _byKind[m][b]; });
        char text[96];
        snprintf(text, sizeof text, "%.0f %s (past %zu:", sums[m], measures[m], thresholds[m]);
        if (!parts.empty()) parts += "; ";
        parts += text;
        const char* separator = " ";
        for (int k : order) {
            // The amounts are in falling order, so the first that is not above zero ends the list.
            // A finished part reads like "250000 vertices submitted (past 200000: labels 150000,
            // sprites 100000)".
            if (!(_byKind[m][k] > 0.0)) break;
            snprintf(text, sizeof text, "%s%s %.0f", separator, kinds[k], _byKind[m][k]);
            parts += text;
            separator = ", ";
        }
        parts += ")";
    }
    log("the scene's frames are heavy, each frame %s; all of it is drawn and updated, and the "
        "frames take longer (said once while they stay so)",
        parts.c_str());
}

namespace {

// Read by every link of nodes (on the main thread, or a loader's).
std::atomic<size_t> nestingNodeDepth{ContentLimits::kMaxNodeDepth};
std::atomic<size_t> nestingScriptNodeDepth{ContentLimits::kMaxScriptNodeDepth};

}  // namespace

// A stack of the wanted size or more keeps the default depths and does not raise them. Half of it
// halves both, and the floor of 1 leaves a usable depth even for 0 bytes.
NestingBounds NestingBounds::forStack(size_t bytes) {
    NestingBounds bounds;
    constexpr size_t wanted = ContentLimits::kMainStackInUseBytes;
    if (bytes >= wanted) return bounds;
    // In proportion: the walks' levels and the script's share alike.
    const double share = double(bytes) / double(wanted);
    bounds.nodeDepth = std::max<size_t>(1, size_t(double(bounds.nodeDepth) * share));
    bounds.scriptNodeDepth = std::max<size_t>(1, size_t(double(bounds.scriptNodeDepth) * share));
    return bounds;
}

// The two depths are loaded separately, so a call that overlaps fitToStack may pair an old one
// with a new one.
NestingBounds NestingBounds::process() {
    NestingBounds bounds;
    bounds.nodeDepth = nestingNodeDepth.load(std::memory_order_relaxed);
    bounds.scriptNodeDepth = nestingScriptNodeDepth.load(std::memory_order_relaxed);
    return bounds;
}

// Works from the defaults, not from the stored depths, so repeated calls do not shrink them
// further and a larger stack brings them back up.
void NestingBounds::fitToStack(size_t bytes) {
    const NestingBounds bounds = forStack(bytes);
    nestingNodeDepth.store(bounds.nodeDepth, std::memory_order_relaxed);
    nestingScriptNodeDepth.store(bounds.scriptNodeDepth, std::memory_order_relaxed);
}

}  // namespace mosaic
