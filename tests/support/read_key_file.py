#!/usr/bin/python3
"""Reads one key of a registry export the way regedit's import would, independently of
the program's own reader, and prints its values one per line: "name=value", where a
REG_DWORD is a decimal number, an eight-byte REG_BINARY a double, anything else hex.

Usage: read_key_file.py <file> <key line content, e.g. HKEY_CURRENT_USER\\Software\\Kronalt>
"""
import struct
import sys


def decode(data):
    if data.startswith(b"\xff\xfe"):
        return data[2:].decode("utf-16-le")
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def logical_lines(text):
    pending = ""
    for raw in text.replace("\r\n", "\n").split("\n"):
        line = pending + raw.strip()
        if line.endswith("\\") and "=" in line:
            pending = line[:-1]
            continue
        pending = ""
        yield line


def main():
    path, key = sys.argv[1], sys.argv[2]
    with open(path, "rb") as f:
        text = decode(f.read())
    lines = list(logical_lines(text))
    if not lines or lines[0] not in ("Windows Registry Editor Version 5.00", "REGEDIT4"):
        print("no header", file=sys.stderr)
        return 1
    inside = False
    values = {}
    for line in lines[1:]:
        if line.startswith("["):
            inside = line[1:-1].lower() == key.lower()
            continue
        if not inside or not line.startswith('"') or '"=' not in line:
            continue
        name, data = line[1:].split('"=', 1)
        if data.startswith("dword:"):
            values[name] = str(int(data[6:], 16))
        elif data.startswith("hex:"):
            raw = bytes(int(b, 16) for b in data[4:].split(",") if b)
            values[name] = repr(struct.unpack("<d", raw)[0]) if len(raw) == 8 else raw.hex()
        else:
            values[name] = data
    for name, value in values.items():
        print(f"{name}={value}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
