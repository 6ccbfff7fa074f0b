#!/usr/bin/python3
# Renders the PNG sizes of the application icon from its SVG drawing. Run it after a
# change of public/kestrune-icon.svg; the PNG files are kept in the repository.
import pathlib

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

public = pathlib.Path(__file__).resolve().parent.parent / "public"
for size in (32, 64, 128, 192, 512):
    image = GdkPixbuf.Pixbuf.new_from_file_at_size(str(public / "kestrune-icon.svg"), size, size)
    image.savev(str(public / f"kestrune-icon-{size}.png"), "png", ["compression"], ["9"])
