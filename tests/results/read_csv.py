"""Reads a CSV file with Python's csv module, a reader independent of the program, and
prints its records as JSON. Arguments: the file, its encoding (utf-8-sig for the
German style, which starts with a byte order mark; utf-8 for the plain one) and the
delimiter."""
import csv
import json
import sys


def main(path, encoding, delimiter):
    with open(path, encoding=encoding, newline="") as file:
        records = list(csv.reader(file, delimiter=delimiter, strict=True))
    json.dump(records, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(*sys.argv[1:4])
