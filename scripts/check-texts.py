#!/usr/bin/env python3
"""Lists the text keys the client code asks for that have no row in a Language table.

    scripts/check-texts.py [--source DIR] [--language FILE] [--list]

Scans the C++ sources under client/ and apps/ (tests excluded) for the keys given to
Strings::Get, Strings::Format and Strings::TryGet, and to the helpers that pass one of their
parameters on to those (a local `Label(go, name, ..., key)`, `Toast(key)` and the like: a helper
defined in a file counts in that file and in the files that include the header of the same name).

  - a plain literal ("Lobby_Play") needs its own row;
  - a literal built on at run time ("RankModeGuidePopup_Desc" + std::to_string(n)) or a format
    ("RndUnlock_Poster_{0}") needs at least one row that it can become; the rows for the indexes
    the sample data reaches are kept by hand.

Prints one line per missing key (file:line: key) and exits 1 when any is missing; --list prints
every key found with its kind. Python 3 standard library only.
"""
import argparse
import json
import os
import re
import sys

LOOKUP = re.compile(r"\bStrings::(?:Get|Format|TryGet)\s*\(")
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
KEY_SHAPE = re.compile(r"^[A-Za-z][A-Za-z0-9_]*(?:\{[0-9a-z]*\}[A-Za-z0-9_]*)*$")
PARAM_TYPES = re.compile(r"(?:std::string_view|const\s+std::string\s*&|const\s+char\s*\*)\s*(\w+)\s*$")
FUNC_DEF = re.compile(r"(?:\bauto\s+(\w+)\s*=\s*\[[^\]]*\]\s*|\b(\w+)\s*)\(")
INCLUDE = re.compile(r'#include\s+"([^"]+)"')


def strip_comments(text):
    """Blanks comments and keeps string literals and line numbers."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"' and not text.startswith('R"', i - 1):
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def matching(text, start, open_ch, close_ch):
    """Index of the bracket closing the one at `start` (string literals skipped), or -1."""
    depth, i, n = 0, start, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            m = STRING.match(text, i)
            i = m.end() if m else i + 1
            continue
        if c == open_ch:
            depth += 1
        elif c == close_ch:
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return -1


def split_args(inner):
    """The top-level comma-separated arguments of a call's inside."""
    args, depth, cur, i = [], 0, [], 0
    while i < len(inner):
        c = inner[i]
        if c == '"':
            m = STRING.match(inner, i)
            if m:
                cur.append(m.group(0))
                i = m.end()
                continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "<" and re.match(r"<\s*[\w:]+\s*>", inner[i:]):
            m = re.match(r"<\s*[\w:]+\s*>", inner[i:])
            cur.append(m.group(0))
            i += m.end()
            continue
        if c == "," and depth == 0:
            args.append("".join(cur))
            cur = []
        else:
            cur.append(c)
        i += 1
    if cur or args:
        args.append("".join(cur))
    return args


def keys_in(arg):
    """(key, kind) for each text-key literal of an argument: "key", "format" or "prefix" (a
    literal, or a choice of literals, that a `+` further on joins a value to)."""
    found, depth, i = [], 0, 0
    while i < len(arg):
        c = arg[i]
        if c == '"':
            m = STRING.match(arg, i)
            if m:
                value = m.group(1)
                if value and KEY_SHAPE.match(value):
                    if "{" in value:
                        found.append((value, "format"))
                    elif joined_later(arg, m.end(), depth):
                        found.append((value, "prefix"))
                    else:
                        found.append((value, "key"))
                i = m.end()
                continue
        depth += c in "([{"
        depth -= c in ")]}"
        i += 1
    return found


def joined_later(arg, start, depth):
    """Whether a `+` follows at the literal's bracket depth or further out."""
    level = depth
    for c in STRING.sub('""', arg[start:]):
        level += c in "([{"
        level -= c in ")]}"
        if c == "+" and level <= depth:
            return True
    return False


NOT_VARIABLES = {"std", "rk", "fmt", "net", "string", "string_view", "to_string", "size_t", "true", "false",
                 "nullptr", "this", "static_cast", "const", "auto", "int", "format"}


def variables_in(arg):
    """The lower-case names (variables, fields) an argument is built from."""
    names = set()
    for m in re.finditer(r"(?<![\w.>])([a-z_]\w*)\b(?!\s*(?:\(|::|<|\.|->))", STRING.sub('""', arg)):
        if m.group(1) not in NOT_VARIABLES:
            names.add(m.group(1))
    return names


def simple_value(expression):
    """A literal, a choice of literals or a literal formatted or joined with values."""
    rest = STRING.sub('""', expression)
    rest = re.sub(r"\b(?:fmt::format|rk::net::Format|std::to_string|std::string|static_cast<[\w:]+>)\s*\(", "(", rest)
    return '""' in rest and not re.search(r"[\w>]\s*\(", rest)


def pattern_of(key, kind):
    if kind == "prefix":
        return re.compile(re.escape(key) + r".+$")
    parts = re.split(r"\{[0-9a-z]*\}", key)
    return re.compile(".+".join(re.escape(p) for p in parts) + "$")


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def wrappers_in(text):
    """{name: parameter indexes} of the helpers that look a parameter up as a text key."""
    found = {}
    for m in FUNC_DEF.finditer(text):
        name = m.group(1) or m.group(2)
        if name in ("if", "for", "while", "switch", "return", "sizeof", "Get", "Format", "TryGet"):
            continue
        open_paren = m.end() - 1
        close = matching(text, open_paren, "(", ")")
        if close < 0:
            continue
        after = text[close + 1:close + 200]
        body_start = re.match(r"\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*|final\s*)*(?:->\s*[\w:<>&* ]+)?\s*\{", after)
        if not body_start:
            continue
        brace = close + 1 + body_start.end() - 1
        end = matching(text, brace, "{", "}")
        if end < 0:
            continue
        body = text[brace:end]
        params = split_args(text[open_paren + 1:close])
        for index, p in enumerate(params):
            pm = PARAM_TYPES.search(p.split("=")[0].strip())
            if not pm:
                continue
            if re.search(r"\bStrings::(?:Get|Format|TryGet)\s*\(\s*" + re.escape(pm.group(1)) + r"\s*[,)]", body):
                found.setdefault(name, set()).add(index)
    return found


def calls(text, name, members):
    """The argument lists of the calls of `name` (and of `x.name(...)` when `members`)."""
    before = r"(?<![\w:])" if members else r"(?<![\w.:>])"
    for m in re.finditer(before + re.escape(name) + r"\s*\(", text):
        open_paren = m.end() - 1
        close = matching(text, open_paren, "(", ")")
        if close > 0:
            yield m.start(), split_args(text[open_paren + 1:close])


def sources(root):
    for top in ("client", "apps"):
        for d, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(x for x in dirs if x not in ("tests", "fuzz"))
            for f in sorted(files):
                if f.endswith((".cpp", ".h")):
                    yield os.path.join(d, f)


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", default=here)
    ap.add_argument("--language", default=None)
    ap.add_argument("--list", action="store_true")
    a = ap.parse_args()
    language = a.language or os.path.join(a.source, "content", "sample", "Table", "Language.json")
    try:
        with open(language, encoding="utf-8") as f:
            rows = {row["Key"] for row in json.load(f)}
    except (OSError, ValueError, KeyError, TypeError) as e:
        print(f"{language}: cannot read the Language table: {e}", file=sys.stderr)
        return 2

    texts, wrappers = {}, {}
    for path in sources(a.source):
        with open(path, encoding="utf-8", errors="replace") as f:
            texts[path] = strip_comments(f.read())
        for name, indexes in wrappers_in(texts[path]).items():
            for group in (os.path.splitext(os.path.basename(path))[0], path):
                wrappers.setdefault(group, {}).setdefault(name, set()).update(indexes)

    found = {}  # key -> (kind, first place)
    for path, text in texts.items():
        rel = os.path.relpath(path, a.source)
        for m in LOOKUP.finditer(text):
            close = matching(text, m.end() - 1, "(", ")")
            args = split_args(text[m.end():close]) if close > 0 else []
            for key, kind in keys_in(args[0] if args else ""):
                found.setdefault(key, (kind, f"{rel}:{line_of(text, m.start())}"))
        # A key kept in a variable or a field first (`key = "RndUnlock_Poster_{0}";`) and looked
        # up by that name further down the same function.
        sites, fields = [], set()
        for m in LOOKUP.finditer(text):
            close = matching(text, m.end() - 1, "(", ")")
            args = split_args(text[m.end():close]) if close > 0 else []
            sites.append((m.start(), variables_in(args[0] if args else "")))
            fields |= set(re.findall(r"(?:\.|->)\s*([a-z]\w*)\b(?!\s*\()", STRING.sub('""', args[0] if args else "")))
        own = wrappers.get(path, {})
        helpers = {name: (indexes, True) for name, indexes in own.items()}
        for inc in INCLUDE.findall(text):
            for name, indexes in wrappers.get(os.path.splitext(os.path.basename(inc))[0], {}).items():
                helpers.setdefault(name, (indexes, False))
        for name, (indexes, members) in helpers.items():
            for pos, args in calls(text, name, members):
                for index in (i for i in sorted(indexes) if i < len(args)):
                    for key, kind in keys_in(args[index]):
                        found.setdefault(key, (kind, f"{rel}:{line_of(text, pos)}"))
                    sites.append((pos, variables_in(args[index])))
        for pos, names in sites:
            function_start = max(0, text.rfind("\n}", 0, pos), text.rfind("\n{", 0, pos))
            for name in sorted(names):
                for m in re.finditer(r"(?<![\w.>])" + re.escape(name) + r"\s*=(?!=)([^;{}]*);", text[function_start:pos]):
                    if simple_value(m.group(1)):
                        for key, kind in keys_in(m.group(1)):
                            found.setdefault(key, (kind, f"{rel}:{line_of(text, function_start + m.start())}"))

        # A field a lookup reads (`Strings::Get(popup.text)`) set to a literal anywhere in the file.
        for name in sorted(fields):
            for m in re.finditer(r"(?:\.|->)\s*" + re.escape(name) + r"\s*=(?!=)([^;{}]*);", text):
                if simple_value(m.group(1)):
                    for key, kind in keys_in(m.group(1)):
                        found.setdefault(key, (kind, f"{rel}:{line_of(text, m.start())}"))

        # A table of rows (`constexpr Reason Reasons[] = {{..., "Title_Key", ...}, ...};`) whose field
        # a lookup reads, directly or copied into the looked-up field (`popup.text = row->text;`).
        row_fields = set(fields)
        for name in sorted(fields):
            for m in re.finditer(r"(?:\.|->)\s*" + re.escape(name) + r"\s*=\s*\w+\s*(?:\.|->)\s*(\w+)\s*;", text):
                row_fields.add(m.group(1))
        for struct in re.finditer(r"\bstruct\s+(\w+)\s*\{", text):
            end = matching(text, struct.end() - 1, "{", "}")
            members = re.findall(r"([\w:<>*& ]+?)\s*\b(\w+)\s*(?:=[^;]*)?;", text[struct.end():end]) if end > 0 else []
            wanted = [i for i, (_, member) in enumerate(members) if member in row_fields]
            if not wanted:
                continue
            for table in re.finditer(r"\b" + re.escape(struct.group(1)) + r"\s+\w+\s*\[\s*\w*\s*\]\s*=\s*\{", text):
                close = matching(text, table.end() - 1, "{", "}")
                for row in split_args(text[table.end():close] if close > 0 else ""):
                    row = row.strip()
                    if not row.startswith("{"):
                        continue
                    values = split_args(row[1:row.rfind("}")])
                    for i in (i for i in wanted if i < len(values)):
                        for key, kind in keys_in(values[i]):
                            found.setdefault(key, (kind, f"{rel}:{line_of(text, table.start())}"))

    missing = 0
    for key in sorted(found):
        kind, where = found[key]
        if kind == "key":
            ok = key in rows
        else:
            pattern = pattern_of(key, kind)
            ok = any(pattern.match(r) for r in rows)
        if a.list:
            print(f"{'ok ' if ok else 'MISSING '}{kind} {key} ({where})")
        elif not ok:
            shown = key + ("..." if kind == "prefix" else "")
            print(f"{where}: no Language row for key '{shown}'")
        missing += not ok
    if missing:
        print(f"{missing} of {len(found)} text keys have no row in {os.path.relpath(language, a.source)}", file=sys.stderr)
        return 1
    print(f"all {len(found)} text keys have a row")
    return 0


if __name__ == "__main__":
    sys.exit(main())
