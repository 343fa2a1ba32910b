"""Writes data/master/rows/局部抵抗.tsv from catalogue.py."""

from catalogue import TYPES, level1, symbol_ids
from mdio import write_rows
import names


def records():
    order = sorted(TYPES, key=lambda d: (d["cls"], d["num"]))
    position = {d["num"]: i + 1 for i, d in enumerate(order)}
    out = []
    for d in TYPES:
        sym, mask = symbol_ids(d)
        labels = [d["labels"].get(c, "") for c in range(16)]
        out.append(
            [d["num"], position[d["num"]], d["name"], level1(d), d["cls"]]
            + labels
            + [d["rule"], d["gov"], d["hb"], d["kin"], d["kout"], "Z%03d.bmp" % d["num"], sym, mask]
        )
    return out


def main():
    write_rows(names.CATALOGUE_TABLE, names.CATALOGUE_FIELDS, records())


if __name__ == "__main__":
    main()
