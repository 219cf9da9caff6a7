#!/usr/bin/env python3
"""Writes mosaic.h: one include per public engine header.

The script host and its bindings are left out (they carry the SpiderMonkey
headers); so are the headers that only the engine's own sources use.

    tools/make_umbrella.py [repo root]
"""
import pathlib
import sys

FOLDERS = ["foundation", "platform", "platform/linux", "renderer", "scene", "actions", "audio",
           "storage", "3d", "physics", "physics3d", "navmesh", "ui", "editor-support/studio",
           "editor-support/builder", "editor-support/skeletal", "particle3d/system",
           "particle3d/script", "particle3d/emitters", "particle3d/affectors",
           "particle3d/observers", "particle3d/behaviours", "particle3d/renderers", "network"]
# Headers that only the engine's own sources include.
INTERNAL = {
    "engine/platform/BlockCompression.h",
    "engine/ui/LabelFit.h",
    "extensions/GUI/RetainedSlot.h",
    "engine/ui/Scale9FrameCopy.h",
    "engine/editor-support/builder/ColorOpacityBlendProperties.h",
    "engine/editor-support/skeletal/SkeletalAlloc.h",
}

root = pathlib.Path(sys.argv[1]
                    if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
headers = []
for folder in FOLDERS:
    for header in sorted((root / "engine" / folder).glob("*.h")):
        rel = header.relative_to(root).as_posix()
        if rel not in INTERNAL:
            headers.append(rel)
# Extensions above the core.
for folder in ["assets-manager", "GUI"]:
    for header in sorted((root / "extensions" / folder).glob("*.h")):
        rel = header.relative_to(root).as_posix()
        if rel not in INTERNAL:
            headers.append(rel)

text = ["#pragma once",
        "// Umbrella header: the public engine API. The script host is included",
        "// separately: engine/scripting/js-bindings/manual/ScriptingCore.h.",
        "// Written by tools/make_umbrella.py.",
        ""]
text += ['#include "%s"' % h for h in headers]
(root / "mosaic.h").write_text("\n".join(text) + "\n")
print("mosaic.h: %d headers" % len(headers))
