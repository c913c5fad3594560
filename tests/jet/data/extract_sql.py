#!/usr/bin/env python3
"""Pulls candidate SQL statements out of markdown documents, as a first draft
of a corpus like program_sql.txt.

Usage: extract_sql.py DOC.md... > draft.txt

A statement is written in the documents as one double-quoted text, or as
several joined around the program's variable parts:

    "Select * from OpenWO where WONum = '" & num & "'"
    "Delete from BypassOC where TaskNum = '<task>'"
    "Select Class from uMultiClass where EmpNo = '" followed by the account and "'"

Each draft entry is the texts with every variable part shown as <<gap>>, the
file guessed from the tables it names, a guess for each gap from the column
before it, and where it was found. The guesses need a reading by hand: the
draft is not the corpus.
"""
import re
import sys

KEYWORD = re.compile(r"^\s*\(*\s*(select|update|insert|delete|create|alter|drop|transform)\b", re.I)
QUOTED = re.compile(r'"([^"\n]*)"')
ANGLE = re.compile(r"<([a-z][^<>]{0,60})>")
# What may stand between two parts of one statement.
JOINER = re.compile(r"^\s*(&|\+|,|followed by|then|and|with)\b|^\s*(&|\+)", re.I)

FILES = {
    "QTASKS": "openwo woparts woattach ind_audit omultiitem rtasks rmultiitem qtasks parts attach "
              "bypassoc counters safety ttype projects mettypes tprior ttypeapprv troutinehdr "
              "trtlookup1 trtlookup2 trtlookup3 trtlookup4 failcode rcfacode rcfareq woapprovers "
              "extdc reports overridelisting autoapprove rrnotify notifyrules prefvar worklist dash "
              "gpfilter predgpfilter agroups",
    "QWOC": "woc cparts cattach caudit",
    "QMPARM": "ekeys sysp classwage maintday wodays wopt noday",
    "FMAIN": "mpath",
    "q_udat": "emps uclass umulticlass usites reminders",
    "q_sdat": "keys qsites",
    "qEInfo": "equip opstatus costcenters units",
    "qInvm": "qitems inventory qwh reserved invtrans",
    "qMatrix": "listing matrix_q",
    "QPCMAIN": "assoc header",
}
TABLE_FILE = {t: f for f, ts in FILES.items() for t in ts.split()}

GUESS = [
    (r"wonum", "000123"), (r"tasknum", "000045"), (r"rout(e)?num|miroutnum", "000012"),
    (r"date|dueon|logdate|start|end", "01/15/2025"), (r"routitem|item|e_id|part", "PUMP-01"),
    (r"routtype|type", "EQUIPMENT"), (r"username|assignto|closedby|name|user", "ADA BYRON"),
    (r"variable", "REFSTART"), (r"value", "1"), (r"empno|acct|account", "0042"),
    (r"class", "MECH"), (r"project|prj", "PLANT UPGRADE"),
]


def guess(before):
    m = re.search(r"([A-Za-z_\]\[.]+)\s*(=|<>|<=|>=|<|>|like|in \()?\s*'?$", before.strip(), re.I)
    col = m.group(1).lower() if m else ""
    for pat, val in GUESS:
        if re.search(pat, col):
            return val
    return "?"


def guess_file(sql):
    files = []
    for word in re.findall(r"(?:from|join|into|update|table|,)\s+\[?([A-Za-z_][A-Za-z_0-9]*)", sql, re.I):
        f = TABLE_FILE.get(word.lower())
        if f and f not in files:
            files.append(f)
    return files[0] if files else "?", files


def is_open(text):
    """True when a statement text visibly waits for a value or more text."""
    t = text.rstrip()
    if text.count("'") % 2 == 1:
        return True
    return bool(re.search(r"(=|<>|<|>|\(|,|\bin|\blike|\band|\bor|\bwhere|\bset|\bvalues)\s*$", t, re.I)) \
        or text.endswith(" ")


def looks_like_sql(text):
    t = text.strip().lstrip("(").lower()
    word = t.split()[0] if t.split() else ""
    need = {"select": r"\bfrom\b|\(|,|\bas\b", "update": r"\bset\b|^update\s+\S+\s*$",
            "insert": r"\binto\b", "delete": r"\bfrom\b|\*",
            "create": r"\btable\b|\bindex\b", "alter": r"\btable\b",
            "drop": r"\btable\b|\bindex\b", "transform": r"."}
    return word in need and re.search(need[word], t) is not None


def statements(line):
    # A line that is one quoted statement with double quotes inside.
    s = line.strip()
    if s.startswith('"') and s.endswith('"') and KEYWORD.match(s[1:]) and s.count('"') > 2:
        yield s[1:-1]
        return
    parts = [(m.start(), m.end(), ANGLE.sub(lambda a: "<<" + a.group(1) + ">>", m.group(1)))
             for m in QUOTED.finditer(line)]
    i = 0
    while i < len(parts):
        start, end, text = parts[i]
        if not KEYWORD.match(text) or not looks_like_sql(text):
            i += 1
            continue
        sql = text
        j = i + 1
        while j < len(parts) and is_open(sql):
            gap = line[end:parts[j][0]]
            nxt = parts[j][2]
            if KEYWORD.match(nxt) or len(gap) > 160 or not JOINER.search(gap):
                break
            sql += "<<" + gap.strip() + ">>" + nxt
            end = parts[j][1]
            j += 1
        yield sql
        i = j


def main():
    seen = set()
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                for sql in statements(line):
                    key = re.sub(r"<<[^>]*>>", "<<>>", sql).lower()
                    if key in seen:
                        continue
                    seen.add(key)
                    filled = re.sub(r"<<[^>]*>>",
                                    lambda m: guess(sql[:m.start()]), sql)
                    if filled.count("'") % 2 == 1:
                        filled += guess(filled) + "'"
                    elif re.search(r"(=|<>|<|>)\s*$", filled):
                        filled += "1"
                    file, files = guess_file(sql)
                    print(f"# {path.rsplit('/', 1)[-1]}:{n} files {' '.join(files)}")
                    print(f"# {sql}")
                    print(f"{file}: {filled}")


if __name__ == "__main__":
    main()
