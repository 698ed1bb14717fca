#!/usr/bin/python3
"""GNOME's side of the shared thumbnail cache, for the thumbnail tests.

  gnome-thumbnails.py probe          exits 0 when GnomeDesktop's factory can be loaded
  gnome-thumbnails.py lookup FILE... prints, one JSON object a line, GLib's URI of each file and
                                     the thumbnail GnomeDesktop finds for it (null when none)
  gnome-thumbnails.py save FILE...   writes a 64x40 thumbnail of each file, as GNOME would

The cache is the one under $XDG_CACHE_HOME.
"""
import json
import os
import sys

import gi

gi.require_version("GnomeDesktop", "3.0")
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib, GnomeDesktop  # noqa: E402


def main():
    mode, files = sys.argv[1], sys.argv[2:]
    if mode == "probe":
        return 0
    factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.LARGE)
    for name in files:
        uri = GLib.filename_to_uri(name, None)
        mtime = int(os.stat(name).st_mtime)
        if mode == "lookup":
            print(json.dumps({"file": name, "uri": uri, "thumbnail": factory.lookup(uri, mtime)}))
        elif mode == "save":
            pixbuf = GdkPixbuf.Pixbuf.new(GdkPixbuf.Colorspace.RGB, True, 8, 64, 40)
            pixbuf.fill(0xFF8000FF)
            factory.save_thumbnail(pixbuf, uri, mtime)
        else:
            return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
