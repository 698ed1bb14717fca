// fonts list|css|swiftui|blocks

#include "CliCommand.h"
#include "ZorvDesignCore/Services/FontCatalogService.h"
#include "ZorvDesignCore/Services/FontScriptCoverage.h"

#include <QJsonArray>

namespace Cli {
namespace {

// Lists installed font families and prints CSS or SwiftUI snippets and Unicode specimen blocks.
// The listing checks its category and language first, then passes the system catalog through the
// filter and, if asked, through the language coverage. The snippet commands look up a family by
// name and then an optional face inside it; those two helpers report their own errors, so the
// callers merely return a failure status. Lists given on the command line are split at commas,
// trimmed and stripped of empty items, so "A, ,B " becomes A and B.
QStringList commaList(const std::optional<QString>& text)
{
    QStringList items;
    if (!text) {
        return items;
    }
    for (const QString& item : text->split(QLatin1Char(','))) {
        if (!item.trimmed().isEmpty()) {
            items.append(item.trimmed());
        }
    }
    return items;
}

// Case is ignored and the first match in catalog order wins. When nothing matches, the message has
// already been reported here, so a caller must not report it again.
std::optional<FontFamilyRecord> findFamily(const Invocation& invocation, const QString& name)
{
    for (FontFamilyRecord& family : FontCatalogService::loadSystemFontCatalog()) {
        if (family.familyName.compare(name, Qt::CaseInsensitive) == 0) {
            // Moving the record out of the loop is fine because the function returns at once and
            // the emptied element is not read again.
            return std::move(family);
        }
    }
    invocation.fail(QStringLiteral("no installed font family is called \"%1\" (see fonts list)").arg(name));
    return std::nullopt;
}

// The face named by --face, nothing when the option is absent; false when it names no face.
bool findFace(const Invocation& invocation, const FontFamilyRecord& family, std::optional<FontFaceInfo>& face)
{
    const auto wanted = invocation.option(QStringLiteral("face"));
    if (!wanted) {
        return true;
    }
    // PostScript names are compared exactly, case included, unlike the family names in findFamily.
    // The output parameter is written only on a match, so it keeps its earlier value when the
    // search fails.
    for (const FontFaceInfo& candidate : family.faces) {
        if (candidate.postScriptName == *wanted) {
            face = candidate;
            return true;
        }
    }
    invocation.fail(
        QStringLiteral("\"%1\" has no face with the PostScript name \"%2\"").arg(family.familyName, *wanted));
    return false;
}

// Wrong option values are refused before the catalog is loaded, so a mistyped category or language
// costs no font scan.
int fontsList(const Invocation& invocation)
{
    const QString categoryText = invocation.option(QStringLiteral("category")).value_or(QStringLiteral("all"));
    const auto category = FontFilterCategoryCases::fromRawValue(categoryText);
    if (!category) {
        return invocation.usage(
            QStringLiteral("unknown category \"%1\" (all, sans, serif, mono, variable, favorites)").arg(categoryText));
    }
    // Duplicates survive the splitting but vanish when the names are put into a set for the
    // filter.
    const QStringList favoriteNames = commaList(invocation.option(QStringLiteral("favorites")));
    std::optional<FontCollection> collection;
    if (const auto names = invocation.option(QStringLiteral("collection"))) {
        collection = FontCollection{QUuid::createUuid(), QStringLiteral("Command line"), commaList(names)};
    }
    std::optional<QSet<QString>> covering;
    if (const auto language = invocation.option(QStringLiteral("lang"))) {
        covering = FontScriptCoverage::familiesCoveringLanguage(*language);
        // Nothing means the language code is unknown. An empty set is a different case: it passes
        // this test and still goes to keepCovering below.
        if (!covering) {
            return invocation.usage(
                QStringLiteral("unknown language \"%1\" (a fontconfig language code, e.g. ar, he, ru, el, hi, th, ja, "
                               "ko, zh-cn)")
                    .arg(printable(*language)));
        }
    }
    auto families = FontCatalogService::filter(FontCatalogService::loadSystemFontCatalog(), *category,
                                               invocation.option(QStringLiteral("query")).value_or(QString()),
                                               QSet<QString>(favoriteNames.begin(), favoriteNames.end()), collection);
    // Coverage narrows what the other filters left, so a family must pass both. Without --lang
    // this step is skipped and the list stays as filtered.
    if (covering) {
        families = FontScriptCoverage::keepCovering(families, *covering);
    }

    // No match is not an error: the JSON form is then an empty array, the text form prints
    // nothing, and both return success.
    if (invocation.json()) {
        QJsonArray array;
        for (const FontFamilyRecord& family : families) {
            array.append(family.toJson());
        }
        invocation.printJson(array);
        return success;
    }
    // One line for each family: two spaces, then the class, the face count and, for variable
    // families, the axes in brackets. One face gives "1 face", three give "3 faces".
    for (const FontFamilyRecord& family : families) {
        invocation.out << printable(family.familyName) << "  ("
                       << FontClassificationCases::labelEN(family.classification) << ", " << family.faces.size()
                       << (family.faces.size() == 1 ? " face" : " faces")
                       << (family.isVariable
                               ? QStringLiteral(", variable: ") + family.variationAxes.join(QStringLiteral(", "))
                               : QString())
                       << ")\n";
    }
    return success;
}

int fontsCss(const Invocation& invocation)
{
    const auto family = findFamily(invocation, invocation.positionals.at(0));
    std::optional<FontFaceInfo> face;
    // The order matters: findFace dereferences the family, so the missing family must stop the
    // condition first. Either helper has already reported its error by the time this returns.
    if (!family || !findFace(invocation, *family, face)) {
        return failure;
    }
    // An empty face means no --face was given, and the choice of face is then left to the snippet
    // builder.
    invocation.out << FontCatalogService::cssFontFaceSnippet(*family, face) << '\n';
    return success;
}

int fontsSwiftUI(const Invocation& invocation)
{
    // The size used when --size is absent. A given size is checked before the catalog is searched,
    // so a bad size is reported even if the family does not exist either.
    double size = 16;
    if (const auto text = invocation.option(QStringLiteral("size"))) {
        const auto parsed = parseNumber(*text);
        // The upper limit is included and zero is not: 0.5 and 10000 are accepted, 0 and 10000.5
        // are refused.
        if (!parsed || *parsed <= 0 || *parsed > 10000) {
            return invocation.usage(QStringLiteral("--size needs a number of points above 0 and at most 10000"));
        }
        size = *parsed;
    }
    const auto family = findFamily(invocation, invocation.positionals.at(0));
    std::optional<FontFaceInfo> face;
    // As in fontsCss, the family must be tested before findFace may dereference it, and errors
    // have been reported by the helpers.
    if (!family || !findFace(invocation, *family, face)) {
        return failure;
    }
    invocation.out << FontCatalogService::swiftUIFontSnippet(*family, face, size) << '\n';
    return success;
}

// The two forms differ in content: JSON carries the id and both the English and Turkish titles,
// while the text form shows the English title and the characters, with a blank line after each
// block.
int fontsBlocks(const Invocation& invocation)
{
    const auto blocks = FontCatalogService::unicodeSpecimenBlocks();
    if (invocation.json()) {
        QJsonArray array;
        for (const UnicodeSpecimenBlock& block : blocks) {
            array.append(QJsonObject{{QStringLiteral("id"), block.id},
                                     {QStringLiteral("titleEN"), block.titleEN},
                                     {QStringLiteral("titleTR"), block.titleTR},
                                     {QStringLiteral("characters"), block.characters}});
        }
        invocation.printJson(array);
        return success;
    }
    for (const UnicodeSpecimenBlock& block : blocks) {
        invocation.out << block.titleEN << '\n' << block.characters << "\n\n";
    }
    return success;
}

} // namespace

// The css and swiftui handlers read positional 0 without a length check, so their lowest count has
// to stay at 1. A new option also has to be added to its entry's list, not just read in the
// handler.
std::vector<Command> fontCommands()
{
    const QStringList json{QStringLiteral("json")};
    const QString group = QStringLiteral("fonts");
    return {
        {group,
         QStringLiteral("list"),
         QStringLiteral(
             "[--category C] [--query Q] [--favorites \"A,B\"] [--collection \"A,B\"] [--lang CODE] [--json]"),
         QStringLiteral("Installed font families in catalog order, filtered as the font manager filters them; --lang "
                        "keeps the families that cover a language (fontconfig's codes: ar, he, ru, hi, th, ja…)."),
         json,
         {QStringLiteral("category"), QStringLiteral("query"), QStringLiteral("favorites"),
          QStringLiteral("collection"), QStringLiteral("lang")},
         0,
         0,
         fontsList},
        {group,
         QStringLiteral("css"),
         QStringLiteral("FAMILY [--face POSTSCRIPT]"),
         QStringLiteral("An @font-face rule for a family (its lightest face unless --face names one)."),
         {},
         {QStringLiteral("face")},
         1,
         1,
         fontsCss},
        {group,
         QStringLiteral("swiftui"),
         QStringLiteral("FAMILY [--face POSTSCRIPT] [--size S]"),
         QStringLiteral("A SwiftUI .font(.custom(...)) call for a family (size 16 unless given)."),
         {},
         {QStringLiteral("face"), QStringLiteral("size")},
         1,
         1,
         fontsSwiftUI},
        {group,
         QStringLiteral("blocks"),
         QStringLiteral("[--json]"),
         QStringLiteral("The Unicode specimen blocks of the font manager."),
         json,
         {},
         0,
         0,
         fontsBlocks},
    };
}

} // namespace Cli
