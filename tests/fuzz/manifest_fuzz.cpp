// seeds: extensions/fixtures/manifests
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/platform/FileUtils.h"
#include "extensions/assets-manager/Manifest.h"
#include "tests/fuzz/FuzzSupport.h"

// Hot-update manifests come from the network: parse, diff, resume and save
// must take any bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_support::writeScratch("input.manifest", data, size);
    // Each input reuses one file name, so entries cached for the last one are dropped before the
    // path is read.
    mosaic::FileUtils::getInstance()->purgeCachedEntries();
    auto* manifest = new mosaic::extension::Manifest(path);
    auto* other = new mosaic::extension::Manifest();
    // This second manifest starts without a file and takes only the version step, giving the
    // comparisons and the diff an unequal partner.
    other->parseVersion(path);
    manifest->versionEquals(other);
    manifest->sameAssets(other);
    // Comparing a manifest with itself covers the case where both sides are one object.
    manifest->sameAssets(manifest);
    manifest->genDiff(other);
    mosaic::extension::DownloadJobs jobs;
    manifest->genResumeAssetsList(&jobs);
    for (const auto& entry : manifest->getAssets()) {
        manifest->setAssetDownloadState(entry.first, mosaic::extension::Manifest::AssetDownloadState::DONE);
    }
    // The suffix keeps the saved copy apart from the input file.
    manifest->saveToFile(path + ".out");
    other->release();
    manifest->release();
    std::remove((path + ".out").c_str());
    return 0;
}
