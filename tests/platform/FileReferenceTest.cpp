/*
 * Checks how FileUtilsLinux turns a reference written in one file into the path of another,
 * against real files and links in a scratch folder. A table drives the main fixture: SetUp lays
 * out the roots a case describes, then the test body resolves the reference and compares both the
 * path and the text on stdout. Smaller tests after it cover nested roots, the folded name, folders
 * and an empty search path. Many cases hold decoys, files of the same name in the wrong place, so
 * a lookup that takes a wrong turn finds something and fails on the path. The messages are
 * compared as text, so new wording in them has to be matched here.
 */
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/linux/FileUtilsLinux.h"
#include "tests/platform/FilesTestSupport.h"

namespace mosaic {
namespace file_reference_test {

// Two search roots as a hot update leaves them: "update/" first, then the
// game's "res/"; "away/" is outside both. A place is written "root:name".
struct ReferenceCase {
    // Also becomes part of the test's name, so it must be unique in the table and made of letters
    // and digits, which googletest demands of parameter names.
    const char* label;
    // Written to disk as listed, decoys included. An entry may climb: "res:../shared/t.tsx" ends
    // up beside the roots, so that case is refused although the file exists.
    std::vector<std::string> files;  // places that hold a file
    std::string referring;           // a place (its full path), or a bare name as the game gave it
    // Passed as written unless it starts with '@'; then the rest is a place and is expanded to a
    // full path, which a table built before the scratch folder exists could not spell out.
    std::string reference;
    std::string found;  // a place, or empty: found nowhere
    // Read when `found` is empty, to tell two failures apart: true expects the refusing line and
    // an empty answer, false expects the "is found nowhere" line.
    bool refused = false;  // the reference leaves the roots
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReferenceCase; without it a failure would show the struct as raw bytes.
void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << c.label;
}

// Each case gets a fresh folder and a fresh FileUtilsLinux, so a "said once" message from one case
// cannot silence the next.
class FileReferenceTable : public ::testing::TestWithParam<ReferenceCase> {
protected:
    void SetUp() override {
        dir = filestest::makeScratchDir();
        // The unique_ptr takes over the raw pointer from create(). If that is null, the fatal
        // assertion below ends SetUp and googletest skips the test body, so the body uses `utils`
        // without checking again.
        utils.reset(FileUtilsLinux::create(dir + "res/"));
        ASSERT_NE(utils, nullptr);
        // The order is the priority. With n.png under maps/ in both roots, a reference from
        // res/maps/forest.tmx must give update/maps/n.png, although the other copy lies right
        // beside the referring file.
        utils->setSearchPaths({dir + "update/", dir + "res/"});
        for (const std::string& place : GetParam().files) {
            // "root:name->root:target" is a link.
            const size_t arrow = place.find("->");
            if (arrow == std::string::npos) {
                // The content is the place itself, so copies of one name differ from root to root.
                filestest::writeRaw(pathOf(place), place);
                continue;
            }
            // The entry is cut at the arrow before pathOf sees it, because both halves carry a
            // colon and pathOf splits at the first one.
            const std::string link = pathOf(place.substr(0, arrow));
            // create_symlink makes no folders, and the link may be the first entry in its folder,
            // as with res:maps/t.png when the other files are in update/ and away/.
            std::filesystem::create_directories(std::filesystem::path(link).parent_path());
            // The target is a full path, so it does not depend on the folder of the link. Where a
            // link leads decides whether it is refused, but the answer keeps the link's own name:
            // update:maps/t.png linking to res:art/t.png is expected as update:maps/t.png.
            std::filesystem::create_symlink(pathOf(place.substr(arrow + 2)), link);
        }
    }

    // "root:name" as a full path; anything else as it stands.
    std::string pathOf(const std::string& place) const {
        // "res:maps/n.png" becomes dir + "res" + "/" + "maps/n.png". A bare name such as
        // "fonts/title.fnt" has no colon and reaches the lookup as the game gave it. Nothing is
        // folded here, so "update:../away/tiles.tsx" still begins with the path of a root and the
        // lookup has to see through it.
        const size_t colon = place.find(':');
        if (colon == std::string::npos) return place;
        return dir + place.substr(0, colon) + "/" + place.substr(colon + 1);
    }

    std::string dir;
    std::unique_ptr<FileUtilsLinux> utils;
};

// Three outcomes, told apart by `found` and `refused`. The capture spans all three lookups, so the
// expected text is their total: nothing when found, otherwise exactly one line.
TEST_P(FileReferenceTable, ResolvedThroughTheSearchPathsFromTheReferringName) {
    const ReferenceCase& c = GetParam();
    const std::string reference =
        c.reference[0] == '@' ? pathOf(c.reference.substr(1)) : c.reference;
    const std::string expected = c.found.empty() ? std::string() : pathOf(c.found);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(utils->findReference(reference, pathOf(c.referring)), expected);
    const std::string loaded = utils->fullPathForReference(reference, pathOf(c.referring));
    // The same question again must give the same answer without repeating the message.
    const std::string again = utils->fullPathForReference(reference, pathOf(c.referring));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded, again);
    if (!expected.empty()) {
        EXPECT_EQ(loaded, expected);
        EXPECT_EQ(out, "") << out;
        return;
    }
    if (c.refused) {
        // Never opened: one line, once, naming both; nothing for a reader.
        EXPECT_EQ(loaded, "");
        // These two calls come after the capture has ended, so their output is not checked.
        EXPECT_EQ(utils->referenceName(reference, pathOf(c.referring)), "");
        EXPECT_TRUE(utils->referenceLeavesRoots(reference, pathOf(c.referring)));
        EXPECT_EQ(out, "FileUtils: refusing a name that leaves the search paths: " + reference +
                           ", named by " + pathOf(c.referring) + "\n");
        return;
    }
    // A missing file is not a refusal: the joined name stays within the roots, there is just no
    // file under it.
    EXPECT_FALSE(utils->referenceLeavesRoots(reference, pathOf(c.referring)));
    // Found nowhere: one line, once, naming the reference and its file; the
    // reader's own lookup of the answer stays quiet.
    const std::string line = "FileUtils: " + reference + ", named by " + pathOf(c.referring) +
                             ", is found nowhere in the search paths\n";
    EXPECT_EQ(out, line);
    ::testing::internal::CaptureStdout();
    // The value of `loaded` is left open here; what counts is that handing it to the loader yields
    // nothing and adds no second message.
    EXPECT_EQ(utils->fullPathForLoading(loaded), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// A typical trace: update/maps/forest.tmx is maps/forest.tmx below its root, so "tiles.tsx"
// becomes maps/tiles.tsx, is missing in update/ and is found in res/. No other folder is tried:
// FoundNowhereIsSaidNamingBothFiles has tiles.tsx at the top of res/ and in res/forest/, and
// neither may answer. A file in away/ uses its own folder instead, so away:x/t.tsx wins over
// res:t.tsx and res:x/t.tsx.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileReferenceTable,
    mosaic_params::Values(
        ReferenceCase{"AnUpdatedFileFindsItsUnchangedNeighbourInTheGame",
                      {"update:maps/forest.tmx", "res:maps/forest.tmx", "res:maps/tiles.tsx"},
                      "update:maps/forest.tmx",
                      "tiles.tsx",
                      "res:maps/tiles.tsx"},
        ReferenceCase{"AnUnchangedFileFindsItsUpdatedNeighbour",
                      {"res:maps/forest.tmx", "res:maps/n.png", "update:maps/n.png"},
                      "res:maps/forest.tmx",
                      "n.png",
                      "update:maps/n.png"},
        ReferenceCase{"TheNameAsTheGameGaveIt",
                      {"res:fonts/title.fnt", "res:fonts/title.png", "update:fonts/title.png"},
                      "fonts/title.fnt",
                      "title.png",
                      "update:fonts/title.png"},
        ReferenceCase{"FoldersOfTheReferenceAreKept",
                      {"update:maps/forest.tmx", "res:maps/art/n.png"},
                      "update:maps/forest.tmx",
                      "art/n.png",
                      "res:maps/art/n.png"},
        // update/maps/sub/ exists, res/maps/sub/ does not: the ".." is
        // folded before the lookup, not left to the folders of one root.
        ReferenceCase{"ParentFoldersAreFoldedBeforeTheLookup",
                      {"update:maps/sub/a.tmx", "res:maps/img/p.png"},
                      "update:maps/sub/a.tmx",
                      "../img/p.png",
                      "res:maps/img/p.png"},
        ReferenceCase{"AFullNameInsideARootStands",
                      {"update:maps/forest.tmx", "away:tiles.tsx", "res:maps/tiles.tsx"},
                      "update:maps/forest.tmx",
                      "@res:maps/tiles.tsx",
                      "res:maps/tiles.tsx"},
        ReferenceCase{"AFullNameOutsideTheRootsIsRefused",
                      {"update:maps/forest.tmx", "away:tiles.tsx", "res:maps/tiles.tsx"},
                      "update:maps/forest.tmx",
                      "@away:tiles.tsx",
                      "",
                      true},
        ReferenceCase{"AFullNameClimbingOutOfARootIsRefused",
                      {"update:maps/forest.tmx", "away:tiles.tsx"},
                      "update:maps/forest.tmx",
                      "@update:../away/tiles.tsx",
                      "",
                      true},
        ReferenceCase{"AFileOutsideTheRootsFindsItsNeighbourBesideIt",
                      {"away:x/a.tmx", "away:x/t.tsx", "res:t.tsx", "res:x/t.tsx"},
                      "away:x/a.tmx",
                      "t.tsx",
                      "away:x/t.tsx"},
        ReferenceCase{"AFileOutsideTheRootsFindsItsNeighboursFolders",
                      {"away:x/a.tmx", "away:x/sets/t.tsx"},
                      "away:x/a.tmx",
                      "sets/./t.tsx",
                      "away:x/sets/t.tsx"},
        ReferenceCase{"AFileOutsideTheRootsClimbingFromItsFolderIsRefused",
                      {"away:x/a.tmx", "away:t.tsx"},
                      "away:x/a.tmx",
                      "../t.tsx",
                      "",
                      true},
        ReferenceCase{"AFileOutsideTheRootsNamingAFullNameIsRefused",
                      {"away:x/a.tmx", "away:x/t.tsx"},
                      "away:x/a.tmx",
                      "@away:x/t.tsx",
                      "",
                      true},
        ReferenceCase{"ANeighbourLinkingOutOfTheFoldersOfAnOutsideFileIsRefused",
                      {"away:x/a.tmx", "away:t.tsx", "away:x/t.tsx->away:t.tsx"},
                      "away:x/a.tmx",
                      "t.tsx",
                      "",
                      true},
        ReferenceCase{"AReferenceClimbingOutOfTheRootsIsRefused",
                      {"res:a.tmx", "res:../shared/t.tsx"},
                      "res:a.tmx",
                      "../shared/t.tsx",
                      "",
                      true},
        ReferenceCase{"AChainToTheSystemsFilesIsRefused",
                      {"update:maps/forest.tmx"},
                      "update:maps/forest.tmx",
                      "../../../../../../../../../../etc/hostname",
                      "",
                      true},
        ReferenceCase{"ASystemsFileByItsFullNameIsRefused",
                      {"update:maps/forest.tmx"},
                      "update:maps/forest.tmx",
                      "/etc/hostname",
                      "",
                      true},
        ReferenceCase{"AFileInTheGameLinkingOutOfItIsRefused",
                      {"update:maps/forest.tmx", "away:t.png", "res:maps/t.png->away:t.png"},
                      "update:maps/forest.tmx",
                      "t.png",
                      "",
                      true},
        ReferenceCase{"AFileLinkingToAnotherRootStands",
                      {"update:maps/forest.tmx", "res:art/t.png",
                       "update:maps/t.png->res:art/t.png"},
                      "update:maps/forest.tmx",
                      "t.png",
                      "update:maps/t.png"},
        // "." parts are folded like "..": one file, one name.
        ReferenceCase{"CurrentFolderPartsAreFolded",
                      {"update:maps/forest.tmx", "res:maps/art/n.png"},
                      "update:maps/forest.tmx",
                      "./art/./n.png",
                      "res:maps/art/n.png"},
        ReferenceCase{"FoundNowhereIsSaidNamingBothFiles",
                      {"update:maps/forest.tmx", "res:forest/tiles.tsx", "res:tiles.tsx"},
                      "update:maps/forest.tmx",
                      "tiles.tsx",
                      ""},
        ReferenceCase{"AMissingFullNameIsSaidToo",
                      {"res:maps/forest.tmx"},
                      "res:maps/forest.tmx",
                      "@res:gone.png",
                      ""}),
    [](const auto& info) { return std::string(info.param.label); });

// Nested roots, in either order: the neighbour beside the file wins over a
// namesake elsewhere in the nest.
class FileReferenceNestedRoots : public ::testing::TestWithParam<bool> {};

// a.tmx has two names here, "maps/a.tmx" below the outer root and "a.tmx" below the inner one, so
// the neighbour can be joined as maps/t.tsx or as t.tsx. Each order has a decoy for the wrong
// choice.
TEST_P(FileReferenceNestedRoots, TheNeighbourBesideTheFileWins) {
    const std::string dir = filestest::makeScratchDir();
    std::unique_ptr<FileUtilsLinux> utils(FileUtilsLinux::create(dir + "res/"));
    ASSERT_NE(utils, nullptr);
    const std::string outer = dir + "res/";
    const std::string inner = dir + "res/maps/";
    utils->setSearchPaths(GetParam() ? std::vector<std::string>{inner, outer}
                                     : std::vector<std::string>{outer, inner});
    filestest::writeRaw(dir + "res/maps/a.tmx", "a");
    // With the inner root first, looking up maps/t.tsx would stop here.
    filestest::writeRaw(dir + "res/maps/maps/t.tsx", "namesake below the inner root");
    // With the outer root first, looking up t.tsx would stop here.
    filestest::writeRaw(dir + "res/t.tsx", "namesake at the outer root");
    filestest::writeRaw(dir + "res/maps/t.tsx", "beside");
    EXPECT_EQ(utils->findReference("t.tsx", dir + "res/maps/a.tmx"), dir + "res/maps/t.tsx");
}

INSTANTIATE_TEST_SUITE_P(Orders, FileReferenceNestedRoots, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InnerFirst" : "OuterFirst"; });

// The name a reader hands on: below the roots it is the joined, folded
// name the loader looks up; outside them the path beside the file.
TEST(FileReferenceName, JoinedBelowTheRootsOrBesideTheFile) {
    const std::string dir = filestest::makeScratchDir();
    std::unique_ptr<FileUtilsLinux> utils(FileUtilsLinux::create(dir + "res/"));
    ASSERT_NE(utils, nullptr);
    utils->setSearchPaths({dir + "update/", dir + "res/"});
    // No file is written in this test, so the name has to come from the paths alone. Here ui/main/
    // joined with ../art/p.png folds to ui/art/p.png.
    EXPECT_EQ(utils->referenceName("../art/p.png", dir + "update/ui/main/screen.json"),
              "ui/art/p.png");
    // A referring name that ends in a slash is itself the folder; an empty one, below, adds no
    // folder.
    EXPECT_EQ(utils->referenceName("p.png", "ui/"), "ui/p.png");
    EXPECT_EQ(utils->referenceName("p.png", ""), "p.png");
    EXPECT_EQ(utils->referenceName("p.png", "/elsewhere/ui/screen.json"), "/elsewhere/ui/p.png");
    EXPECT_EQ(utils->referenceName("./p.png", dir + "update/ui/./screen.json"), "ui/p.png");
    // A full name inside a root comes back in full, not shortened to ui/p.png.
    EXPECT_EQ(utils->referenceName(dir + "res/ui/p.png", "ui/screen.json"), dir + "res/ui/p.png");
    // Outside the roots: refused.
    EXPECT_EQ(utils->referenceName("/abs/p.png", "ui/screen.json"), "");
    // One ".." would use up ui/; the second climbs above the root.
    EXPECT_EQ(utils->referenceName("../../p.png", "ui/screen.json"), "");
    // For a file outside the roots its own folder is the limit, so a single ".." is already
    // refused.
    EXPECT_EQ(utils->referenceName("../p.png", "/elsewhere/ui/screen.json"), "");
}

// A folder a file refers to: every root's copy, in search order.
TEST(FileReferenceFolders, EveryRootsCopyInSearchOrder) {
    const std::string dir = filestest::makeScratchDir();
    std::unique_ptr<FileUtilsLinux> utils(FileUtilsLinux::create(dir + "res/"));
    ASSERT_NE(utils, nullptr);
    utils->setSearchPaths({dir + "update/", dir + "res/"});
    filestest::writeRaw(dir + "update/fx/scripts/fire.pu", "s");
    filestest::writeRaw(dir + "update/fx/materials/a.material", "m");
    filestest::writeRaw(dir + "res/fx/materials/b.material", "m");
    // fx/scripts/ with ../materials folds to fx/materials. Unlike a file lookup, this does not
    // stop at the first root: both copies come back, each ending in a slash.
    EXPECT_EQ(utils->foldersForReference("../materials", dir + "update/fx/scripts/fire.pu"),
              (std::vector<std::string>{dir + "update/fx/materials/", dir + "res/fx/materials/"}));
    EXPECT_EQ(utils->foldersForReference("../none", dir + "update/fx/scripts/fire.pu"),
              std::vector<std::string>{});
    // A folder out of the roots, by a chain, a full name or a link, is refused.
    filestest::writeRaw(dir + "away/materials/c.material", "m");
    // The away folder and its file exist, so the empty answers below come from refusal and not
    // from a missing folder.
    std::filesystem::create_directories(dir + "res/fx/linked");
    std::filesystem::create_symlink(dir + "away/materials", dir + "res/fx/linked/materials");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(utils->foldersForReference("../../../away/materials",
                                         dir + "update/fx/scripts/fire.pu"),
              std::vector<std::string>{});
    EXPECT_EQ(utils->foldersForReference(dir + "away/materials", dir + "update/fx/scripts/fire.pu"),
              std::vector<std::string>{});
    // By name this is fx/linked/materials, well inside res/; only following the link shows that it
    // leads to away/.
    EXPECT_EQ(utils->foldersForReference("../linked/materials", dir + "update/fx/scripts/fire.pu"),
              std::vector<std::string>{});
    const std::string out = ::testing::internal::GetCapturedStdout();
    size_t lines = 0;
    for (size_t at = out.find("refusing a name that leaves the search paths");
         at != std::string::npos;
         at = out.find("refusing a name that leaves the search paths", at + 1))
        ++lines;
    // One line for each of the three refused calls. The unknown "../none" was asked before the
    // capture began and is not counted.
    EXPECT_EQ(lines, 3u) << out;
}

// An empty search path (a program whose resource root is "", its files found
// relative to it) is the root of no full path: a file's name below the roots
// comes from the root that holds it.
TEST(FileReferenceEmptySearchPath, IsTheRootOfNoFullPath) {
    const std::string dir = filestest::makeScratchDir();
    std::unique_ptr<FileUtilsLinux> utils(FileUtilsLinux::create(dir + "res/"));
    ASSERT_NE(utils, nullptr);
    utils->setDefaultResourceRootPath("");
    utils->setSearchPaths({"", dir + "update/", dir + "res/"});
    // Guards the premise: if the setter rewrote or dropped the first entry, the expectations below
    // could pass without testing it.
    ASSERT_EQ(utils->getSearchPaths().front(), "");
    filestest::writeRaw(dir + "update/maps/forest.tmx", "m");
    // Would be the answer if the maps/ folder were lost from the referring name.
    filestest::writeRaw(dir + "update/tiles.tsx", "a namesake at the root");
    filestest::writeRaw(dir + "res/maps/tiles.tsx", "t");
    EXPECT_EQ(utils->nameBelowSearchRoots(dir + "update/maps/forest.tmx"), "maps/forest.tmx");
    // An empty prefix matches the start of any string, so a plain prefix test would hand back this
    // whole path as a name below the roots.
    EXPECT_EQ(utils->nameBelowSearchRoots("/elsewhere/a.tmx"), "");
    EXPECT_EQ(utils->referenceName("tiles.tsx", dir + "update/maps/forest.tmx"), "maps/tiles.tsx");
    // maps/tiles.tsx is missing in update/, so the copy in res/ answers.
    EXPECT_EQ(utils->findReference("tiles.tsx", dir + "update/maps/forest.tmx"),
              dir + "res/maps/tiles.tsx");
}

}  // namespace file_reference_test
}  // namespace mosaic
