"""Reading and writing the text sources of the master database.

Row files (data/master/rows/<table>.tsv): first line the field names, then one
record a line, values separated by TAB.  Table files (data/master/coefficients/
<table>.tbl): a definition block ("table", "field", "index" lines), then "data"
and the records.  Empty cell = Null, `""` = empty string, escapes \\t \\n \\\\.
"""

import math
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MASTER = os.path.join(ROOT, "data", "master")
ROWS = os.path.join(MASTER, "rows")
COEFFICIENTS = os.path.join(MASTER, "coefficients")


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append({"t": "\t", "n": "\n", "\\": "\\"}.get(n, "\\" + n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def number(value, digits=4):
    """A number as the data files hold it: no exponent, no trailing zeros."""
    if isinstance(value, bool):
        return "True" if value else "False"
    if isinstance(value, int):
        return str(value)
    v = round(float(value), digits)
    if v == 0:
        v = 0.0
    text = ("%." + str(digits) + "f") % v
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text if text not in ("-0", "") else "0"


def cell(value):
    if value is None:
        return ""
    if isinstance(value, str):
        return '""' if value == "" else escape(value)
    return number(value)


def write_rows(table, fields, records):
    path = os.path.join(ROWS, table + ".tsv")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(fields) + "\n")
        for r in records:
            f.write("\t".join(cell(v) for v in r) + "\n")
    return path


def write_table(table, keys, results, records, comment=(), digits=4):
    """keys and results: lists of (name, type) pairs; keys form MainKey."""
    path = os.path.join(COEFFICIENTS, table + ".tbl")
    lines = ["# " + c if c else "#" for c in comment]
    lines.append("table " + table)
    for name, typ in list(keys) + list(results):
        lines.append("field %s %s" % (name, typ))
    lines.append("index MainKey primary unique " + " ".join(n for n, _ in keys))
    lines.append("data")
    for r in records:
        vals = []
        for v in r:
            vals.append(cell(v) if not isinstance(v, float) else number(v, digits))
        lines.append("\t".join(vals))
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return path


def read_rows(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    fields = lines[0].split("\t")
    recs = []
    for ln in lines[1:]:
        if ln == "":
            continue
        vals = [parse_cell(v) for v in ln.split("\t")]
        recs.append(dict(zip(fields, vals)))
    return fields, recs


def parse_cell(v):
    if v == "":
        return None
    if v == '""':
        return ""
    return unescape(v)


def read_table(path):
    """Returns (name, fields [(name, type, size)], indexes, records as lists of texts)."""
    name = None
    fields = []
    indexes = []
    records = []
    in_data = False
    with open(path, encoding="utf-8") as f:
        for ln in f.read().split("\n"):
            if in_data:
                if ln != "":
                    records.append([parse_cell(v) for v in ln.split("\t")])
                continue
            if ln.startswith("#") or ln.strip() == "":
                continue
            parts = ln.split()
            if parts[0] == "table":
                name = ln[len("table "):]
            elif parts[0] == "field":
                size = None
                if "size" in parts:
                    size = int(parts[parts.index("size") + 1])
                fields.append((parts[1], parts[2], size))
            elif parts[0] == "index":
                indexes.append(parts[1:])
            elif parts[0] == "data":
                in_data = True
    return name, fields, indexes, records


def cp932_len(text):
    return len(text.encode("cp932"))


def circle(d_mm):
    return math.pi * (d_mm / 1000.0 / 2.0) ** 2
