"""What the hot-update checks lay out: files by their MD5, the manifest a
server publishes for them, and the loopback https server itself."""

import hashlib
import json
import os
import shutil
import subprocess

from script_game import start_peer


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


def start_https_peer(peers, server, certs, lifetime):
    """A loopback https server of the files under `server`, its certificate
    made in `certs` (trusted through TESSARO_CA_FILE=certs/ca.pem), ending by
    itself after `lifetime` seconds: the process and its port."""
    subprocess.run(["sh", os.path.join(peers, "make_test_ca.sh"), certs], check=True, timeout=60)
    peer = start_peer(peers, "http_peer.py", "--root", server, "--cert",
                      os.path.join(certs, "server.pem"),
                      "--key", os.path.join(certs, "server.key"), "--lifetime", str(lifetime))
    return peer, int(peer.stdout.readline())


def update_server(peers, work, lifetime):
    """work emptied for a hot update, with work/server served by a loopback
    https peer (start_https_peer) and the environment of a game that trusts
    it and keeps its user data in work/xdg: the server folder, the peer, its
    port and the environment."""
    shutil.rmtree(work, ignore_errors=True)
    server = os.path.join(work, "server")
    certs = os.path.join(work, "certs")
    os.makedirs(server)
    peer, port = start_https_peer(peers, server, certs, lifetime)
    env = dict(os.environ, TESSARO_CA_FILE=os.path.join(certs, "ca.pem"),
               XDG_DATA_HOME=os.path.join(work, "xdg"))
    return server, peer, port, env
