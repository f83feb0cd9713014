#!/usr/bin/env python3
"""Lays out scene, template and tuning JSON files so a person can read and edit them.

Two-space indent; a list of plain values (a vector, a colour, a list of numbers) stays on one line;
a small object of plain values (a component with a few numbers) too, when it fits in 100 columns.
The content never changes: the script checks that every file it writes reads back to the same value.

    tools/format_json.py FILE...        lay out the given files in place
    tools/format_json.py --check FILE...  exit 1 and name the files that are not laid out
"""
import json
import sys

WIDTH = 100


def plain(v):
    return not isinstance(v, (list, dict))


def one_line(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def lay_out(v, indent=0):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(v, list):
        if not v:
            return "[]"
        if all(plain(x) for x in v):
            return one_line(v)
        return "[\n" + ",\n".join(inner + lay_out(x, indent + 1) for x in v) + "\n" + pad + "]"
    if isinstance(v, dict):
        if not v:
            return "{}"
        flat = one_line(v)
        if all(plain(x) or (isinstance(x, list) and all(plain(y) for y in x)) for x in v.values()) \
                and len(flat) + len(pad) <= WIDTH:
            return flat
        items = [inner + json.dumps(k, ensure_ascii=False) + ": " + lay_out(x, indent + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return one_line(v)


def main(argv):
    check = "--check" in argv
    files = [a for a in argv if a != "--check"]
    bad = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        value = json.loads(text)
        out = lay_out(value) + "\n"
        if json.loads(out) != value:
            sys.exit(f"{path}: the layout would change the content; nothing written")
        if out != text:
            if check:
                bad.append(path)
            else:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(out)
    if bad:
        print("not laid out: " + " ".join(bad))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
