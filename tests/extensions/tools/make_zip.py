#!/usr/bin/env python3
"""Writes a ZIP archive for the hot-update tests.

make_zip.py OUT ENTRY...  where ENTRY is NAME=TEXT (a file), NAME/ (a folder)
or NAME@TARGET (a symbolic link entry pointing at TARGET)."""
import stat, sys, zipfile

with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for entry in sys.argv[2:]:
        if "@" in entry:
            name, target = entry.split("@", 1)
            info = zipfile.ZipInfo(name)
            info.create_system = 3
            info.external_attr = (stat.S_IFLNK | 0o777) << 16
            z.writestr(info, target)
        elif entry.endswith("/"):
            z.writestr(zipfile.ZipInfo(entry), b"")
        else:
            name, text = entry.split("=", 1)
            z.writestr(name, text)
