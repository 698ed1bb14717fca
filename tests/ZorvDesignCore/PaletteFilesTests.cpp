// Palettes out to the files other tools read, and back in from the ones they write.

#include "ZorvDesignCore/Engine/PaletteFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <cstring>
#include <gtest/gtest.h>

namespace {

// A gtest message streams through std::ostream, which cannot print a QString, so failures print
// this UTF-8 copy.
std::string text(const QString& value)
{
    return value.toStdString();
}

using PaletteFiles::exportPalette;
using PaletteFiles::importPalette;

// Gives the message of a refused import. A file that was read gives "(imported)" instead, so
// error() is not asked of a success and the failing case shows what happened.
QString error(const QByteArray& data)
{
    const auto imported = importPalette(data, QStringLiteral("fallback"));
    return imported ? QStringLiteral("(imported)") : imported.error().message;
}

// An .ase file from raw blocks, for files no exporter would write.
struct AseBuilder
{
    // The blocks alone, without a header. file() puts the header in front, so the count can be
    // settled after the last block.
    QByteArray blocks;
    // Goes up by one in block(), and is what the header declares unless file() is given another
    // number.
    quint32 count = 0;

    // Static, so that a test can also lay out a block's body by hand before any builder exists.
    static void u16(QByteArray& out, quint16 value)
    {
        char bytes[2];
        qToBigEndian(value, bytes);
        out.append(bytes, 2);
    }
    static void u32(QByteArray& out, quint32 value)
    {
        char bytes[4];
        qToBigEndian(value, bytes);
        out.append(bytes, 4);
    }
    // Copies the bits instead of converting the number, so 1.0f goes out as 3F 80 00 00 and a NaN
    // stays a NaN.
    static void f32(QByteArray& out, float value)
    {
        quint32 bits = 0;
        std::memcpy(&bits, &value, 4);
        u32(out, bits);
    }
    // Writes type, body length and body, and returns the builder for chaining. The length is
    // measured from the body, so a block made here is the size it claims; a lie has to sit inside
    // the body or in the count given to file().
    AseBuilder& block(quint16 type, const QByteArray& body)
    {
        u16(blocks, type);
        u32(blocks, quint32(body.size()));
        blocks += body;
        ++count;
        return *this;
    }
    // Writes a swatch named "x" with as many floats as the caller gives, without a check against
    // the model. For RGB the body is 24 bytes: 6 of name, 4 of model, 12 of values and 2 for the
    // closing field.
    AseBuilder& color(const char* model, std::initializer_list<float> values)
    {
        QByteArray body;
        // The name's length counts 16-bit units with the ending zero, so "x" is 2.
        u16(body, 2);
        u16(body, 'x');
        u16(body, 0);
        // Takes exactly four bytes, which is why callers pad the model's name with a space, as in
        // "LAB ".
        body += QByteArray(model, 4);
        for (float value : values) {
            f32(body, value);
        }
        u16(body, 2);
        return block(0x0001, body);
    }
    // A declared count replaces the true one, for a header that promises other than what follows.
    QByteArray file(std::optional<quint32> declared = std::nullopt) const
    {
        QByteArray out("ASEF");
        u16(out, 1);
        u16(out, 0);
        u32(out, declared.value_or(count));
        return out + blocks;
    }
};

} // namespace

// The import is not told which format it gets, so the comparison with the format included also
// covers its recognition from the bytes. The stylesheet and Tailwind formats are not in the loop.
TEST(PaletteFiles, EveryReadableFormatGivesBackWhatItWrote)
{
    const struct
    {
        QString name;
        QStringList colors;
    } palettes[] = {
        {QStringLiteral("Deep Crimson Glass"),
         {QStringLiteral("#7A2248"), QStringLiteral("#4A1634"), QStringLiteral("#240D1D"), QStringLiteral("#FF6B9D"),
          QStringLiteral("#3EE6A8"), QStringLiteral("#F8FAFC")}},
        {QStringLiteral("Işıklı Çiçek — “tırnak” ✓"), {QStringLiteral("#000000"), QStringLiteral("#FFFFFF")}},
        // Ten and more colours: the file's order, not an alphabetical one of "1", "10", "2".
        {QStringLiteral("Grey ramp"),
         {QStringLiteral("#010101"), QStringLiteral("#121212"), QStringLiteral("#232323"), QStringLiteral("#343434"),
          QStringLiteral("#454545"), QStringLiteral("#565656"), QStringLiteral("#676767"), QStringLiteral("#787878"),
          QStringLiteral("#898989"), QStringLiteral("#9A9A9A"), QStringLiteral("#ABABAB"), QStringLiteral("#FEFEFE")}},
    };
    for (PaletteFileFormat format : {PaletteFileFormat::gpl, PaletteFileFormat::ase, PaletteFileFormat::dtcg}) {
        for (const auto& palette : palettes) {
            // The fallback name is empty, so a name lost on the way shows up as a mismatch and is
            // not covered by the fallback.
            const auto imported = importPalette(exportPalette(palette.name, palette.colors, format), QString());
            // Has to stop the test here, as the next check dereferences the result. The streamed
            // message, with its call to error(), is evaluated only when the check fails.
            ASSERT_TRUE(imported) << text(PaletteFileFormatCases::rawValue(format)) << ": "
                                  << text(imported.error().message);
            EXPECT_EQ(*imported, (ImportedPalette{palette.name, palette.colors, format}))
                << text(PaletteFileFormatCases::rawValue(format));
        }
    }
}

TEST(PaletteFiles, ReadsGimpsTangoPaletteExactly)
{
    // The macro must be a string literal, because it is joined to the path by the compiler.
    QFile file(QStringLiteral(ZORV_SOURCE_DIR "/tests/fixtures/palettes/Tango.gpl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto imported = importPalette(file.readAll(), QStringLiteral("Tango"));
    ASSERT_TRUE(imported) << text(imported.error().message);
    // The fallback was "Tango", so this name can only come from inside the file.
    EXPECT_EQ(imported->name, QStringLiteral("Tango Icon Theme"));
    EXPECT_EQ(imported->format, PaletteFileFormat::gpl);
    // Every line of the file, in its order (Butter 1 to Aluminium 6).
    const QStringList expected{"#FCE94F", "#EDD400", "#C4A000", "#8AE234", "#73D216", "#4E9A06", "#FCAF3E",
                               "#F57900", "#CE5C00", "#729FCF", "#3465A4", "#204A87", "#AD7FA8", "#75507B",
                               "#5C3566", "#E9B96E", "#C17D11", "#8F5902", "#EF2929", "#CC0000", "#A40000",
                               "#EEEEEC", "#D3D7CF", "#BABDB6", "#888A85", "#555753", "#2E3436"};
    EXPECT_EQ(imported->hexColors, expected);
}

TEST(PaletteFiles, WritesEachFormatAsItsToolsExpect)
{
    const QString name = QStringLiteral("Brand");
    // The middle entry is no colour and is dropped before the numbering: the outputs below count
    // two colours, 1 and 2, and leave no gap.
    const QStringList colors{QStringLiteral("#ff6b9d"), QStringLiteral("not a colour"), QStringLiteral("#09090B")};
    // Channels are padded to three places, so 9 becomes "  9", and the lower-case input comes out
    // as upper-case hex.
    EXPECT_EQ(exportPalette(name, colors, PaletteFileFormat::gpl),
              "GIMP Palette\nName: Brand\nColumns: 2\n#\n255 107 157\t#FF6B9D\n  9   9  11\t#09090B\n");
    EXPECT_EQ(exportPalette(name, colors, PaletteFileFormat::css),
              "/* Brand */\n:root {\n  --brand-1: #FF6B9D;\n  --brand-2: #09090B;\n}\n");
    // The same list as in plain CSS, but under @theme and with a "--color-" prefix, from which
    // Tailwind 4 makes its colour utilities.
    EXPECT_EQ(exportPalette(name, colors, PaletteFileFormat::tailwind4),
              "/* Brand */\n@theme {\n  --color-brand-1: #FF6B9D;\n  --color-brand-2: #09090B;\n}\n");
    EXPECT_EQ(
        exportPalette(name, colors, PaletteFileFormat::tailwind3),
        "/* Brand */\n/** @type {import('tailwindcss').Config} */\nmodule.exports = {\n  theme: {\n    extend: {\n"
        "      colors: {\n        'brand': {\n          1: '#FF6B9D',\n          2: '#09090B',\n        },\n"
        "      },\n    },\n  },\n};\n");
    // Compared as parsed JSON and not as text, so indentation and the order of keys may change
    // without breaking the test.
    const QJsonObject tokens = QJsonDocument::fromJson(exportPalette(name, colors, PaletteFileFormat::dtcg)).object();
    const QJsonObject group = tokens.value(QStringLiteral("Brand")).toObject();
    EXPECT_EQ(group.value(QStringLiteral("$type")).toString(), QStringLiteral("color"));
    const QJsonObject first = group.value(QStringLiteral("1")).toObject().value(QStringLiteral("$value")).toObject();
    EXPECT_EQ(first.value(QStringLiteral("colorSpace")).toString(), QStringLiteral("srgb"));
    EXPECT_EQ(first.value(QStringLiteral("hex")).toString(), QStringLiteral("#ff6b9d"));
    // Green is 0x6B, or 107, and 107 / 255 = 0.41960..., written with four decimals. That is
    // enough to come back: 0.4196 * 255 = 106.998, which rounds to 107.
    EXPECT_EQ(first.value(QStringLiteral("components")).toArray().at(1).toDouble(), 0.4196);

    // Adobe Swatch Exchange: the signature, version 1.0, a group, two colours and the group's end.
    const QByteArray ase = exportPalette(name, colors, PaletteFileFormat::ase);
    // The length of 12 is given because the bytes hold zeros, at which a plain C string would end.
    // The last four are the block count, 4, so the dropped entry left no block behind.
    EXPECT_TRUE(ase.startsWith(QByteArray("ASEF\0\1\0\0\0\0\0\4", 12)));
    EXPECT_TRUE(ase.contains(QByteArray("RGB ")));
    // The closing block is a type and a length of zero, six bytes with no body.
    EXPECT_TRUE(ase.endsWith(QByteArray("\xC0\x02\0\0\0\0", 6)));
}

// A name is text, never structure: it cannot end a comment, start a line, break the JSON or
// become a reference.
TEST(PaletteFiles, NamesCannotEscapeTheirPlace)
{
    // One name with something for each format to trip over: a comment's end and start, line
    // breaks, a leading "$", a braced reference with a dot, a tab, a quote and a backslash.
    const QString hostile = QStringLiteral("$evil */ body { color: red } /*\nName: second\r\n{ref.x}\t\"q\"\\");
    const QStringList colors{QStringLiteral("#123456")};
    const QString css = QString::fromUtf8(exportPalette(hostile, colors, PaletteFileFormat::css));
    EXPECT_EQ(css.count(QStringLiteral("*/")), 1) << text(css);
    // Each run of other characters shrinks to one hyphen and the leading one goes, then the
    // colour's number follows.
    EXPECT_TRUE(css.contains(QStringLiteral("--evil-body-color-red-name-second-ref-x-q-1: #123456;"))) << text(css);
    const QString tailwind = QString::fromUtf8(exportPalette(hostile, colors, PaletteFileFormat::tailwind3));
    EXPECT_EQ(tailwind.count(QStringLiteral("*/")), 2) << text(tailwind); // the name's comment and the type comment
    const QString gpl = QString::fromUtf8(exportPalette(hostile, colors, PaletteFileFormat::gpl));
    EXPECT_EQ(gpl.count(QStringLiteral("Name:")), 2) << text(gpl); // both on the one header line
    // Five line ends are the signature, the name, the columns, the "#" and one colour; a line
    // break kept from the name would add to them.
    EXPECT_EQ(gpl.count(QLatin1Char('\n')), 5) << text(gpl);

    // Asked for separately, because a failed parse also gives an empty object and the size check
    // alone would not say why.
    QJsonParseError parse;
    const QJsonObject tokens =
        QJsonDocument::fromJson(exportPalette(hostile, colors, PaletteFileFormat::dtcg), &parse).object();
    ASSERT_EQ(parse.error, QJsonParseError::NoError);
    ASSERT_EQ(tokens.size(), 1);
    const QString key = tokens.begin().key();
    // The token format keeps a leading "$" for its own properties and uses braces and dots to
    // write references, so a group's name may have none of these.
    EXPECT_FALSE(key.startsWith(QLatin1Char('$')) || key.contains(QLatin1Char('.')) || key.contains(QLatin1Char('{')) ||
                 key.contains(QLatin1Char('}')))
        << text(key);
    EXPECT_EQ(importPalette(exportPalette(hostile, colors, PaletteFileFormat::dtcg), QString())->hexColors, colors);
}

// Dotless ı and ß have no Unicode decomposition into plain letters, so stripping accents alone
// would not reach "isik" and "strasse". A name with no letter or digit gives "palette" and not an
// empty identifier.
TEST(PaletteFiles, IdentifiersComeFromTheNamesLettersAndDigits)
{
    const struct
    {
        const char* name;
        const char* identifier;
    } cases[] = {
        {"Deep Crimson Glass", "deep-crimson-glass"},
        {"Işık Çiçek", "isik-cicek"},
        {"Straße 2", "strasse-2"},
        {"  --brand__v2--  ", "brand-v2"},
        {"✓✓✓", "palette"},
        {"", "palette"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaletteFiles::identifier(QString::fromUtf8(c.name)), QString::fromUtf8(c.identifier)) << c.name;
    }
}

// QJsonObject hands out its keys sorted, which would put "10", "2" and "nested" before "primary";
// the expected list keeps the file's order. The group's type reaches down to "nested.deep", while
// "space" replaces it with its own and is left out.
TEST(PaletteFiles, ReadsDesignTokensInFileOrderWhateverTheirForm)
{
    const QByteArray tokens = R"({
      "$description": "brand colours",
      "brand": {
        "$type": "color",
        "primary": { "$value": { "colorSpace": "srgb", "components": [1, 0, 0.5], "hex": "#ff0080" } },
        "10": { "$value": "#00ff00" },
        "2": { "$value": { "colorSpace": "oklch", "components": [0, 0, "none"] } },
        "alias": { "$value": "{brand.primary}" },
        "p3": { "$value": { "colorSpace": "display-p3", "components": [0, 0, 1], "hex": "#0000ff" } },
        "nested": { "deep": { "$value": { "colorSpace": "srgb-linear", "components": [1, 1, 1] } } },
        "space": { "$type": "dimension", "$value": { "value": 4, "unit": "px" } }
      }
    })";
    const auto imported = importPalette(tokens, QStringLiteral("brand.tokens"));
    ASSERT_TRUE(imported) << text(imported.error().message);
    EXPECT_EQ(imported->name, QStringLiteral("brand"));
    // Five colours from seven tokens: the alias would repeat "primary" and the dimension is no
    // colour. A "none" component counts as zero, so the oklch token is black, and the display-p3
    // one gives its hex.
    EXPECT_EQ(imported->hexColors,
              (QStringList{QStringLiteral("#FF0080"), QStringLiteral("#00FF00"), QStringLiteral("#000000"),
                           QStringLiteral("#0000FF"), QStringLiteral("#FFFFFF")}));

    // Two top-level groups: the file's own name.
    const auto two = importPalette(R"({"a": {"x": {"$type": "color", "$value": "#111111"}},
                                       "b": {"$type": "color", "y": {"$value": "#222222"}}})",
                                   QStringLiteral("two groups"));
    ASSERT_TRUE(two) << text(two.error().message);
    EXPECT_EQ(two->name, QStringLiteral("two groups"));
    // The type may stand on the token, as for "x", or on the group around it, as for "y".
    EXPECT_EQ(two->hexColors, (QStringList{QStringLiteral("#111111"), QStringLiteral("#222222")}));
}

// A half is 127.5 of 255 and rounds up to 0x80. CMYK 0, 1, 1, 0 leaves red alone. Lightness in LAB
// runs from 0 to 1 here, so 1 is white; read as a percentage it would be nearly black.
TEST(PaletteFiles, ReadsEveryAseColourModel)
{
    const QByteArray file = AseBuilder()
                                .color("RGB ", {1, 0.5f, 0})
                                .color("Gray", {0.5f})
                                .color("CMYK", {0, 1, 1, 0})
                                .color("LAB ", {1, 0, 0})
                                .color("LAB ", {0, 0, 0})
                                .file();
    const auto imported = importPalette(file, QStringLiteral("swatches"));
    ASSERT_TRUE(imported) << text(imported.error().message);
    EXPECT_EQ(imported->name, QStringLiteral("swatches")); // no group names it
    EXPECT_EQ(imported->hexColors,
              (QStringList{QStringLiteral("#FF8000"), QStringLiteral("#808080"), QStringLiteral("#FF0000"),
                           QStringLiteral("#FFFFFF"), QStringLiteral("#000000")}));
}

TEST(PaletteFiles, RefusesDamagedAndHostileFilesWithAReason)
{
    // Forty objects inside one another, with as many closing braces, so the JSON is well formed
    // and depth is the reason to refuse it.
    QByteArray deepTokens;
    for (int i = 0; i < 40; ++i) {
        deepTokens += "{\"g\": ";
    }
    deepTokens += "{\"$type\": \"color\", \"$value\": \"#000000\"}" + QByteArray(40, '}');
    // The body is only these two bytes, while the length in them asks for 32767 units, or 65534
    // bytes.
    QByteArray nameOverrun;
    AseBuilder::u16(nameOverrun, 0x7FFF); // a name longer than its block
    // A name of one unit is the ending zero alone. The value after the model is NaN, for which
    // every ordered comparison is false, so a plain range check may let it pass.
    QByteArray nan;
    AseBuilder::u16(nan, 1);
    AseBuilder::u16(nan, 0);
    nan += "Gray";
    AseBuilder::f32(nan, std::numeric_limits<float>::quiet_NaN());

    const struct
    {
        const char* label;
        QByteArray data;
        const char* message;
    } cases[] = {
        {"too large", "GIMP Palette\n" + QByteArray(PaletteFiles::maxFileBytes, '#'), "larger than 2 MB"},
        {"not a palette", QByteArray("\x89PNG\r\n\x1a\n", 8), "not a palette this app reads"},
        {"bad gpl line", "GIMP Palette\nName: x\n0 0 0\n255 256 0 too bright\n", "line 4 is not a colour"},
        {"gpl not UTF-8", "GIMP Palette\nName: \xff\xfe\n0 0 0\n", "not UTF-8"},
        {"no colours", "GIMP Palette\nName: empty\n# nothing\n", "no colours"},
        {"ase count lies", AseBuilder().color("RGB ", {1, 1, 1}).file(100000), "damaged"},
        {"ase truncated", AseBuilder().color("RGB ", {1, 1, 1}).file().chopped(3), "damaged"},
        {"ase name overrun", AseBuilder().block(0xC001, nameOverrun).file(), "damaged"},
        {"ase NaN", AseBuilder().block(0x0001, nan).file(), "damaged"},
        {"ase model", AseBuilder().color("HSV ", {1, 1, 1}).file(), "colour model \"HSV \""},
        {"ase version", QByteArray("ASEF\0\2\0\0\0\0\0\0", 12), "version 2.0"},
        {"tokens too deep", deepTokens, "deeper than 32 levels"},
        {"tokens not JSON", "{\"a\": ", "not valid JSON"},
        {"tokens not colours", R"({"a": {"$type": "color", "$value": 12}})", "token \"a\" has a colour value"},
        {"tokens unknown space",
         R"({"a": {"$type": "color", "$value": {"colorSpace": "rec2020", "components": [1,0,0]}}})",
         "colour space \"rec2020\" without a hex fallback"},
    };
    for (const auto& c : cases) {
        // Looks for a part of the message, so the wording around it may change; an accepted file
        // gives "(imported)" and fails too.
        EXPECT_TRUE(error(c.data).contains(QString::fromUtf8(c.message))) << c.label << ": " << text(error(c.data));
    }
}
