#!/usr/bin/env python3
"""Fails on any #include of the project's own code that goes against the table of
allowed uses in docs/architecture.md, naming the file and line.

The table stands between the lines "<!-- layers -->" and "<!-- /layers -->": one row
per folder, the folder in backticks in the first cell and the folders it may use in
the second ("nothing", "everything", or backticked names). A file belongs to the
longest folder of the table that its path starts with; so does an included header.
A folder may always use itself. Folders outside the table (tests, bench) are not
checked.
"""
import re
import sys
from pathlib import Path

root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2])
page = (root / "docs" / "architecture.md").read_text(encoding="utf-8")
table = re.search(r"<!-- layers -->(.*?)<!-- /layers -->", page, re.S)
if not table:
    sys.exit("docs/architecture.md: no table of allowed uses between <!-- layers --> markers")

allowed = {}
for row in table.group(1).splitlines():
    cells = [cell.strip() for cell in row.strip().strip("|").split("|")]
    if len(cells) < 2 or not cells[0].startswith("`"):
        continue
    folder = cells[0].strip("`")
    uses = re.findall(r"`([^`]+)`", cells[1])
    allowed[folder] = {"*"} if cells[1].startswith("everything") else set(uses)


def folder_of(path):
    owners = [f for f in allowed if path == f or path.startswith(f + "/")]
    return max(owners, key=len) if owners else None


include = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
problems = []
checked = 0
tops = sorted({folder.split("/")[0] for folder in allowed})
for source in sorted(path for top in tops for path in (root / top).rglob("*")):
    if source.suffix not in {".h", ".cpp"} or not source.is_file():
        continue
    relative = source.relative_to(root).as_posix()
    owner = folder_of(relative)
    if owner is None:
        continue
    checked += 1
    for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
        match = include.match(line)
        if not match:
            continue
        used = folder_of(match.group(1))
        if used is None or used == owner or "*" in allowed[owner] or used in allowed[owner]:
            continue
        problems.append(f"{relative}:{number}: {owner}/ may not use {used}/ "
                        f"(#include \"{match.group(1)}\")")

for problem in problems:
    print(problem)
print(f"{checked} files checked, {len(problems)} includes against the layers")
sys.exit(1 if problems else 0)
