// Damaged archive entries and whole-file replacement of property lists.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/linux/FileUtilsLinux.h"
#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace file_utils_integrity_test {

namespace fs = std::filesystem;

class FileUtilsIntegrityTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = filestest::makeScratchDir();
        utils.reset(FileUtilsLinux::create(dir + "res"));
        ASSERT_NE(utils, nullptr);
    }

    std::string dir;
    std::unique_ptr<FileUtilsLinux> utils;
};

// Writes an archive with two equal deflated entries, then damages the header
// fields of "bad.bin" as mode says, in the local header and the central
// directory alike (so the archive itself stays consistent).
const char* const kZipDamageScript = R"PY(
import struct, sys, zipfile
path, mode = sys.argv[1], sys.argv[2]
payload = bytes(range(256)) * 40
with zipfile.ZipFile(path, 'w') as z:
    z.writestr('ok.bin', payload, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr('bad.bin', payload, compress_type=zipfile.ZIP_DEFLATED)
with zipfile.ZipFile(path) as z:
    info = z.getinfo('bad.bin')
data = bytearray(open(path, 'rb').read())
local = info.header_offset
central = -1
at = data.find(b'PK\x01\x02')
while at >= 0:
    n = struct.unpack('<H', data[at + 28:at + 30])[0]
    if data[at + 46:at + 46 + n] == b'bad.bin':
        central = at
    at = data.find(b'PK\x01\x02', at + 4)
assert central >= 0 and data[local:local + 4] == b'PK\x03\x04'
if mode == 'crc':
    fields, value = (14, 16), info.CRC ^ 0x5A5A5A5A
elif mode == 'longer':
    fields, value = (22, 24), info.file_size + 100
elif mode == 'shorter':
    fields, value = (22, 24), info.file_size - 100
else:
    sys.exit(2)
struct.pack_into('<I', data, local + fields[0], value)
struct.pack_into('<I', data, central + fields[1], value)
open(path, 'wb').write(data)
)PY";

class FileUtilsZipDamageTable : public FileUtilsIntegrityTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FileUtilsZipDamageTable, DamagedEntryGivesNullAndSizeZero) {
    const std::string zip = dir + "pack.zip";
    ASSERT_EQ(filestest::runPython(dir, kZipDamageScript, "'" + zip + "' " + GetParam()), 0);

    ssize_t size = 12345;
    unsigned char* bytes = utils->getFileDataFromZip(zip, "bad.bin", &size);
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(size, 0);
    std::free(bytes);

    // The intact neighbour still reads in full.
    size = 0;
    bytes = utils->getFileDataFromZip(zip, "ok.bin", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 256 * 40);
    EXPECT_EQ(bytes[257], 1);
    std::free(bytes);
}

// crc: the stored checksum is wrong (reported when the entry is closed);
// longer: the declared size exceeds the data (the read comes up short);
// shorter: the declared size cuts the data (the checksum of what was read
// does not match).
INSTANTIATE_TEST_SUITE_P(Damage, FileUtilsZipDamageTable, mosaic_params::Values("crc", "longer", "shorter"));

std::string fileUtilsReadStream(std::ifstream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FileUtilsIntegrityTest, PropertyListWritesReplaceTheFileWhole) {
    const std::string path = dir + "save.plist";
    ValueMap first;
    first["level"] = Value(1);
    first["name"] = Value(std::string(4096, 'a'));
    ASSERT_TRUE(utils->writeToFile(first, path));

    // A reader holding the old file sees it complete after the rewrite: the
    // new contents went to a new file that took the old one's name.
    std::ifstream oldReader(path, std::ios::binary);
    ASSERT_TRUE(oldReader.good());
    const std::string before = filestest::readRaw(path);

    ValueMap second;
    second["level"] = Value(2);
    ASSERT_TRUE(utils->writeToFile(second, path));
    EXPECT_EQ(fileUtilsReadStream(oldReader), before);
    EXPECT_EQ(utils->getValueMapFromFile(path).at("level").asInt(), 2);

    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("save.plist", 0) == 0) ++entries;
    }
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
}

TEST_F(FileUtilsIntegrityTest, AFailedPropertyListWriteKeepsThePreviousFile) {
    const std::string path = dir + "keep.plist";
    ValueMap good;
    good["score"] = Value(10);
    ASSERT_TRUE(utils->writeValueMapToFile(good, path));
    const std::string before = filestest::readRaw(path);

    // Too deep to write: refused before anything touches the file.
    ValueMap deep;
    ValueMap* cursor = &deep;
    for (int i = 0; i < 600; ++i) {
        (*cursor)["d"] = Value(ValueMap());
        cursor = &(*cursor)["d"].asValueMap();
    }
    EXPECT_FALSE(utils->writeValueMapToFile(deep, path));
    EXPECT_EQ(filestest::readRaw(path), before);
}

// A directory named through a symbolic link: the link goes, the tree it
// points to stays.
TEST_F(FileUtilsIntegrityTest, RemoveDirectoryThroughALinkKeepsTheTarget) {
    filestest::writeRaw(dir + "outside/keep.txt", "k");
    filestest::writeRaw(dir + "outside/sub/deep.txt", "d");
    fs::create_directory_symlink(dir + "outside", dir + "link");
    EXPECT_TRUE(utils->removeDirectory(dir + "link/"));
    EXPECT_FALSE(fs::is_symlink(dir + "link"));
    EXPECT_EQ(filestest::readRaw(dir + "outside/keep.txt"), "k");
    EXPECT_EQ(filestest::readRaw(dir + "outside/sub/deep.txt"), "d");
}

}  // namespace file_utils_integrity_test
}  // namespace mosaic
