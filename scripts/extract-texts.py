#!/usr/bin/env python3
"""Extracts every user-visible English text of the sources into one catalogue.

Texts are written in the code as English/Turkish pairs: the first two arguments of t(), text() or
zorvText(), or the en/tr (titleEN/titleTR, labelEN/labelTR) fields of a table's rows. A pair built at
run time becomes a pattern: QString::arg() values and concatenated values are numbered placeholders
{0}, {1}, ... in the order they appear in the English text, as the language packs' templates use them.
The release notes (resources/release-log.jsonl and the records compiled in) are extracted too.

    scripts/extract-texts.py            rewrite resources/Localizations/catalogue.json
    scripts/extract-texts.py --check    fail when the catalogue differs from the code
    scripts/extract-texts.py --verbose  also list the call sites whose texts come from elsewhere
"""

import argparse
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CATALOGUE = os.path.join(ROOT, "resources", "Localizations", "catalogue.json")
RELEASE_LOG = os.path.join(ROOT, "resources", "release-log.jsonl")
CALLS = {"t", "text", "zorvText"}
LITERAL_WRAPPERS = {"QStringLiteral", "QLatin1String", "QLatin1StringView", "QString", "QStringView", "u8",
                    "QString::fromUtf8", "QString::fromLatin1", "QLatin1Char", "QChar"}

# Words that no language translates: product, format and standard names, units. An entry made only of
# these, numbers, placeholders and punctuation is the same in every language.
SAME_WORDS = {
    "HEX", "RGB", "RGBA", "HSL", "HSB", "OKLCH", "OKLab", "CSS", "SVG", "PNG", "JPEG", "JPG", "WebP", "PDF",
    "HEIC", "HEIF", "GIF", "TIFF", "JSON", "GPL", "ASE", "Tailwind", "WCAG", "APCA", "AA", "AAA", "SwiftUI",
    "sRGB", "ZorvDesign", "MacBook", "iPhone", "iPad", "Pro", "macOS", "HiDPI", "px", "pt", "Lc", "X11",
    "Wayland", "GNOME", "KDE", "Xwayland", "fontconfig", "Unicode", "A/B", "ID", "URL", "UI",
}
# Entries that the rule above misjudges, by English text.
SAME_OVERRIDES = {}
# A placeholder that holds a count (the hole's code names one) before a noun makes a plural entry.
COUNT_HOLE = re.compile(r"(size\(\)|count|Count|total|number|\bn\b|length\(\))")
PLURAL_FORCE = {}  # English pattern -> its count placeholder
PLURAL_NEVER = set()


# ---------------------------------------------------------------------------------------------- lexer

TOKEN = re.compile(
    r"""
    (?P<ws>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<pre>\#[^\n]*(?:\\\n[^\n]*)*)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<chr>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
  | (?P<ident>[A-Za-z_]\w*(?:::[A-Za-z_~]\w*)*)
  | (?P<num>\.?\d[\w.']*)
  | (?P<op>->|::|\+\+|--|&&|\|\||<<|>>|[-+*/%<>=!&|^~?:;,.(){}\[\]])
    """,
    re.S | re.X,
)

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "?": "?", "a": "\a",
           "b": "\b", "f": "\f", "v": "\v"}


def unescape(body):
    out, i = [], 0
    raw = body.encode("utf-8")
    data = bytearray()
    while i < len(raw):
        c = raw[i]
        if c == 0x5C and i + 1 < len(raw):
            n = chr(raw[i + 1])
            if n == "x":
                j = i + 2
                while j < len(raw) and chr(raw[j]) in "0123456789abcdefABCDEF":
                    j += 1
                data.append(int(raw[i + 2:j], 16) & 0xFF)
                i = j
                continue
            if n == "u" or n == "U":
                width = 4 if n == "u" else 8
                data += chr(int(raw[i + 2:i + 2 + width], 16)).encode("utf-8")
                i += 2 + width
                continue
            if n in "01234567" and n != "0" or (n == "0" and i + 2 < len(raw) and chr(raw[i + 2]) in "01234567"):
                j = i + 1
                while j < len(raw) and j < i + 4 and chr(raw[j]) in "01234567":
                    j += 1
                data.append(int(raw[i + 1:j], 8) & 0xFF)
                i = j
                continue
            data += ESCAPES.get(n, n).encode("utf-8")
            i += 2
            continue
        data.append(c)
        i += 1
    out.append(data.decode("utf-8", errors="replace"))
    return "".join(out)


class Tok:
    __slots__ = ("kind", "text", "value", "line")

    def __init__(self, kind, text, value, line):
        self.kind, self.text, self.value, self.line = kind, text, value, line

    def __repr__(self):
        return f"{self.kind}:{self.text}"


def lex(source):
    tokens, pos, line = [], 0, 1
    while pos < len(source):
        m = TOKEN.match(source, pos)
        if not m:
            pos += 1
            continue
        kind = m.lastgroup
        text = m.group(0)
        if kind == "delim" or kind == "rawbody":
            kind = "raw"
        if kind == "raw":
            tokens.append(Tok("str", text, m.group("rawbody"), line))
        elif kind == "str":
            body = text[text.index('"') + 1:-1]
            tokens.append(Tok("str", text, unescape(body), line))
        elif kind == "chr":
            body = text[text.index("'") + 1:-1]
            tokens.append(Tok("chr", text, unescape(body), line))
        elif kind in ("ident", "num", "op"):
            tokens.append(Tok(kind, text, text, line))
        line += text.count("\n")
        pos = m.end()
    return tokens


OPEN = {"(": ")", "[": "]", "{": "}"}


def matching(tokens, i):
    """Index of the bracket closing tokens[i]."""
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j].text
        if tokens[j].kind != "op":
            continue
        if t in OPEN:
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
            if depth == 0:
                return j
    return len(tokens) - 1


def split_top(tokens, sep=","):
    """Splits a token list at top-level separators."""
    parts, depth, start = [], 0, 0
    for j, tok in enumerate(tokens):
        if tok.kind == "op":
            if tok.text in OPEN:
                depth += 1
            elif tok.text in (")", "]", "}"):
                depth -= 1
            elif tok.text == sep and depth == 0:
                parts.append(tokens[start:j])
                start = j + 1
    parts.append(tokens[start:])
    return [p for p in parts if p] if sep == "," else parts


def code_text(tokens):
    return " ".join(t.text for t in tokens)


# ------------------------------------------------------------------------------------- expressions
# An expression evaluates to a list of alternatives (a ternary gives two); each alternative is a list
# of pieces: ("lit", text) or ("hole", code). None means the expression holds no text of its own.


class Indirect(Exception):
    pass


def find_top(tokens, text):
    depth = 0
    for j, tok in enumerate(tokens):
        if tok.kind == "op":
            if tok.text in OPEN:
                depth += 1
            elif tok.text in (")", "]", "}"):
                depth -= 1
            elif tok.text == text and depth == 0:
                return j
    return -1


def ternary(tokens):
    q = find_top(tokens, "?")
    if q < 0:
        return None
    depth, nested = 0, 0
    for j in range(q + 1, len(tokens)):
        tok = tokens[j]
        if tok.kind == "op":
            if tok.text in OPEN:
                depth += 1
            elif tok.text in (")", "]", "}"):
                depth -= 1
            elif depth == 0 and tok.text == "?":
                nested += 1
            elif depth == 0 and tok.text == ":":
                if nested == 0:
                    return q, j
                nested -= 1
    return None


def evaluate(tokens):
    """Alternatives of an expression; raises Indirect when it is no text at all."""
    while tokens and tokens[0].kind == "op" and tokens[0].text == "(" and matching(tokens, 0) == len(tokens) - 1:
        tokens = tokens[1:-1]
    if not tokens:
        raise Indirect()
    split = ternary(tokens)
    if split:
        q, c = split
        alternatives = []
        for branch in (tokens[q + 1:c], tokens[c + 1:]):
            try:
                alternatives += evaluate(branch)
            except Indirect:
                alternatives.append([("hole", code_text(branch))])
        return alternatives
    terms = split_top(tokens, "+")
    if len(terms) > 1:
        result = [[]]
        for term in terms:
            try:
                values = evaluate(term)
            except Indirect:
                values = [[("hole", code_text(term))]]
            result = [a + b for a in result for b in values]
        if not any(piece[0] == "lit" for alt in result for piece in alt):
            raise Indirect()
        return result
    return primary(tokens)


def literal_at(tokens, i):
    """A (possibly wrapped) literal starting at i: (text, next index) or None."""
    tok = tokens[i]
    if tok.kind in ("str", "chr"):
        text, j = tok.value, i + 1
        while j < len(tokens) and tokens[j].kind == "str":
            text += tokens[j].value
            j += 1
        return text, j
    if tok.kind == "ident" and tok.text in LITERAL_WRAPPERS and i + 1 < len(tokens) and tokens[i + 1].text == "(":
        close = matching(tokens, i + 1)
        inner = tokens[i + 2:close]
        if inner and all(t.kind in ("str", "chr") for t in inner):
            return "".join(t.value for t in inner), close + 1
    return None


def primary(tokens):
    start = literal_at(tokens, 0)
    if start is None:
        raise Indirect()
    text, j = start
    pieces = [("lit", text)]
    # Postfix .arg(...) calls fill the lowest-numbered %n markers still open.
    while j < len(tokens):
        if tokens[j].text == "." and j + 2 < len(tokens) and tokens[j + 1].text == "arg" and tokens[j + 2].text == "(":
            close = matching(tokens, j + 2)
            args = split_top(tokens[j + 3:close])
            values = [code_text(a) for a in args]
            if len(args) > 1 and not all(is_stringish(a) for a in args):
                values = values[:1]  # arg(number, fieldWidth, ...)
            for value in values:
                pieces = fill_marker(pieces, value)
            j = close + 1
            continue
        raise Indirect()
    return [pieces]


def is_stringish(arg):
    return not (len(arg) == 1 and arg[0].kind == "num") and not any(t.text in ("QLatin1Char", "QChar") for t in arg)


MARKER = re.compile(r"%(\d{1,2})")


def fill_marker(pieces, value):
    numbers = [int(n) for kind, text in pieces if kind == "lit" for n in MARKER.findall(text)]
    if not numbers:
        return pieces
    lowest = min(numbers)
    out = []
    for kind, text in pieces:
        if kind != "lit":
            out.append((kind, text))
            continue
        parts = re.split(r"%" + str(lowest) + r"(?!\d)", text)
        for k, part in enumerate(parts):
            if k:
                out.append(("hole", value))
            out.append(("lit", part))
    return out


def pattern(pieces, numbering=None):
    """English or Turkish pattern text; holes numbered by the English side's order."""
    numbering = {} if numbering is None else numbering
    out = []
    for kind, text in pieces:
        if kind == "lit":
            out.append(text)
        else:
            if text not in numbering:
                numbering[text] = max(numbering.values(), default=-1) + 1
            out.append("{%d}" % numbering[text])
    return "".join(out), numbering


# ----------------------------------------------------------------------------------------- extraction


class Catalogue:
    def __init__(self):
        self.entries = {}
        self.notes = []

    def add(self, en, tr, source, kind, holes=()):
        en_text = en
        if not en_text.strip():
            return
        entry = self.entries.setdefault((en_text, kind), {
            "en": en_text, "tr": tr, "kind": kind, "sources": set(), "holes": list(holes), "trAlternatives": set()})
        if tr and tr != entry["tr"]:
            if not entry["tr"]:
                entry["tr"] = tr
            else:
                entry["trAlternatives"].add(tr)
        entry["sources"].add(source)


def add_pair(catalogue, en_alts, tr_alts, source):
    if len(tr_alts) == 1 and len(en_alts) > 1:
        tr_alts = tr_alts * len(en_alts)
    if len(en_alts) == 1 and len(tr_alts) > 1:
        en_alts = en_alts * len(tr_alts)
    for en_pieces, tr_pieces in zip(en_alts, tr_alts):
        if not any(kind == "lit" and text.strip() for kind, text in en_pieces):
            continue
        en, numbering = pattern(en_pieces)
        tr, _ = pattern(tr_pieces, dict(numbering))
        holes = [code for code in numbering]
        catalogue.add(en, tr, source, "template" if numbering else "string", holes)


def extract_calls(tokens, catalogue, source, verbose):
    for i, tok in enumerate(tokens):
        if tok.kind != "ident" or tok.text.split("::")[-1] not in CALLS:
            continue
        if i + 1 >= len(tokens) or tokens[i + 1].text != "(":
            continue
        if i > 0 and tokens[i - 1].kind == "ident" and tokens[i - 1].text not in ("return", "case", "else"):
            continue  # a declaration: QString t(const QString& en, ...)
        close = matching(tokens, i + 1)
        args = split_top(tokens[i + 2:close])
        if len(args) < 2:
            continue
        # t(en, tr), or t(context, en, tr) where the first argument says whose language it is.
        first = 0
        try:
            en_alts = evaluate(args[0])
        except Indirect:
            try:
                if len(args) < 3:
                    raise
                en_alts = evaluate(args[1])
                first = 1
            except Indirect:
                if verbose:
                    catalogue.notes.append(f"{source}:{tok.line}: texts from elsewhere: {code_text(args[0])}")
                continue
        try:
            tr_alts = evaluate(args[first + 1])
        except Indirect:
            continue  # not a text pair: a helper that happens to share the name
        add_pair(catalogue, en_alts, tr_alts, source)


FIELD_PAIR = re.compile(r"^(?P<stem>.*?)(?P<lang>en|EN)$")


def struct_fields(tokens):
    """Structs with an English/Turkish field pair: name -> (field count, en index, tr index)."""
    found = {}
    for i, tok in enumerate(tokens):
        if tok.text not in ("struct", "class") or i + 2 >= len(tokens) or tokens[i + 1].kind != "ident":
            continue
        j = i + 2
        while j < len(tokens) and tokens[j].text not in ("{", ";"):
            j += 1
        if j >= len(tokens) or tokens[j].text != "{":
            continue
        close = matching(tokens, j)
        fields = members(tokens[j + 1:close])
        for k, name in enumerate(fields):
            m = FIELD_PAIR.match(name)
            if not m:
                continue
            partner = m.group("stem") + ("tr" if m.group("lang") == "en" else "TR")
            if partner in fields:
                found[tokens[i + 1].text] = (len(fields), k, fields.index(partner))
    return found


def members(body):
    """Names of the data members of a struct body, in order."""
    names, statement, j = [], [], 0
    while j < len(body):
        tok = body[j]
        if tok.text == "{":
            end = matching(body, j)
            if statement and statement[-1].text in (")", "const", "override", "noexcept"):
                statement = []  # a member function's body
            else:
                statement += body[j:end + 1]
            j = end + 1
            continue
        if tok.text == ";":
            name = member_name(statement)
            if name:
                names.append(name)
            statement = []
        elif tok.text in ("public", "private", "protected") and j + 1 < len(body) and body[j + 1].text == ":":
            j += 2
            continue
        else:
            statement.append(tok)
        j += 1
    return names


def member_name(statement):
    texts = [t.text for t in statement]
    if not texts or texts[0] in ("static", "using", "friend", "typedef", "enum", "struct", "class") or "operator" in texts:
        return None
    # Drop template arguments and default values.
    flat, depth = [], 0
    for t in statement:
        if t.text == "<":
            depth += 1
        elif t.text == ">":
            depth -= 1
        elif depth == 0:
            flat.append(t)
    if any(t.text == "=" for t in flat):
        flat = flat[:[t.text for t in flat].index("=")]
    if len(flat) >= 4 and flat[0].text == "(" or any(flat[k].text == "(" and flat[k + 1].text == "*" for k in range(len(flat) - 1)):
        star = [k for k in range(len(flat) - 1) if flat[k].text == "(" and flat[k + 1].text == "*"]
        if star and star[0] + 2 < len(flat):
            return flat[star[0] + 2].text  # a function pointer
    if any(t.text == "(" for t in flat):
        return None
    while flat and flat[-1].text == "]":
        flat = flat[:[t.text for t in flat].index("[")]
    idents = [t for t in flat if t.kind == "ident"]
    return idents[-1].text if idents else None


def extract_rows(tokens, structs, catalogue, source):
    """Brace initialisers of a table struct's rows, in files that name the struct."""
    named = {name: shape for name, shape in structs.items() if any(t.text == name for t in tokens)}
    if not named:
        return
    shapes = set(named.values())
    for i, tok in enumerate(tokens):
        if tok.text != "{":
            continue
        close = matching(tokens, i)
        elements = split_top(tokens[i + 1:close])
        for count, en_index, tr_index in shapes:
            if len(elements) != count:
                continue
            en_lit = literal_at(elements[en_index], 0) if elements[en_index] else None
            tr_lit = literal_at(elements[tr_index], 0) if elements[tr_index] else None
            if en_lit and tr_lit and en_lit[1] == len(elements[en_index]):
                catalogue.add(en_lit[0], tr_lit[0], source, "string")


def extract_arrays(tokens, catalogue, source):
    """name[N][2] = {{en, tr}, ...}: pairs kept in a two-column array."""
    for i in range(len(tokens) - 6):
        if not (tokens[i].kind == "ident" and tokens[i + 1].text == "[" and tokens[i + 3].text == "]"
                and tokens[i + 4].text == "[" and tokens[i + 5].text == "2" and tokens[i + 6].text == "]"):
            continue
        k = i + 7
        if k + 1 >= len(tokens) or tokens[k].text != "=" or tokens[k + 1].text != "{":
            continue
        close = matching(tokens, k + 1)
        for row in split_top(tokens[k + 2:close]):
            if row[0].text != "{":
                continue
            pair = split_top(row[1:-1])
            if len(pair) == 2:
                en_lit, tr_lit = literal_at(pair[0], 0), literal_at(pair[1], 0)
                if en_lit and tr_lit:
                    catalogue.add(en_lit[0], tr_lit[0], source, "string")


def extract_assignments(tokens, catalogue, source):
    """xEN = "..."; followed by xTR = "..."; (the live tile's titles)."""
    for i in range(len(tokens) - 2):
        m = tokens[i].kind == "ident" and FIELD_PAIR.match(tokens[i].text)
        if not m or tokens[i].text.endswith("en") or tokens[i + 1].text != "=":
            continue
        partner = m.group("stem") + "TR"
        en_lit = literal_at(tokens, i + 2)
        if not en_lit or tokens[en_lit[1]].text != ";":
            continue
        k = en_lit[1] + 1
        if k + 2 < len(tokens) and tokens[k].text == partner and tokens[k + 1].text == "=":
            tr_lit = literal_at(tokens, k + 2)
            if tr_lit:
                catalogue.add(en_lit[0], tr_lit[0], source, "string")


def release_notes(catalogue, sources_tokens):
    if os.path.exists(RELEASE_LOG):
        with open(RELEASE_LOG, encoding="utf-8") as log:
            for line in log:
                if not line.strip():
                    continue
                record = json.loads(line)
                tr_summary = (record.get("summary_i18n") or {}).get("tr", "")
                tr_details = (record.get("details_i18n") or {}).get("tr", [])
                if record.get("summary"):
                    catalogue.add(record["summary"], tr_summary, "resources/release-log.jsonl", "release")
                for k, detail in enumerate(record.get("details") or []):
                    catalogue.add(detail, tr_details[k] if k < len(tr_details) else "",
                                  "resources/release-log.jsonl", "release")
    # Records compiled in: record.summary = ...; record.details = { ... };
    for source, tokens in sources_tokens:
        for i in range(len(tokens) - 3):
            if tokens[i].text != "record.summary" and not (
                    tokens[i].text == "record" and tokens[i + 1].text == "." and tokens[i + 2].text == "summary"):
                continue
            j = i + 3 if tokens[i].text == "record" else i + 1
            if tokens[j].text != "=":
                continue
            lit = literal_at(tokens, j + 1)
            if lit:
                catalogue.add(lit[0], "", source, "release")
        for i in range(len(tokens) - 4):
            if tokens[i].text == "record" and tokens[i + 1].text == "." and tokens[i + 2].text == "details" \
                    and tokens[i + 3].text == "=" and tokens[i + 4].text == "{":
                close = matching(tokens, i + 4)
                for element in split_top(tokens[i + 5:close]):
                    lit = literal_at(element, 0)
                    if lit:
                        catalogue.add(lit[0], "", source, "release")


# ------------------------------------------------------------------------------------------- flags

WORD = re.compile(r"[^\W\d_][\w'’./-]*", re.U)


def same_everywhere(en):
    if en in SAME_OVERRIDES:
        return SAME_OVERRIDES[en]
    text = re.sub(r"\{\d+\}", " ", en)
    words = [w.strip("./-") for w in WORD.findall(text)]
    words = [w for w in words if w]
    return all(w in SAME_WORDS or re.fullmatch(r"(\d+[a-z]*|[A-Z]|[xX×])", w) for w in words)


def count_placeholder(entry):
    """The placeholder holding the count of a text whose words follow the number, or None."""
    en = entry["en"]
    if entry["kind"] != "template" or en in PLURAL_NEVER:
        return None
    if en in PLURAL_FORCE:
        return PLURAL_FORCE[en]
    for k, hole in enumerate(entry["holes"]):
        if COUNT_HOLE.search(hole) and re.search(r"\{%d\}\)?\s+[^\W\d_]" % k, en):
            return "{%d}" % k
    return "{0}" if "(s)" in en else None


def build(verbose=False):
    catalogue = Catalogue()
    sources = []
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        if os.path.relpath(folder, ROOT).split(os.sep)[:2] == ["src", "cli"]:
            continue  # the command-line tool speaks English only
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    sources.append((os.path.relpath(path, ROOT), lex(f.read())))
    sources.sort()
    # A struct defined in a header serves every file naming it; one defined in a source, that file.
    shared, local = {}, {}
    for source, tokens in sources:
        found = struct_fields(tokens)
        (shared if source.endswith(".h") else local.setdefault(source, {})).update(found)
    for source, tokens in sources:
        extract_calls(tokens, catalogue, source, verbose)
        extract_rows(tokens, {**shared, **local.get(source, {})}, catalogue, source)
        extract_arrays(tokens, catalogue, source)
        extract_assignments(tokens, catalogue, source)
    release_notes(catalogue, sources)

    entries = []
    for (en, kind), entry in sorted(catalogue.entries.items(), key=lambda item: (item[0][0].casefold(), item[0])):
        out = {"en": en, "tr": entry["tr"], "kind": kind}
        if entry["trAlternatives"]:
            out["trAlternatives"] = sorted(entry["trAlternatives"])
        if same_everywhere(en):
            out["sameInEveryLanguage"] = True
        count = count_placeholder(entry)
        if count:
            out["plural"] = True
            if count != "{0}":
                out["countPlaceholder"] = count
        out["sources"] = sorted(entry["sources"])
        entries.append(out)
    return entries, catalogue.notes



def render(entries):
    document = {
        "about": "Every user-visible English text and pattern of ZorvDesign, with its Turkish side. "
                 "Generated by scripts/extract-texts.py; run it again after changing a text. "
                 "kind: string (exact text), template ({n} stands for a run-time value) or release "
                 "(release notes). Language packs key their strings, templates and plurals by en.",
        "entries": entries,
    }
    return json.dumps(document, ensure_ascii=False, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when the catalogue is not current")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    entries, notes = build(args.verbose)
    for note in notes:
        print(note, file=sys.stderr)
    text = render(entries)
    if args.check:
        try:
            with open(CATALOGUE, encoding="utf-8") as f:
                stored = json.load(f)["entries"]
        except (OSError, ValueError, KeyError) as error:
            print(f"{os.path.relpath(CATALOGUE, ROOT)} cannot be read: {error}", file=sys.stderr)
            return 1
        key = lambda e: (e["en"], e["kind"])
        have, want = {key(e): e for e in stored}, {key(e): e for e in entries}
        missing = [k for k in want if k not in have]
        stale = [k for k in have if k not in want]
        changed = [k for k in want if k in have and want[k] != have[k]]
        for en, kind in missing:
            print(f"missing from the catalogue ({kind}): {en!r}", file=sys.stderr)
        for en, kind in stale:
            print(f"no longer in the code ({kind}): {en!r}", file=sys.stderr)
        for en, kind in changed:
            print(f"changed in the code ({kind}): {en!r}", file=sys.stderr)
        if missing or stale or changed:
            print("Run scripts/extract-texts.py to bring the catalogue up to date.", file=sys.stderr)
            return 1
        print(f"{len(entries)} texts, catalogue current")
        return 0
    os.makedirs(os.path.dirname(CATALOGUE), exist_ok=True)
    with open(CATALOGUE, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"{len(entries)} texts written to {os.path.relpath(CATALOGUE, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
