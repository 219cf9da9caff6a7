#!/usr/bin/env python3
"""Every place in the tree that makes a thread or runs a transfer of its own,
against the list of those allowed, each with what bounds it. A new place
fails until it is on a bounded pool (for a transfer: the transfer engine)
and listed here; a listed place that is gone fails too, so the list stays
what the tree does.

    check_thread_sites.py SOURCE_DIR
"""

import os
import re
import sys

# The checks' one report lives beside the shell checks.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shell"))
from script_game import report

FOLDERS = ["engine", "shell", "extensions"]

# What makes a thread, or a transfer that blocks a thread of its own.
MAKERS = re.compile(
    r"std::thread\s*\(|std::thread>\s*\(|new\s+std::thread|std::thread\s*\(\[|std::async\s*\("
    r"|pthread_create\s*\(|startNetworkThread\s*\(&|[tT]hreads\.emplace_back\("
    r"|curl_easy_perform\s*\("
    r"|curl_multi_init\s*\(")

# file -> (how many sites, what bounds them)
ALLOWED = {
    "engine/network/NetworkThreads.cpp": (1, "the one place network threads are made, for "
                                          "the transfer engine and each WebSocket"),
    "engine/network/TransferEngine.cpp": (2, "the transfer engine: one multi handle, one thread "
                                             "for every HTTP transfer"),
    "engine/network/WebSocket.cpp": (
        1, "a WebSocket's thread: at most ContentLimits::kMostOpenWebSockets"),
    "shell/services/WebTransfer.cpp": (1, "the shell's queue: at most its 4 workers, each waiting "
                                          "on the transfer engine"),
    "engine/renderer/TextureCache.cpp": (1, "the texture cache's one loader thread"),
    "engine/editor-support/studio/DataReaderHelper.cpp": (1,
                                                          "the data reader's one loading thread"),
    "engine/foundation/AsyncTaskPool.cpp": (1,
                                            "one thread for each of the pool's fixed task types"),
    "engine/platform/RenderThread.cpp": (1, "the one render thread"),
    "engine/platform/linux/AccelerometerDispatcher.cpp": (1, "the one accelerometer source"),
    "engine/platform/linux/LazyLibrary.cpp": (1, "the one opening of the system-font libraries"),
    "engine/platform/linux/EGLRenderer.cpp": (1, "the one start of the surfaceless display"),
    "engine/audio/AudioPlayer.cpp": (
        1, "a streaming player's refill: at most kAudioEngineMaxInstances"),
    "engine/audio/CDAudioManager.cpp": (1, "the manager's one start"),
    "engine/audio/linux/AudioFilePlayer.cpp": (1, "every file player's refill in turn: at most "
                                               "ContentLimits::kMostFilePlayerRefillThreads"),
    "engine/audio/CDSoundEngine.cpp": (1, "a sound engine's asynchronous loads in their order: at "
                                          "most ContentLimits::kMostAsyncSoundLoadThreads"),
    "engine/platform/Application.cpp": (1, "the reaping of every opened URL's program in turn: at "
                                           "most ContentLimits::kMostURLReaperThreads"),
    "shell/VoiceRecorder.cpp": (1, "the recorder's one capture thread"),
    "engine/storage/LocalStorage.cpp": (1, "the open store's one checkpointing thread"),
    "engine/platform/linux/ProcessStart.cpp": (1, "the malloc arenas' making at start: "
                                               "ContentLimits::kMaxMallocArenas at most, "
                                               "joined before it returns"),
}


def sites(root):
    found = {}
    for folder in FOLDERS:
        for base, _dirs, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith((".cpp", ".h", ".c")):
                    continue
                path = os.path.join(base, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        code = line.split("//", 1)[0]
                        if MAKERS.search(code):
                            found.setdefault(rel, []).append("%d: %s" % (number, line.strip()))
    return found


def main():
    root = sys.argv[1]
    found = sites(root)
    problems = []
    for rel, lines in sorted(found.items()):
        if rel not in ALLOWED:
            problems.append(
                "%s makes a thread or a transfer of its own outside the named pools:\n    %s"
                            % (rel, "\n    ".join(lines)))
        elif len(lines) != ALLOWED[rel][0]:
            problems.append("%s has %d such places, %d listed (%s):\n    %s"
                            % (rel, len(lines), ALLOWED[rel][0], ALLOWED[rel][1],
                               "\n    ".join(lines)))
    for rel in sorted(set(ALLOWED) - set(found)):
        problems.append("%s is listed but makes no thread now: take it off the list" % rel)
    return report("", problems, "thread sites check passed: %d files, each bounded" % len(found))


if __name__ == "__main__":
    sys.exit(main())
