#!/usr/bin/env python3
"""Keeps the language packs in resources/Localizations in step with the text catalogue.

A pack is one JSON file per language, in the form the application loads:
    {"code", "nativeName", "englishName", "isRTL",
     "strings":   {English text: translation},
     "templates": {English pattern with {0}: translated pattern},
     "plurals":   {English counted pattern: {"one": ..., "few": ..., "other": ..., "count": "{1}"}},
     "sameAsEnglish": [texts this language writes as English does, e.g. "Version"]}

    scripts/language-packs.py status             entries each pack lacks, and the languages with no pack
    scripts/language-packs.py todo CODE          the entries CODE lacks, as a file to translate
    scripts/language-packs.py merge CODE FILE    put a translated file into the pack of CODE
    scripts/language-packs.py prune              drop entries no longer in the catalogue, from every pack

A file to translate (and to merge) is a flat JSON object: English text -> translation; a counted
entry (marked "plural" by todo) -> an object of its plural categories. Entries the catalogue marks
the same in every language are filled in by merge.
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDER = os.path.join(ROOT, "resources", "Localizations")

# code: (native name, English name, right to left, plural categories a pack gives counted texts)
ONE = ["one", "other"]
LANGUAGES = {
    "ar": ("العربية", "Arabic", True, ["zero", "one", "two", "few", "many", "other"]),
    "az": ("Azərbaycanca", "Azerbaijani", False, ONE),
    "bg": ("Български", "Bulgarian", False, ONE),
    "ca": ("Català", "Catalan", False, ONE),
    "cs": ("Čeština", "Czech", False, ["one", "few", "other"]),
    "da": ("Dansk", "Danish", False, ONE),
    "de": ("Deutsch", "German", False, ONE),
    "el": ("Ελληνικά", "Greek", False, ONE),
    "es": ("Español", "Spanish", False, ONE),
    "fa": ("فارسی", "Persian", True, ONE),
    "fi": ("Suomi", "Finnish", False, ONE),
    "fr": ("Français", "French", False, ONE),
    "he": ("עברית", "Hebrew", True, ["one", "two", "other"]),
    "hi": ("हिन्दी", "Hindi", False, ONE),
    "hr": ("Hrvatski", "Croatian", False, ["one", "few", "other"]),
    "hu": ("Magyar", "Hungarian", False, ONE),
    "id": ("Bahasa Indonesia", "Indonesian", False, ["other"]),
    "it": ("Italiano", "Italian", False, ONE),
    "ja": ("日本語", "Japanese", False, ["other"]),
    "ko": ("한국어", "Korean", False, ["other"]),
    "ms": ("Bahasa Melayu", "Malay", False, ["other"]),
    "nb": ("Norsk Bokmål", "Norwegian Bokmål", False, ONE),
    "nl": ("Nederlands", "Dutch", False, ONE),
    "pl": ("Polski", "Polish", False, ["one", "few", "many", "other"]),
    "pt-BR": ("Português (Brasil)", "Portuguese (Brazil)", False, ONE),
    "pt-PT": ("Português (Portugal)", "Portuguese (Portugal)", False, ONE),
    "ro": ("Română", "Romanian", False, ["one", "few", "other"]),
    "ru": ("Русский", "Russian", False, ["one", "few", "many", "other"]),
    "sk": ("Slovenčina", "Slovak", False, ["one", "few", "other"]),
    "sv": ("Svenska", "Swedish", False, ONE),
    "th": ("ไทย", "Thai", False, ["other"]),
    "uk": ("Українська", "Ukrainian", False, ["one", "few", "many", "other"]),
    "vi": ("Tiếng Việt", "Vietnamese", False, ["other"]),
    "zh-Hans": ("简体中文", "Chinese (Simplified)", False, ["other"]),
    "zh-Hant": ("繁體中文", "Chinese (Traditional)", False, ["other"]),
}


def catalogue():
    with open(os.path.join(FOLDER, "catalogue.json"), encoding="utf-8") as f:
        return json.load(f)["entries"]


def pack_path(code):
    return os.path.join(FOLDER, code + ".json")


def load(code):
    native, english, rtl, _ = LANGUAGES[code]
    pack = {"code": code, "nativeName": native, "englishName": english, "isRTL": rtl,
            "strings": {}, "templates": {}, "plurals": {}, "sameAsEnglish": []}
    if os.path.exists(pack_path(code)):
        with open(pack_path(code), encoding="utf-8") as f:
            stored = json.load(f)
        for table in ("strings", "templates", "plurals"):
            pack[table].update(stored.get(table) or {})
        pack["sameAsEnglish"] = list(stored.get("sameAsEnglish") or [])
    return pack


def save(pack):
    ordered = {key: pack[key] for key in ("code", "nativeName", "englishName", "isRTL")}
    for table in ("strings", "templates", "plurals"):
        ordered[table] = dict(sorted(pack[table].items(), key=lambda item: (item[0].casefold(), item[0])))
    if not ordered["plurals"]:
        del ordered["plurals"]
    if pack["sameAsEnglish"]:
        ordered["sameAsEnglish"] = sorted(set(pack["sameAsEnglish"]), key=str.casefold)
    with open(pack_path(pack["code"]), "w", encoding="utf-8") as f:
        f.write(json.dumps(ordered, ensure_ascii=False, indent=1) + "\n")


def counted(entry, code):
    return entry["kind"] == "template" and entry.get("plural") and len(LANGUAGES[code][3]) > 1


def lacks(pack, entry, code):
    en = entry["en"]
    if entry["kind"] != "template":
        return not pack["strings"].get(en)
    if counted(entry, code):
        forms = pack["plurals"].get(en) or {}
        return any(not forms.get(category) for category in LANGUAGES[code][3])
    return not (pack["templates"].get(en) or (pack["plurals"].get(en) or {}).get("other"))


def todo(code):
    pack, result = load(code), {}
    for entry in catalogue():
        if not lacks(pack, entry, code) or entry.get("sameInEveryLanguage"):
            continue
        item = {"tr": entry["tr"], "kind": entry["kind"], "sources": entry["sources"]}
        if counted(entry, code):
            item["plural"] = LANGUAGES[code][3]
            item["count"] = entry.get("countPlaceholder", "{0}")
        result[entry["en"]] = item
    return result


def merge(code, translations):
    pack = load(code)
    for entry in catalogue():
        en = entry["en"]
        value = translations.get(en)
        if value is None and entry.get("sameInEveryLanguage") and lacks(pack, entry, code):
            value = en
        if value is None:
            continue
        if isinstance(value, dict):
            forms = dict(value)
            if entry.get("countPlaceholder", "{0}") != "{0}":
                forms["count"] = entry["countPlaceholder"]
            if counted(entry, code):
                pack["plurals"][en] = forms
                pack["templates"].pop(en, None)
            else:
                pack["templates"][en] = forms.get("other", "")
        elif entry["kind"] == "template":
            if counted(entry, code):
                print(f"{code}: {en!r} needs its plural forms {LANGUAGES[code][3]}", file=sys.stderr)
                continue
            pack["templates"][en] = value
        else:
            pack["strings"][en] = value
        same = value if isinstance(value, str) else (value.get("other") if isinstance(value, dict) else None)
        if same == en and not entry.get("sameInEveryLanguage"):
            # The same word in this language ("Version", "Mono"): kept, and listed so the completeness
            # test can tell it from a text left untranslated.
            if en not in pack["sameAsEnglish"]:
                pack["sameAsEnglish"].append(en)
    prune_pack(pack)
    save(pack)


def prune_pack(pack):
    known = {entry["en"] for entry in catalogue()}
    for table in ("strings", "templates", "plurals"):
        for key in [key for key in pack[table] if key not in known]:
            del pack[table][key]
    pack["sameAsEnglish"] = [en for en in pack["sameAsEnglish"] if en in known]


def main(argv):
    if len(argv) >= 2 and argv[1] == "status":
        entries = catalogue()
        missing = [code for code in LANGUAGES if not os.path.exists(pack_path(code))]
        for code in LANGUAGES:
            if code not in missing:
                pack = load(code)
                lacking = sum(1 for entry in entries if lacks(pack, entry, code))
                print(f"{code}: {len(entries) - lacking} of {len(entries)} entries")
        print(f"no pack: {' '.join(missing) if missing else 'none'}")
        return 0
    if len(argv) == 3 and argv[1] == "todo" and argv[2] in LANGUAGES:
        print(json.dumps(todo(argv[2]), ensure_ascii=False, indent=1))
        return 0
    if len(argv) == 4 and argv[1] == "merge" and argv[2] in LANGUAGES:
        with open(argv[3], encoding="utf-8") as f:
            merge(argv[2], json.load(f))
        return 0
    if len(argv) == 2 and argv[1] == "prune":
        for code in LANGUAGES:
            if os.path.exists(pack_path(code)):
                pack = load(code)
                prune_pack(pack)
                save(pack)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
