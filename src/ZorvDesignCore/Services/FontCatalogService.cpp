/*
 * Builds the font catalog from what a FontPlatform lists, filters it, and writes CSS and SwiftUI
 * snippets for a chosen face. buildCatalog groups descriptors by family name and buildFamily turns
 * each group into one record, opening only a few faces for facts such as glyph counts and axes.
 * Classification tries the evidence in a fixed order: symbol characters, spacing, the font's class
 * number, the configured generic family, then words in the name. Nothing here keeps state between
 * calls, so a result follows from the platform and the arguments.
 */
#include "FontCatalogService.h"

#include "FontconfigFontPlatform.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"

#include <QCollator>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace FontCatalogService {
namespace {

// A case-sensitive substring test, so callers pass lower-cased text and lower-case needles.
bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    return std::any_of(needles.begin(), needles.end(),
                       [&](const char* needle) { return text.contains(QLatin1String(needle)); });
}

// Takes what follows the last dot: "a.b.TTF" gives "ttf", and a name without a dot gives an empty
// string.
QString lowerSuffix(const QString& fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

bool isType1(const QString& fileName)
{
    const QString suffix = lowerSuffix(fileName);
    return suffix == u"pfb" || suffix == u"pfa" || suffix == u"t1";
}

// What CSS's format() calls the file's format; empty for one browsers do not load.
QString webFontFormat(const QString& fileName)
{
    static const std::pair<const char*, const char*> formats[] = {
        {"ttf", "truetype"}, {"otf", "opentype"},   {"woff", "woff"},
        {"woff2", "woff2"},  {"ttc", "collection"}, {"otc", "collection"},
    };
    const QString suffix = lowerSuffix(fileName);
    for (const auto& [extension, format] : formats) {
        if (suffix == QLatin1String(extension)) {
            return QString::fromLatin1(format);
        }
    }
    // The empty result steers cssFontFaceSnippet to the form that has only a local() source.
    return {};
}

bool isHiddenOrEmpty(const QString& familyName)
{
    return familyName.isEmpty() || familyName.startsWith(QLatin1Char('.'));
}

// Lightest first; within 0.01 of each other, by style name (ordinal). The tolerance makes this no
// strict weak ordering, so a plain stable insertion sort is used instead of std::stable_sort, whose
// unguarded inner loops assume one. Families have few faces.
bool orderedBefore(const FontDescriptor& a, const FontDescriptor& b)
{
    const double wa = extractWeight(a);
    const double wb = extractWeight(b);
    // Weights 0 and 0.008 count as equal, as do 0.008 and 0.016, yet 0 sorts before 0.016. That
    // chain is what a standard sort could not cope with.
    if (std::abs(wa - wb) > 0.01) {
        return wa < wb;
    }
    return a.styleName.value_or(QString()) < b.styleName.value_or(QString());
}

void sortByWeight(std::vector<FontDescriptor>& descriptors)
{
    for (std::size_t i = 1; i < descriptors.size(); ++i) {
        std::size_t j = i;
        // Element i stays where it is while j walks left past the elements it belongs before.
        // Equal neighbours stop the walk, so they keep their listed order.
        while (j > 0 && orderedBefore(descriptors[i], descriptors[j - 1])) {
            --j;
        }
        if (j != i) {
            // Rotating by one moves element i to position j and shifts those between them one
            // place right.
            std::rotate(descriptors.begin() + static_cast<std::ptrdiff_t>(j),
                        descriptors.begin() + static_cast<std::ptrdiff_t>(i),
                        descriptors.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }
}

// Expects lower-case text. Medium counts when choosing which file to open, but not when choosing
// the family's primary face.
bool isRegularStyle(const QString& lowered, bool acceptMedium)
{
    return lowered == u"regular" || lowered == u"book" || lowered == u"roman" || (acceptMedium && lowered == u"medium");
}

// What the faces of one family voted for. Flags are only ever raised, and precedence among them is
// settled once all faces have been seen.
struct SeenClasses
{
    bool sans = false;
    bool serif = false;
    bool mono = false;
    bool display = false;
    bool symbol = false;
};

// A variable font as fontconfig lists it: one nameless entry for the file, and one per named
// instance, which may all carry the file's one PostScript name (Inter Display's do).
class NamedInstances
{
public:
    // Needs the whole family at once: whether an entry is a file's default or one of its instances
    // depends on the other entries for the same file.
    explicit NamedInstances(const std::vector<FontDescriptor>& descriptors)
    {
        for (const FontDescriptor& descriptor : descriptors) {
            if (descriptor.filePath) {
                (descriptor.styleName ? m_styledFiles : m_namelessFiles).insert(*descriptor.filePath);
            }
            if (descriptor.styleName && descriptor.postScriptName) {
                // A set, so one style listed twice under a name counts once.
                m_styles[*descriptor.postScriptName].insert(*descriptor.styleName);
            }
        }
    }

    // The file's own entry, without a style: its named instances stand for it.
    bool isVariableDefault(const FontDescriptor& descriptor) const
    {
        // A nameless entry with no styled entry for its file does not match, so a font that simply
        // lacks a style name still gets its face.
        return !descriptor.styleName && descriptor.filePath && m_styledFiles.contains(*descriptor.filePath);
    }

    // A named instance of a variable file (one with a nameless entry of its own).
    bool isFromVariableFile(const FontDescriptor& descriptor) const
    {
        return descriptor.styleName && descriptor.filePath && m_namelessFiles.contains(*descriptor.filePath);
    }

    // The descriptor's PostScript name; for instances that share one, the name Adobe's rule for
    // named instances gives (family letters and digits, "-", the style's): "InterDisplay-SemiBold".
    QString postScriptName(const FontDescriptor& descriptor, const QString& familyName) const
    {
        const QString name = descriptor.postScriptName.value_or(familyName);
        const auto styles = m_styles.constFind(name);
        // With fewer than two distinct styles the name is kept. The same face found in two files
        // therefore keeps one name, and buildFamily drops the second copy as a duplicate.
        if (!descriptor.styleName || styles == m_styles.constEnd() || styles->size() < 2) {
            return name;
        }
        return lettersAndDigits(familyName) + QLatin1Char('-') + lettersAndDigits(*descriptor.styleName);
    }

private:
    static QString lettersAndDigits(const QString& text)
    {
        QString kept;
        for (const QChar c : text) {
            // Keeps ASCII letters and digits only, so "Semi Bold" becomes "SemiBold" and spaces,
            // punctuation and accented letters drop out.
            if (c.unicode() < 0x80 && c.isLetterOrNumber()) {
                kept.append(c);
            }
        }
        return kept;
    }

    QSet<QString> m_styledFiles;
    QSet<QString> m_namelessFiles;
    QHash<QString, QSet<QString>> m_styles;
};

// Merges one family's descriptors into a record, or returns nothing for an empty list. The list is
// taken by value because it is sorted here, and the positions used below refer to the sorted
// order.
std::optional<FontFamilyRecord> buildFamily(const QString& familyName, std::vector<FontDescriptor> descriptors,
                                            FontPlatform& platform)
{
    if (descriptors.empty()) {
        return std::nullopt;
    }
    sortByWeight(descriptors);

    // Stays 0, the lightest, when no style looks regular. It only decides which file is opened;
    // the primary face is picked again at the end. With Light, Medium and Bold, positions 0 and 1
    // are opened.
    std::size_t primaryDescriptor = 0;
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        if (isRegularStyle(descriptors[i].styleName.value_or(QString()).toLower(), true)) {
            primaryDescriptor = i;
            break;
        }
    }

    FontFamilyRecord family;
    family.familyName = familyName;
    SeenClasses seen;
    QSet<QString> usedNames;
    QSet<QString> axisNames;
    std::optional<QString> fallbackPath;
    const bool monoByName = isMonospaceHeuristic(familyName);
    // Asked once, since the answer depends on the family name and not on a face.
    const std::optional<QString> configuredGeneric = platform.configuredGenericFamily(familyName);

    const NamedInstances instances(descriptors);
    QSet<QString> measuredFiles;
    for (std::size_t position = 0; position < descriptors.size(); ++position) {
        const FontDescriptor& descriptor = descriptors[position];
        // Read from every file, the duplicates of a face too: URW's dingbats come as an OpenType
        // file that maps them to ASCII and as a Type 1 file whose characters say what they are.
        seen.symbol = seen.symbol || (descriptor.symbolicTraits & FontSymbolicTraits::symbolCharacters) != 0;
        // Comes after the symbol check, so a variable file's own entry still adds its evidence
        // although it yields no face.
        if (instances.isVariableDefault(descriptor)) {
            continue;
        }
        FontFaceInfo face;
        face.postScriptName = instances.postScriptName(descriptor, familyName);
        // The first entry in weight order keeps the name, and later ones add no face.
        if (usedNames.contains(face.postScriptName)) {
            continue;
        }
        usedNames.insert(face.postScriptName);
        // A missing style becomes "Regular", which also lets such a face be chosen as the primary
        // one below.
        face.styleName = descriptor.styleName.value_or(QStringLiteral("Regular"));
        face.filePath = descriptor.filePath;
        // The first path among the kept faces, used for the family when its primary face has none.
        if (face.filePath && !fallbackPath) {
            fallbackPath = face.filePath;
        }
        const std::uint32_t symbolic = descriptor.symbolicTraits;
        face.weightValue = extractWeight(descriptor);
        const QString loweredStyle = face.styleName.toLower();
        face.isBold = (symbolic & FontSymbolicTraits::bold) != 0 || face.weightValue >= 0.35;
        // The style text catches slanted faces whose italic trait is not set.
        face.isItalic = (symbolic & FontSymbolicTraits::italic) != 0 || loweredStyle.contains(u"italic") ||
                        loweredStyle.contains(u"oblique");
        face.isMonospace = (symbolic & FontSymbolicTraits::monospace) != 0 || monoByName;

        // Each kept face votes with the traits from the listing. Sans is recorded as well, because
        // it later outweighs display.
        switch (classifyStylisticClass(symbolic, familyName, face.isMonospace, configuredGeneric)) {
        case FontClassification::sans:
            seen.sans = true;
            break;
        case FontClassification::serif:
            seen.serif = true;
            break;
        case FontClassification::mono:
            seen.mono = true;
            break;
        case FontClassification::display:
            seen.display = true;
            break;
        case FontClassification::symbol:
            seen.symbol = true;
            break;
        }

        // The first and the primary face are opened, and one face of each variable file, whose
        // weight axis its other instances share.
        const bool firstOfVariableFile =
            instances.isFromVariableFile(descriptor) && !measuredFiles.contains(*descriptor.filePath);
        // If position 0 was a variable file's own entry it has been skipped by now, and the file
        // is measured through a named instance instead.
        if (position == 0 || position == primaryDescriptor || firstOfVariableFile) {
            if (descriptor.filePath) {
                // Recorded whatever the reason for opening, so a later instance of this file is
                // not opened merely for being its first.
                measuredFiles.insert(*descriptor.filePath);
            }
            const RealFontInfo real = platform.realFont(descriptor);
            face.glyphCount = real.glyphCount;
            // The largest count among the opened faces, not a sum.
            family.glyphCount = std::max(family.glyphCount, real.glyphCount);
            for (const QString& axis : real.variationAxes) {
                if (!axis.isEmpty()) {
                    face.variationAxes.append(axis);
                    axisNames.insert(axis);
                }
            }
            // Axis ends are rounded to whole CSS weights, so an axis from 99.6 to 900 becomes 100
            // and 900. Without a weight axis the range stays empty.
            if (real.weightAxis) {
                face.cssWeightRange =
                    std::pair{int(std::lround(real.weightAxis->first)), int(std::lround(real.weightAxis->second))};
            }
            if ((real.symbolicTraits & FontSymbolicTraits::monospace) != 0) {
                seen.mono = true;
            }
            // A second vote, from the opened file's own traits. Because seen.mono is passed in,
            // once a face has counted as monospaced this can only answer mono or symbol, and adds
            // no serif or display vote.
            const FontClassification again =
                classifyStylisticClass(real.symbolicTraits, familyName, seen.mono, configuredGeneric);
            seen.serif = seen.serif || again == FontClassification::serif;
            seen.display = seen.display || again == FontClassification::display;
            seen.symbol = seen.symbol || again == FontClassification::symbol;
        }
        // Follows from the axes just read, so it is true only for a face that was opened and
        // reported at least one named axis.
        face.isVariable = !face.variationAxes.isEmpty();
        family.faces.push_back(std::move(face));
    }

    // The faces of a measured variable file share its weight range.
    for (const FontFaceInfo& measured : family.faces) {
        // The path must be present here, because two empty optionals compare equal below and would
        // join unrelated faces.
        if (!measured.cssWeightRange || !measured.filePath) {
            continue;
        }
        for (FontFaceInfo& sibling : family.faces) {
            // Only fills gaps, so a face that was opened keeps the range read for it.
            if (!sibling.cssWeightRange && sibling.filePath == measured.filePath) {
                sibling.cssWeightRange = measured.cssWeightRange;
            }
        }
    }

    // One face of pictures makes a symbol family (URW's dingbats also come as a Type 1 face whose
    // character set claims ASCII).
    if (seen.symbol) {
        family.classification = FontClassification::symbol;
    } else if (seen.mono) {
        family.classification = FontClassification::mono;
    } else if (seen.serif) {
        family.classification = FontClassification::serif;
    } else if (seen.display && !seen.sans) {
        // One sans vote is enough to overrule display: a family with a script face and a plain
        // sans face ends up sans.
        family.classification = FontClassification::display;
    } else {
        family.classification = FontClassification::sans;
    }

    // Looks among the kept faces by style name, in weight order. Medium is not accepted, so Light,
    // Medium and Bold fall back to the first face.
    const auto primaryFace = std::find_if(family.faces.begin(), family.faces.end(), [](const FontFaceInfo& face) {
        return isRegularStyle(face.styleName.toLower(), false);
    });
    // front() needs at least one face, and the loop above leaves one. A nameless entry is skipped
    // only when a styled entry shares its file, and a duplicate only when its name already belongs
    // to a kept face.
    const FontFaceInfo& primary = primaryFace != family.faces.end() ? *primaryFace : family.faces.front();

    family.isMonospace = seen.mono && !seen.symbol;
    family.isSerif = seen.serif && !seen.mono && !seen.symbol;
    family.isVariable = !axisNames.isEmpty();
    family.variationAxes = QStringList(axisNames.begin(), axisNames.end());
    // A QSet iterates in no fixed order, so the axes are sorted to make equal fonts give equal
    // records.
    std::sort(family.variationAxes.begin(), family.variationAxes.end());
    family.primaryPostScriptName = primary.postScriptName;
    family.primaryFilePath = primary.filePath ? primary.filePath : fallbackPath;
    return family;
}

} // namespace

// A descriptor without a weight counts as 0, which cssWeight maps to 400.
double extractWeight(const FontDescriptor& descriptor)
{
    return descriptor.weightTrait.value_or(0);
}

// Matches anywhere in the lower-cased name, so a short entry added here can reach many families.
bool isMonospaceHeuristic(const QString& familyName)
{
    return containsAny(familyName.toLower(),
                       {"mono", "menlo", "monaco", "courier", "consolas", "fira code", "jetbrains", "pt mono", "andale",
                        "inconsolata", "hack", "iosevka", "sf mono"});
}

// The first rule that answers wins. buildFamily calls it for each kept face with the listed
// traits, and again for opened faces with the file's traits. A family with no telling traits,
// generic or words ends as sans.
FontClassification classifyStylisticClass(std::uint32_t symbolic, const QString& familyName, bool isMono,
                                          const std::optional<QString>& configuredGeneric)
{
    // Before spacing: an icon font is often fixed-width, and is still no font to set code in.
    if ((symbolic & FontSymbolicTraits::symbolCharacters) != 0) {
        return FontClassification::symbol;
    }
    if (isMono || (symbolic & FontSymbolicTraits::monospace) != 0) {
        return FontClassification::mono;
    }
    // The class number sits in the bits from classShift up. A number without a case, such as the 0
    // left when no class bits are set, falls through to the generic family and the name.
    switch (symbolic >> FontSymbolicTraits::classShift) {
    case 1: // old-style serifs
    case 2: // transitional
    case 3: // modern
    case 4: // Clarendon
    case 5: // slab
    case 7: // freeform
        return FontClassification::serif;
    case 9:  // ornamentals
    case 10: // scripts
        return FontClassification::display;
    // Answers at once, so a font that declares itself sans is not reconsidered because of its
    // configured generic or its name.
    case 8:
        return FontClassification::sans;
    default:
        break;
    }
    // A generic outside these five does not decide anything, and the name is tried next.
    if (configuredGeneric) {
        if (*configuredGeneric == u"serif") {
            return FontClassification::serif;
        }
        if (*configuredGeneric == u"monospace") {
            return FontClassification::mono;
        }
        if (*configuredGeneric == u"sans-serif") {
            return FontClassification::sans;
        }
        if (*configuredGeneric == u"cursive" || *configuredGeneric == u"fantasy") {
            return FontClassification::display;
        }
    }
    const QString name = familyName.toLower();
    // Serif words are tried before display words, so a name holding one of each is serif.
    if (containsAny(name,
                    {"serif", "times", "georgia", "baskerville", "palatino", "didot", "garamond", "bodoni", "caslon",
                     "hoefler", "charter", "cochin", "new york", "rockwell", "american typewriter", "cambria"})) {
        return FontClassification::serif;
    }
    if (containsAny(name, {"script", "brush", "hand", "chalk", "marker", "zapfino", "snell", "papyrus", "copperplate",
                           "impact", "party"})) {
        return FontClassification::display;
    }
    return FontClassification::sans;
}

// Collects descriptors per family, builds a record for each, then sorts by name. The platform is
// asked for its full listing first and for single families only where that listing had none.
std::vector<FontFamilyRecord> buildCatalog(FontPlatform& platform)
{
    // Families in the order they are first met, so equal names sort deterministically.
    QStringList order;
    QHash<QString, std::vector<FontDescriptor>> byFamily;
    // Only a size hint that saves rehashing; more families than this are fine.
    byFamily.reserve(320);
    for (FontDescriptor& descriptor : platform.allFontDescriptors()) {
        const QString name = descriptor.familyName.value_or(QString());
        if (isHiddenOrEmpty(name)) {
            continue;
        }
        auto it = byFamily.find(name);
        if (it == byFamily.end()) {
            order.append(name);
            it = byFamily.insert(name, {});
        }
        it->push_back(std::move(descriptor));
    }
    // Adds families the listing did not cover. Those already grouped are skipped, so their
    // descriptors are not doubled.
    for (const QString& name : platform.availableFamilyNames()) {
        if (isHiddenOrEmpty(name) || byFamily.contains(name)) {
            continue;
        }
        auto matching = platform.matchingDescriptors(name);
        if (!matching) {
            // With no match at all, a descriptor holding just the name keeps the family in the
            // catalog, with one face called "Regular" that takes the family name as its PostScript
            // name. A match that is present but empty yields no record.
            FontDescriptor query;
            query.familyName = name;
            matching = std::vector<FontDescriptor>{query};
        }
        order.append(name);
        byFamily.insert(name, std::move(*matching));
    }

    std::vector<FontFamilyRecord> families;
    families.reserve(static_cast<std::size_t>(order.size()));
    for (const QString& name : order) {
        // take moves the list out of the hash, so buildFamily can sort it without a copy.
        if (auto family = buildFamily(name, byFamily.take(name), platform)) {
            families.push_back(std::move(*family));
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only in case compare equal, and the stable sort leaves them in the order
    // first met.
    std::stable_sort(families.begin(), families.end(), [&](const FontFamilyRecord& a, const FontFamilyRecord& b) {
        return collator.compare(a.familyName, b.familyName) < 0;
    });
    return families;
}

// The platform lives only for this call; the records own their strings and outlive it.
std::vector<FontFamilyRecord> loadSystemFontCatalog()
{
    FontconfigFontPlatform platform;
    return buildCatalog(platform);
}

// A family has to pass the collection, the category and the query. The result holds copies in the
// order of the input.
std::vector<FontFamilyRecord> filter(const std::vector<FontFamilyRecord>& families, FontFilterCategory category,
                                     const QString& query, const QSet<QString>& favorites,
                                     const std::optional<FontCollection>& collection)
{
    // A query of blanks trims to nothing and so matches every family.
    const QString needle = query.trimmed().toLower();
    QSet<QString> collectionNames;
    if (collection) {
        collectionNames = QSet<QString>(collection->familyNames.begin(), collection->familyNames.end());
    }
    // Display and symbol families have no category of their own; they show up under all, and under
    // variable or favorites when those apply.
    auto passesCategory = [&](const FontFamilyRecord& family) {
        switch (category) {
        case FontFilterCategory::all:
            return true;
        case FontFilterCategory::sans:
            return family.classification == FontClassification::sans;
        case FontFilterCategory::serif:
            return family.classification == FontClassification::serif;
        case FontFilterCategory::mono:
            return family.isMonospace;
        case FontFilterCategory::variable:
            return family.isVariable;
        case FontFilterCategory::favorites:
            break;
        }
        return favorites.contains(family.familyName);
    };
    auto passesQuery = [&](const FontFamilyRecord& family) {
        if (needle.isEmpty() || family.familyName.toLower().contains(needle)) {
            return true;
        }
        // Face names count too, so "semibold" finds families that have such a style even when the
        // family name lacks the word.
        return std::any_of(family.faces.begin(), family.faces.end(), [&](const FontFaceInfo& face) {
            return face.postScriptName.toLower().contains(needle) || face.styleName.toLower().contains(needle);
        });
    };

    std::vector<FontFamilyRecord> result;
    for (const FontFamilyRecord& family : families) {
        // No collection sets no limit, whereas a collection without names lets nothing through.
        if (collection && !collectionNames.contains(family.familyName)) {
            continue;
        }
        if (passesCategory(family) && passesQuery(family)) {
            result.push_back(family);
        }
    }
    return result;
}

std::vector<double> waterfallSizes()
{
    return {12, 14, 16, 20, 24, 32, 44, 64};
}

// Each id serves both languages. The line break in the first block puts capitals and small letters
// on separate lines.
std::vector<UnicodeSpecimenBlock> unicodeSpecimenBlocks()
{
    return {
        {QStringLiteral("latin"), QStringLiteral("Basic Latin"), QStringLiteral("Temel Latin"),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ\nabcdefghijklmnopqrstuvwxyz")},
        {QStringLiteral("turkish-ext"), QStringLiteral("Turkish & Latin Extended"),
         QStringLiteral("Türkçe & Genişletilmiş Latin"), QStringLiteral("ÇĞİÖŞÜ çğıöşü ÂÎÛ âîû ÉÈÊË Ñß ÆŒ")},
        {QStringLiteral("numerals"), QStringLiteral("Figures, Currency & Math"),
         QStringLiteral("Rakamlar, Para & Matematik"),
         QStringLiteral("0123456789 ₺ $ € £ ¥ % ‰ + − × ÷ = ≠ ≈ ≤ ≥ ± ∞ π ∑ √")},
        {QStringLiteral("punctuation"), QStringLiteral("Punctuation, Code & Arrows"),
         QStringLiteral("Noktalama, Kod & Oklar"),
         QStringLiteral(".,:;!? — – … «» \"' () [] {} <> /\\ | @ # & * → ← ↑ ↓ ↔ ⌘ ⌥ ⇧ ⌃")},
    };
}

// Describes the given face, else the family's first one. A family without faces still gets a
// snippet, built from its primary PostScript name with weight 400 and normal style.
QString cssFontFaceSnippet(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face)
{
    std::optional<FontFaceInfo> used = face;
    if (!used && !family.faces.empty()) {
        used = family.faces.front();
    }
    // Only the last part of the path is kept, because the rule points into ./fonts/. Without a
    // path the made-up name ends in .woff2, so the snippet takes the url() form.
    const QString fileName = used && used->filePath ? QFileInfo(*used->filePath).fileName()
                                                    : family.primaryPostScriptName + QStringLiteral(".woff2");
    // A range of 100 to 900 gives "100 900", the form CSS uses for variable fonts. A range whose
    // ends are equal says nothing more than one weight, so the face's single cssWeight is written
    // instead.
    const QString weight =
        used && used->cssWeightRange && used->cssWeightRange->first < used->cssWeightRange->second
            ? QStringLiteral("%1 %2").arg(used->cssWeightRange->first).arg(used->cssWeightRange->second)
            : QString::number(used ? used->cssWeight() : 400);
    const QString style = used && used->isItalic ? QStringLiteral("italic") : QStringLiteral("normal");
    const QString localName = used ? used->postScriptName : family.primaryPostScriptName;
    const QString fallback = family.isMonospace ? QStringLiteral("monospace")
                             : family.isSerif   ? QStringLiteral("serif")
                                                : QStringLiteral("system-ui, sans-serif");
    QStringList lines{
        QStringLiteral("@font-face {"),
        QStringLiteral("  font-family: \"") + family.familyName + QStringLiteral("\";"),
    };
    const QString format = webFontFormat(fileName);
    if (format.isEmpty()) {
        // Type 1 (and bitmap formats) have no web format: a url() would only be dropped.
        lines << QStringLiteral("  src: local(\"") + localName + QStringLiteral("\");")
              << QStringLiteral("  /* ") + QString(fileName).replace(QStringLiteral("*/"), QStringLiteral("* /")) +
                     (isType1(fileName) ? QStringLiteral(" is a Type 1 font, which browsers do not load: convert it to "
                                                         "OpenType or WOFF2 to serve it. */")
                                        : QStringLiteral(" is in a format browsers do not load: convert it to OpenType "
                                                         "or WOFF2 to serve it. */"));
    } else {
        // Browsers try the sources in order, so an installed copy is used before the file is
        // fetched.
        lines << QStringLiteral("  src: local(\"") + localName + QStringLiteral("\"),")
              << QStringLiteral("       url(\"./fonts/") + fileName + QStringLiteral("\") format(\"") + format +
                     QStringLiteral("\");");
    }
    // The empty string makes the blank line between the rule and the usage example.
    lines << QStringList{
        QStringLiteral("  font-weight: ") + weight + QLatin1Char(';'),
        QStringLiteral("  font-style: ") + style + QLatin1Char(';'),
        QStringLiteral("  font-display: swap;"),
        QStringLiteral("}"),
        QString(),
        QStringLiteral("/* Usage */"),
        QStringLiteral("font-family: \"") + family.familyName + QStringLiteral("\", ") + fallback + QLatin1Char(';'),
    };
    return lines.join(QLatin1Char('\n'));
}

// Without a face this uses the family's primary PostScript name, not its first face as the CSS
// snippet does.
QString swiftUIFontSnippet(const FontFamilyRecord& family, const std::optional<FontFaceInfo>& face, double size)
{
    const QString name = face ? face->postScriptName : family.primaryPostScriptName;
    // std::clamp would pass NaN through, so a size that is not finite becomes 0 first. The bounds
    // keep a huge size within reach of the rounding and printing below.
    const double bounded = std::isfinite(size) ? std::clamp(size, -1e9, 1e9) : 0;
    return QStringLiteral("Text(\"ZorvDesign Typography\")\n    .font(.custom(\"") + name +
           QStringLiteral("\", size: ") + QString::number(roundHalfAwayFromZero(bounded)) + QStringLiteral("))");
}

} // namespace FontCatalogService
