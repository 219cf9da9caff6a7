// The one door every file the engine reads comes through: what it refuses at
// once (a FIFO, a device, a folder, a sparse file past the limits), and a
// check of the tree that holds every other read to a list with a reason each.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/3d/Bundle3D.h"
#include "engine/3d/Bundle3DData.h"
#include "engine/foundation/ContentBudget.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/linux/FileUtilsLinux.h"
#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace file_door_test {

namespace fs = std::filesystem;

// A path the door is given and what it must answer: read whole, or refused
// (the line naming why).
struct DoorCase {
    const char* label;
    // Makes the path below the scratch folder (or names a system one).
    std::string (*make)(const std::string& dir);
    bool read;
    const char* line;  // part of the refusal's line; empty when read
};

void PrintTo(const DoorCase& c, std::ostream* os) {
    *os << c.label;
}

std::string sparse(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ftruncate(fd, size) != 0) ADD_FAILURE() << "cannot make " << path;
    if (fd >= 0) ::close(fd);
    return path;
}

const DoorCase kDoorCases[] = {
    {"ARegularFileIsReadWhole",
     [](const std::string& dir) {
         filestest::writeRaw(dir + "a.txt", "abc");
         return dir + "a.txt";
     },
     true, ""},
    {"AnEmptyFileIsReadEmpty",
     [](const std::string& dir) {
         filestest::writeRaw(dir + "e.txt", "");
         return dir + "e.txt";
     },
     true, ""},
    {"AFifoIsRefusedAtOnce",
     [](const std::string& dir) {
         EXPECT_EQ(mkfifo((dir + "pipe").c_str(), 0644), 0);
         return dir + "pipe";
     },
     false, "not a regular file"},
    {"EndlessRandomBytesAreRefused", [](const std::string&) { return std::string("/dev/urandom"); },
     false, "not a regular file"},
    {"EndlessZerosAreRefused", [](const std::string&) { return std::string("/dev/zero"); }, false,
     "not a regular file"},
    {"AFolderIsRefused", [](const std::string& dir) { return dir; }, false, "not a regular file"},
    {"ALinkToADeviceIsRefused",
     [](const std::string& dir) {
         fs::create_symlink("/dev/zero", dir + "zero.mtl");
         return dir + "zero.mtl";
     },
     false, "not a regular file"},
    {"ATwoGigabyteSparseFileIsRefusedUnread",
     [](const std::string& dir) { return sparse(dir + "two.mtl", off_t(2) << 30); }, false,
     "one file may hold"},
    {"ATwentyGigabyteSparseFileIsRefusedUnread",
     [](const std::string& dir) { return sparse(dir + "twenty.mtl", off_t(20) << 30); }, false,
     "one file may hold"},
    {"AFileOneBytePastTheFileLimitIsRefused",
     [](const std::string& dir) {
         return sparse(dir + "past.bin", off_t(LoadBudget::fileLimit()) + 1);
     },
     false, "one file may hold"},
};

class FileDoorTable : public ::testing::TestWithParam<DoorCase> {};

TEST_P(FileDoorTable, ReadsRegularFilesWithinTheLimitsOnly) {
    const DoorCase& c = GetParam();
    const std::string dir = filestest::makeScratchDir();
    const std::string path = c.make(dir);
    ::testing::internal::CaptureStdout();
    // On a thread of its own: a door that blocked would hold the test, not
    // end it; the FIFO is then opened for writing to let it go.
    auto reading = std::async(std::launch::async, [&] {
        size_t size = 0;
        unsigned char* bytes = FileUtils::readRegularFile(path, true, &size);
        std::string text = bytes ? std::string(reinterpret_cast<char*>(bytes), size) : "(refused)";
        std::free(bytes);
        return text;
    });
    const bool prompt = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!prompt) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    const std::string text = reading.get();
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(prompt) << "the door waited on " << path;
    if (c.read) {
        EXPECT_EQ(text, filestest::readRaw(path));
        EXPECT_EQ(out, "");
        return;
    }
    EXPECT_EQ(text, "(refused)");
    EXPECT_EQ(out.find("FileUtils: refusing " + path), 0u) << out;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

INSTANTIATE_TEST_SUITE_P(Cases, FileDoorTable, mosaic_params::ValuesIn(kDoorCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A file within the file limit but past what is left of the content
// account is refused before it is read.
TEST(FileDoorAccount, AFilePastTheAccountsRoomIsRefusedUnread) {
    const std::string dir = filestest::makeScratchDir();
    filestest::writeRaw(dir + "big.bin", std::string(4096, 'x'));
    ContentAccount& account = ContentAccount::process();
    const size_t limit = account.limit();
    const size_t room = account.room();
    // Room for 4,095 bytes: the file's 4,096 do not fit, a byte less does.
    account.setLimitForTesting(limit - room + 4095);
    size_t size = 0;
    const size_t refusals = account.refusals();
    ::testing::internal::CaptureStdout();
    unsigned char* bytes = FileUtils::readRegularFile(dir + "big.bin", false, &size);
    const std::string out = ::testing::internal::GetCapturedStdout();
    filestest::writeRaw(dir + "fits.bin", std::string(4095, 'x'));
    unsigned char* fits = FileUtils::readRegularFile(dir + "fits.bin", false, &size);
    account.setLimitForTesting(limit);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_NE(out.find(dir + "big.bin: the file's bytes would take"), std::string::npos) << out;
    EXPECT_EQ(account.refusals(), refusals + 1);
    EXPECT_NE(fits, nullptr);
    EXPECT_EQ(size, 4095u);
    std::free(bytes);
    std::free(fits);
}

// The model reader reads its material libraries through the door: one
// that is a FIFO, a device behind a link, or a sparse 2 GB file in the
// game's own folder is refused at once and the model loads without it.
class ModelMaterialDoor : public ::testing::TestWithParam<DoorCase> {};

TEST_P(ModelMaterialDoor, AMaterialLibraryThatIsNoFileIsRefusedAtOnce) {
    const std::string dir = filestest::makeScratchDir();
    FileUtils* files = FileUtils::getInstance();
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->setSearchPaths({dir});
    const std::string library = fs::path(GetParam().make(dir)).filename().string();
    filestest::writeRaw(dir + "m.obj", "mtllib " + library +
                                           "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n");
    ::testing::internal::CaptureStdout();
    auto loading = std::async(std::launch::async, [&] {
        MeshDatas meshes;
        MaterialDatas materials;
        NodeDatas nodes;
        const bool loaded = Bundle3D::loadObj(meshes, materials, nodes, dir + "m.obj");
        return loaded ? meshes.meshes.size() : size_t(0);
    });
    const bool prompt = loading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!prompt) {
        const int writer = ::open((dir + library).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    const size_t meshes = loading.get();
    const std::string out = ::testing::internal::GetCapturedStdout();
    files->setSearchPaths(searchPaths);
    ASSERT_TRUE(prompt) << "the model reader waited on its material library";
    EXPECT_EQ(meshes, 1u) << out;
}

INSTANTIATE_TEST_SUITE_P(Libraries, ModelMaterialDoor,
                         mosaic_params::Values(kDoorCases[2], kDoorCases[6], kDoorCases[7]),
                         [](const auto& info) { return std::string(info.param.label); });

// The tree against the door: every file read, and every library call that
// opens a file by its name, outside engine/platform/FileUtils.cpp is on this
// list with its reason. A new one fails until it goes through the door or
// is listed here.
struct Allowed {
    const char* file;
    const char* kind;
    int count;
    const char* reason;
};

const Allowed kAllowed[] = {
    {"engine/foundation/Console.cpp", "fopen", 1,
     "writes a file the console was sent into the writable folder"},
    {"engine/foundation/ContentBudget.cpp", "fopen", 1, "the kernel's /proc/self/statm"},
    {"engine/foundation/ContentBudget.cpp", "ifstream", 1, "the kernel's process status (/proc)"},
    {"engine/foundation/ContentBudget.cpp", "open", 1, "the kernel's /proc/self/statm"},
    {"engine/foundation/ControlGroupFiles.cpp", "ifstream", 1,
     "the kernel's list of the process's control groups (/proc/self/cgroup)"},
    {"engine/foundation/ControlGroupFiles.cpp", "open", 1,
     "the control groups' limit and use files (/sys/fs/cgroup), kept open for the run"},
    {"engine/foundation/ZipUtils.cpp", "open", 1,
     "looks at the archive's kind without blocking before minizip opens it"},
    {"engine/foundation/ZipUtils.cpp", "unzOpen", 1,
     "minizip opens the archive by name, once it is known to be a regular file"},
    {"engine/network/DownloaderCurl.cpp", "fopen", 2, "writes the download's own temporary file"},
    {"engine/network/DownloaderCurl.cpp", "open", 2,
     "the download's own partial file: no link followed, never blocking"},
    {"engine/network/HttpCookie.cpp", "fopen", 1, "writes the cookie file"},
    {"engine/physics/ChipmunkBanner.cpp", "open", 1, "/dev/null for the library's banner"},
    {"engine/platform/linux/AccelerometerDispatcher.cpp", "ifstream", 1,
     "the kernel's sensor attributes (/sys)"},
    {"engine/platform/linux/DeviceLinux.cpp", "fontconfig", 2,
     "fontconfig reads the game's font by name, once the door has said it is a regular file"},
    {"engine/platform/linux/DeviceLinux.cpp", "ifstream", 1, "the kernel's attributes (/sys)"},
    {"engine/platform/linux/FrameCapture.cpp", "fopen", 1, "writes a captured frame"},
    {"engine/platform/linux/ProcessStart.cpp", "fopen", 1, "the kernel's /proc/self/maps"},
    {"engine/scripting/js-bindings/manual/ScriptCollectorReserve.cpp", "open", 1,
     "the kernel's /proc/self/statm"},
    {"engine/storage/LocalStorage.cpp", "sqlite3_open", 5,
     "the game's own store in the writable folder, its read-only copy and in-memory stand-ins"},
    {"extensions/assets-manager/ArchiveUnpack.cpp", "fopen", 1, "writes an unpacked entry"},
    {"extensions/assets-manager/ArchiveUnpack.cpp", "unzOpen", 1,
     "minizip opens the downloaded archive by name, once the door has said it is a regular file"},
    {"extensions/assets-manager/Manifest.cpp", "fopen", 1, "writes the manifest being saved"},
    {"extensions/assets-manager/UpdateRecord.cpp", "open", 3,
     "the update's own record: no link followed, never blocking"},
    {"shell/VoiceRecorder.cpp", "fopen", 1, "writes the encoded recording"},
    {"shell/VoiceRecorder.cpp", "sf_open", 2,
     "the recorder's own recording in the writable folder, written and read back"},
    {"shell/services/BatteryMonitor.cpp", "ifstream", 1, "the kernel's power supply (/sys)"},
};

// What opens a file, by kind. An "open" that declares a method or names a
// method call is none.
const std::map<std::string, std::regex>& readKinds() {
    static const std::map<std::string, std::regex> kinds = {
        {"fopen", std::regex(R"(\bf(re)?open\s*\()")},
        {"ifstream", std::regex(R"(\b(ifstream|fstream)\b)")},
        {"open", std::regex(R"((^|[^.\w>:~])(::)?open\s*\()")},
        {"unzOpen", std::regex(R"(\bunzOpen(64)?\s*\()")},
        {"sf_open", std::regex(R"(\bsf_open\s*\()")},
        {"LoadObj",
         std::regex(R"(\bLoadObj\s*\(.*c_str\(\)|MaterialFileReader|LoadMtl\s*\(.*c_str)")},
        {"sqlite3_open", std::regex(R"(\bsqlite3_open\w*\s*\()")},
        {"fontconfig", std::regex(R"(\b(FcConfigAppFontAddFile|FcFreeTypeQuery)\s*\()")},
        {"TIFFOpen", std::regex(R"(\bTIFFOpen\s*\()")},
        {"gzopen", std::regex(R"(\bgzopen\s*\()")},
        {"popen", std::regex(R"(\bpopen\s*\()")},
    };
    return kinds;
}

// The code of a line: its comment and string literals left out.
std::string codeOf(const std::string& line) {
    std::string code;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (!quoted && line.compare(i, 2, "//") == 0) break;
        if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
        if (!quoted) code += line[i];
    }
    return code;
}

// Whether an "open(" of the line is a declaration ("bool open(") or an
// object named open ("} open(this"), not the C library's call.
bool declaresOpen(const std::string& code) {
    static const std::regex declaration(R"((\w[\w:*&<>]*\s+|\}\s*)open\s*\()");
    static const std::regex call(R"((^|[=(,!]|return)\s*(::)?open\s*\()");
    return std::regex_search(code, declaration) && !std::regex_search(code, call);
}

std::map<std::pair<std::string, std::string>, int> readsOfTheTree() {
    const fs::path tree = fs::path(MOSAIC_FIXTURES_DIR).parent_path().parent_path();
    std::map<std::pair<std::string, std::string>, int> found;
    for (const char* top : {"engine", "extensions", "shell"}) {
        for (const auto& entry : fs::recursive_directory_iterator(tree / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".c" && ext != ".h")) continue;
            const std::string relative = fs::relative(entry.path(), tree).string();
            if (relative == "engine/platform/FileUtils.cpp") continue;
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                if (line.find("#include") != std::string::npos) continue;
                // Every kind's pattern holds one of these: the rest of the
                // tree's lines skip the patterns.
                if (line.find("open") == std::string::npos &&
                    line.find("Open") == std::string::npos &&
                    line.find("fstream") == std::string::npos &&
                    line.find("FcFreeTypeQuery") == std::string::npos &&
                    line.find("FcConfigAppFontAddFile") == std::string::npos &&
                    line.find("LoadObj") == std::string::npos &&
                    line.find("LoadMtl") == std::string::npos &&
                    line.find("MaterialFileReader") == std::string::npos)
                    continue;
                const std::string code = codeOf(line);
                for (const auto& [kind, pattern] : readKinds()) {
                    if (!std::regex_search(code, pattern)) continue;
                    if (kind == "open" && declaresOpen(code)) continue;
                    ++found[{relative, kind}];
                }
            }
        }
    }
    return found;
}

TEST(FileDoorTree, EveryReadOutsideTheDoorIsListedWithItsReason) {
    const auto found = readsOfTheTree();
    std::map<std::pair<std::string, std::string>, int> allowed;
    for (const Allowed& entry : kAllowed) allowed[{entry.file, entry.kind}] = entry.count;
    for (const auto& [where, count] : found) {
        const auto listed = allowed.find(where);
        EXPECT_TRUE(listed != allowed.end() && count <= listed->second)
            << where.first << ": " << count << " " << where.second
            << " outside the files' door (read through FileUtils::readRegularFile or "
               "openRegularFile, or list it with its reason)";
    }
    // A listed read that went away leaves its entry stale.
    for (const auto& [where, count] : allowed) {
        const auto seen = found.find(where);
        EXPECT_TRUE(seen != found.end() && seen->second == count)
            << where.first << " lists " << count << " " << where.second << ", the tree holds "
            << (seen == found.end() ? 0 : seen->second);
    }
}

// The check sees each kind it claims: a line of each, as the tree would
// hold it, is found; a declaration, a method call, a comment and a string
// are not.
TEST(FileDoorTree, TheCheckSeesEachKindOfRead) {
    const std::vector<std::pair<std::string, std::string>> reads = {
        {"FILE* f = std::fopen(path.c_str(), \"rb\");", "fopen"},
        {"std::ifstream in(path);", "ifstream"},
        {"const int fd = ::open(path.c_str(), O_RDONLY);", "open"},
        {"int fd = open(path.c_str(), O_RDONLY);", "open"},
        {"unzFile zip = unzOpen(name.c_str());", "unzOpen"},
        {"SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);", "sf_open"},
        {"ok = tinyobj::LoadObj(&a, &s, &m, &w, &e, path.c_str(), folder.c_str());", "LoadObj"},
        {"sqlite3_open(path.c_str(), &db);", "sqlite3_open"},
        {"FcConfigAppFontAddFile(nullptr, name);", "fontconfig"},
        {"TIFF* t = TIFFOpen(path, \"r\");", "TIFFOpen"},
        {"gzFile g = gzopen(path, \"rb\");", "gzopen"},
        {"FILE* p = popen(command, \"r\");", "popen"},
    };
    for (const auto& [line, kind] : reads) {
        const std::string code = codeOf(line);
        EXPECT_TRUE(std::regex_search(code, readKinds().at(kind)) &&
                    !(kind == "open" && declaresOpen(code)))
            << line;
    }
    for (const std::string line :
         {"bool open(const std::string& path);", "reader.open(path);", "x->open(path);",
          "bool AudioFileReader::open(const std::string& path) {", "// std::fopen(path)",
          "log(\"cannot fopen(%s)\", p);", "} open(this, position);"}) {
        const std::string code = codeOf(line);
        bool seen = false;
        for (const auto& [kind, pattern] : readKinds())
            seen = seen ||
                   (std::regex_search(code, pattern) && !(kind == "open" && declaresOpen(code)));
        EXPECT_FALSE(seen) << line;
    }
}

}  // namespace file_door_test
}  // namespace mosaic
