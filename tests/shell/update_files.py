"""What the hot-update checks lay out: files by their MD5, and the manifest a
server publishes for them."""

import hashlib
import json
import os


def md5(data):
    return hashlib.md5(data).hexdigest()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def manifest(version, assets, base, package, search_paths=None):
    """The manifest of `assets` (name: bytes) at `version`, its files under
    `package`, the manifests themselves under `base`."""
    document = {"version": version, "packageUrl": package,
                "remoteManifestUrl": base + "project.manifest",
                "remoteVersionUrl": base + "version.manifest",
                "assets": {k: {"md5": md5(v)} for k, v in assets.items()}}
    if search_paths is not None:
        document["searchPaths"] = search_paths
    return json.dumps(document).encode()
