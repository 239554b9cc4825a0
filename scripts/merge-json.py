#!/usr/bin/env python3
"""Three-way merge of the sample JSON sources (git merge driver; see docs/content.md).

Usage: merge-json.py BASE OURS THEIRS [PATH]; the result is written over OURS.

Objects merge key by key; lists of rows merge row by row, matched by their first key (an "Id",
"Key", "ShopID", "path" ..., a repeated value by its order) when every row has it, otherwise by
keeping our list and adding the rows only the other side added. A value that both sides changed
differently keeps ours, is named on standard error and makes the merge fail, so the person merging
looks at it. The output keeps short objects and rows on one line, as the sources are written.
"""
import json
import sys

MISSING = object()
conflicts = []
notes = []


def row_key(rows_sets):
    """The first key of the rows when every row of every side has it, else None."""
    first = None
    for rows in rows_sets:
        for row in rows:
            if not isinstance(row, dict) or not row:
                return None
            if first is None:
                first = next(iter(row))
            if first not in row:
                return None
    return first


def identities(rows, key):
    """Each row's identity: its key's value and, for a repeated value, which one it is."""
    seen = {}
    out = []
    for row in rows:
        value = json.dumps(row[key], sort_keys=True)
        n = seen.get(value, 0)
        seen[value] = n + 1
        out.append((value, n))
    return out


def merge(base, ours, theirs, path):
    if ours == theirs:
        return ours
    if ours == base:
        return theirs
    if theirs == base:
        return ours
    if isinstance(ours, dict) and isinstance(theirs, dict):
        base_d = base if isinstance(base, dict) else {}
        out = {}
        keys = list(ours.keys()) + [k for k in theirs.keys() if k not in ours]
        for k in keys:
            v = merge(base_d.get(k, MISSING), ours.get(k, MISSING), theirs.get(k, MISSING), path + "/" + k)
            if v is not MISSING:
                out[k] = v
        return out
    if isinstance(ours, list) and isinstance(theirs, list):
        base_l = base if isinstance(base, list) else []
        key = row_key([base_l, ours, theirs])
        if key is not None:
            b = dict(zip(identities(base_l, key), base_l))
            t = dict(zip(identities(theirs, key), theirs))
            out = []
            done = set()
            for i, r in zip(identities(ours, key), ours):
                done.add(i)
                v = merge(b.get(i, MISSING), r, t.get(i, MISSING), f"{path}[{key}={r[key]}]")
                if v is not MISSING:
                    out.append(v)
            for i, r in zip(identities(theirs, key), theirs):
                if i not in done and i not in b:
                    out.append(r)
            return out
        out = list(ours)
        for r in theirs:
            if r not in base_l and r not in out:
                out.append(r)
        return out
    if ours is MISSING or theirs is MISSING:
        # Removed on one side and changed on the other: keep the change.
        return theirs if ours is MISSING else ours
    if base is MISSING:
        # Both sides added the same entry with other values (two wordings of one text key):
        # ours is kept without failing the merge.
        notes.append(path or "/")
        return ours
    conflicts.append(path or "/")
    return ours


def dump(value, indent=0):
    compact = json.dumps(value, ensure_ascii=False)
    if not isinstance(value, (dict, list)) or len(compact) + indent <= 150 or is_row(value):
        return compact
    pad = " " * (indent + 2)
    if isinstance(value, list):
        inner = (",\n").join(pad + dump(v, indent + 2) for v in value)
        return "[\n" + inner + "\n" + " " * indent + "]" if value else "[]"
    inner = (",\n").join(pad + json.dumps(k, ensure_ascii=False) + ": " + dump(v, indent + 2) for k, v in value.items())
    return "{\n" + inner + "\n" + " " * indent + "}" if value else "{}"


def is_row(value):
    return isinstance(value, dict) and all(not isinstance(v, (dict, list)) or len(json.dumps(v)) < 60 for v in value.values())


def load(name):
    with open(name, encoding="utf-8") as f:
        text = f.read()
    return json.loads(text) if text.strip() else MISSING


def main():
    base_name, ours_name, theirs_name = sys.argv[1:4]
    path = sys.argv[4] if len(sys.argv) > 4 else ours_name
    try:
        base, ours, theirs = load(base_name), load(ours_name), load(theirs_name)
    except (OSError, ValueError) as e:
        print(f"merge-json: {path}: cannot read a side ({e})", file=sys.stderr)
        return 1
    result = merge(base, ours, theirs, "")
    with open(ours_name, "w", encoding="utf-8") as f:
        f.write(dump(result) + "\n")
    for n in notes:
        print(f"merge-json: {path}: both sides added {n} differently; ours kept", file=sys.stderr)
    for c in conflicts:
        print(f"merge-json: {path}: both sides changed {c}; ours kept", file=sys.stderr)
    return 1 if conflicts else 0


if __name__ == "__main__":
    sys.exit(main())
