#!/usr/bin/env python3
"""Writes a ZIP archive for the hot-update tests.

make_zip.py OUT ENTRY...  where ENTRY is NAME=TEXT (a file), NAME/ (a folder),
NAME@TARGET (a symbolic link entry pointing at TARGET), NAME%COUNT (a file of
COUNT zero bytes, streamed: a small archive that unpacks to a lot) or
NAME~SIZE=TEXT (a file holding TEXT whose headers state SIZE bytes: a lie)."""
import stat, struct, sys, zipfile

lies = {}
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for entry in sys.argv[2:]:
        if "~" in entry.split("=", 1)[0]:
            name, text = entry.split("=", 1)
            name, size = name.split("~", 1)
            z.writestr(name, text)
            lies[len(z.filelist) - 1] = int(size)
        elif "=" not in entry and "%" in entry:
            name, count = entry.split("%", 1)
            left = int(count)
            info = zipfile.ZipInfo(name)
            info.compress_type = zipfile.ZIP_DEFLATED
            with z.open(info, "w") as f:
                chunk = b"\0" * (1 << 20)
                while left > 0:
                    f.write(chunk[: min(left, len(chunk))])
                    left -= len(chunk)
        elif "@" in entry:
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
    # The central directory states the lie as it is written; the local
    # header is mended after, so both say the same.
    for index, size in lies.items():
        z.filelist[index].file_size = size
written = zipfile.ZipFile(sys.argv[1]).infolist()
offsets = [(info.header_offset, lies[i]) for i, info in enumerate(written) if i in lies]
if offsets:
    with open(sys.argv[1], "r+b") as f:
        for offset, size in offsets:
            f.seek(offset + 22)
            f.write(struct.pack("<I", size))
