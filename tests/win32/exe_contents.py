#!/usr/bin/env python3
"""Checks what Korvane.exe carries for a bare Windows:

- it imports only DLLs that come with Windows (the import table, read by objdump, and every
  DLL named in the program, which covers the delay-loaded ones);
- its manifest asks for Common Controls 6, runs as invoker and names the Windows versions;
- its application icon holds the 16, 20, 24, 32, 40, 48, 64 and 256-pixel images, the 16-pixel
  one a 32-bit bitmap (the notification area makes its icon from it);
- its version resource names the product and the version of the build.

    exe_contents.py OBJDUMP KORVANE.exe VERSION
"""
import re
import struct
import subprocess
import sys

# What Korvane takes from Windows itself; any other DLL would have to ship beside the exe.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "gdiplus.dll", "kernel32.dll",
    "msimg32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "winmm.dll",
}
ICON_SIDES = [16, 20, 24, 32, 40, 48, 64, 256]
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24

failures = []


def check(what, ok):
    print(("ok      " if ok else "FAILED  ") + what)
    if not ok:
        failures.append(what)


def sections(image):
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    count = struct.unpack_from("<H", image, pe + 6)[0]
    optional_size = struct.unpack_from("<H", image, pe + 20)[0]
    table = pe + 24 + optional_size
    for i in range(count):
        name, vsize, va, rsize, raw = struct.unpack_from("<8sIIII", image, table + 40 * i)
        yield name.rstrip(b"\0").decode(), va, max(vsize, rsize), raw


def resources(image):
    """{type: {name: bytes}} of the first language of every resource."""
    rsrc = next((s for s in sections(image) if s[0] == ".rsrc"), None)
    if rsrc is None:
        return {}
    _, base_va, size, raw = rsrc

    def directory(offset):
        named, ids = struct.unpack_from("<HH", image, raw + offset + 12)
        for i in range(named + ids):
            key, value = struct.unpack_from("<II", image, raw + offset + 16 + 8 * i)
            yield key, value

    found = {}
    for kind, kind_dir in directory(0):
        for name, name_dir in directory(kind_dir & 0x7FFFFFFF):
            _, leaf = next(directory(name_dir & 0x7FFFFFFF))
            data_va, data_size = struct.unpack_from("<II", image, raw + leaf)
            start = raw + data_va - base_va
            found.setdefault(kind, {})[name] = image[start:start + data_size]
    return found


def main():
    objdump, exe, version = sys.argv[1:4]
    image = open(exe, "rb").read()

    dump = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
    imported = {m.lower() for m in re.findall(r"DLL Name: (\S+)", dump)}
    named = {m.decode().lower() for m in re.findall(rb"[A-Za-z0-9_]+\.dll", image, re.I)}
    named |= {m.decode("utf-16-le").lower()
              for m in re.findall(rb"(?:[A-Za-z0-9_]\0)+\.\0[dD]\0[lL]\0[lL]\0", image)}
    check("the import table names DLLs", bool(imported))
    for dll in sorted(imported | named):
        check(f"{dll} comes with Windows", dll in SYSTEM_DLLS)

    found = resources(image)
    manifest = found.get(RT_MANIFEST, {}).get(1, b"").decode("utf-8", "replace")
    check("the manifest is resource 1", bool(manifest))
    dependency = re.search(r"<dependentAssembly>.*?</dependentAssembly>", manifest, re.S)
    check("the manifest depends on Common Controls 6",
          dependency is not None and all(s in dependency.group(0) for s in (
              'name="Microsoft.Windows.Common-Controls"', 'version="6.0.0.0"',
              'publicKeyToken="6595b64144ccf1df"', 'processorArchitecture="*"')))
    check("the manifest runs as invoker", 'level="asInvoker"' in manifest and 'uiAccess="false"' in manifest)
    for os_name, guid in [("7", "35138b9a-5d96-4fbd-8e2d-a2440225f93a"),
                          ("8", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38"),
                          ("8.1", "1f676c76-80e1-4239-95bb-83d0f6d0da78"),
                          ("10 and 11", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a")]:
        check(f"the manifest names Windows {os_name}", f'<supportedOS Id="{{{guid}}}"/>' in manifest)
    # Outside comments: per-monitor awareness, version 2 first, with the older forms after it.
    active = re.sub(r"<!--.*?-->", "", manifest, flags=re.S)
    awareness = re.search(r"<dpiAwareness[^>]*>([^<]*)</dpiAwareness>", active)
    check("the manifest asks for per-monitor DPI awareness, version 2 first",
          awareness is not None and [a.strip() for a in awareness.group(1).split(",")][:2] == [
              "PerMonitorV2", "PerMonitor"])
    check("the manifest's older DPI awareness is per monitor",
          re.search(r"<dpiAware[^>]*>\s*true/pm\s*</dpiAware>", active) is not None)

    groups = found.get(RT_GROUP_ICON, {})
    check("the application icon is the first icon group, id 1", sorted(groups)[:1] == [1])
    group = groups.get(1, b"\0" * 6)
    count = struct.unpack_from("<H", group, 4)[0]
    entries = [struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i) for i in range(count)]
    sides = sorted(e[0] or 256 for e in entries)
    check(f"the application icon holds {ICON_SIDES} pixels (it holds {sides})", sides == ICON_SIDES)
    images = found.get(RT_ICON, {})
    check("every image of the icon is there", all(e[7] in images for e in entries))
    small = next((images.get(e[7], b"") for e in entries if e[0] == 16), b"")
    check("the 16-pixel image is a 32-bit bitmap with its mask (1128 bytes)",
          len(small) == 1128 and struct.unpack_from("<IiiHH", small, 0) == (40, 16, 32, 1, 32))
    large = next((images.get(e[7], b"") for e in entries if e[0] == 0), b"")
    check("the 256-pixel image is a PNG", large.startswith(b"\x89PNG\r\n\x1a\n"))

    info = found.get(RT_VERSION, {}).get(1, b"")
    text = info.decode("utf-16-le", "replace")
    def value(key):
        m = re.search(key + r"\0+([^\0]*)\0", text)
        return m.group(1) if m else None
    check("the version resource names the product Korvane", value("ProductName") == "Korvane")
    check(f"the version resource carries version {version}",
          value("FileVersion") == version and value("ProductVersion") == version)
    check("the version resource has a description", bool(value("FileDescription")))
    check("the version resource has the copyright line",
          value("LegalCopyright") == "Copyright (C) 2026 the Korvane developers")
    major, minor, patch = (int(p) for p in version.split("."))
    fixed = info.find(struct.pack("<I", 0xFEEF04BD))
    check("the fixed file version is the build's",
          fixed >= 0 and struct.unpack_from("<II", info, fixed + 8) == ((major << 16) | minor, patch << 16))

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
