"""The catalogue extractor finds every form a text takes in the sources, and nothing else."""

import importlib.util
import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
loader_spec = importlib.util.spec_from_file_location("extract_texts", os.path.join(ROOT, "scripts", "extract-texts.py"))
extract = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(extract)


def entries_of(path):
    with open(path, encoding="utf-8") as f:
        tokens = extract.lex(f.read())
    catalogue = extract.Catalogue()
    extract.extract_calls(tokens, catalogue, "sample", False)
    extract.extract_rows(tokens, extract.struct_fields(tokens), catalogue, "sample")
    extract.extract_arrays(tokens, catalogue, "sample")
    extract.extract_assignments(tokens, catalogue, "sample")
    return {en: (entry["tr"], kind) for (en, kind), entry in catalogue.entries.items()}


class ExtractTextsTest(unittest.TestCase):
    def test_every_form_of_the_sample(self):
        found = entries_of(os.path.join(ROOT, "tests", "fixtures", "localization", "texts-sample.cpp"))
        expected = {
            "Plain": ("Düz", "string"),
            "Joined literal": ("Birleşik metin", "string"),
            "Cleared {0} guide(s)": ("{0} kılavuz temizlendi", "template"),
            "Moved {0} to {1}": ("{1} yerine {0} taşındı", "template"),
            "Saved palette {0}": ("{0} paleti kaydedildi", "template"),
            "Show": ("Göster", "string"),
            "Hide": ("Gizle", "string"),
            "Menu Title": ("Menü Başlığı", "string"),
            "Keeps %1 as it is": ("%1 olduğu gibi kalır", "string"),
            "Table Text": ("Tablo Metni", "string"),
            "Second Row": ("İkinci Satır", "string"),
            "Grid Title": ("Izgara Başlığı", "string"),
            "Frame Title": ("Çerçeve Başlığı", "string"),
            "Live Title": ("Canlı Başlık", "string"),
        }
        self.assertEqual(found, expected)

    def test_flags(self):
        cases = [
            ({"en": "Cleared {0} guide(s)", "kind": "template", "holes": ["cleared.size()"]}, "{0}"),
            ({"en": "Ranked against {0} ({1} matches)", "kind": "template", "holes": ["quoted", "count"]}, "{1}"),
            ({"en": "Deleted palette {0}", "kind": "template", "holes": ["removed.name"]}, None),
            ({"en": "{0} of {1}", "kind": "template", "holes": ["m_current + 1", "count"]}, None),
        ]
        for entry, count in cases:
            self.assertEqual(extract.count_placeholder(entry), count, entry["en"])
        self.assertTrue(extract.same_everywhere("MacBook Pro"))
        self.assertTrue(extract.same_everywhere("HEX · {0}"))
        self.assertFalse(extract.same_everywhere("Copy HEX"))
        self.assertFalse(extract.same_everywhere("Serif"))


if __name__ == "__main__":
    unittest.main()
