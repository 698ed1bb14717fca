/*
 * Reads a palette from bytes of unknown kind into a name, a list of hex colours and the format
 * found. importPalette checks the size, picks a reader by the first bytes, and that reader walks
 * the data once, adding colours to a Collected in file order. All three readers end in finish,
 * which refuses an empty palette and settles the name. The first error ends the reading with a
 * message, and the colours gathered so far are dropped.
 */
#include "PaletteFiles.h"
#include "ZorvDesignCore/Engine/ColorConversions.h"
#include "ZorvDesignCore/Engine/DesignRGBColor.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QtEndian>

#include <cmath>
#include <cstring>
#include <numbers>
#include <simdjson.h>
#include <string_view>

namespace PaletteFiles {
namespace {

using Result = ZorvExpected<ImportedPalette, PaletteFileError>;

// Wraps the message so that a reader can return it directly as a Result. Most messages begin with
// "it", meaning the file, so they read as the rest of a sentence.
PaletteFileError failed(const QString& message)
{
    return PaletteFileError{message};
}

// The file's colours in its order. Their number is bounded by the file's bytes (maxFileBytes):
// every reader takes time in proportion to those, and real palettes run to thousands.
struct Collected
{
    // Duplicates are kept, as the order and number of swatches belong to the palette.
    QStringList hexColors;

    void add(const DesignRGBColor& color) { hexColors.append(color.hexString()); }
};

// Takes the first usable name of three: the file's, the caller's, then a fixed one. Each is tested
// after singleLineName, so a name made only of spaces or control characters counts as missing.
Result finish(QString name, const QString& fallbackName, Collected&& colors, PaletteFileFormat format)
{
    if (colors.hexColors.isEmpty()) {
        return failed(QStringLiteral("it holds no colours"));
    }
    name = singleLineName(name);
    if (name.isEmpty()) {
        name = singleLineName(fallbackName);
    }
    if (name.isEmpty()) {
        name = QStringLiteral("Imported palette");
    }
    return ImportedPalette{name, std::move(colors.hexColors), format};
}

// GIMP's text palette: a "GIMP Palette" line, "Name:" and "Columns:" headers, "#" comments and
// one "R G B [name]" line per colour. The colours' own names are not kept: a saved palette holds
// colours only.
Result readGpl(const QByteArray& data, const QString& fallbackName)
{
    const std::optional<QString> text = ZorvBoundedFile::strictUtf8(data);
    if (!text) {
        return failed(QStringLiteral("it is not UTF-8 text"));
    }
    const QStringList lines = text->split(QLatin1Char('\n'));
    QString name;
    Collected colors;
    // Starts at 1 because the first line is the "GIMP Palette" heading importPalette has already
    // matched.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Trimming also removes the carriage return that Windows line ends leave after the split.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        if (line.startsWith(QStringLiteral("Name:"))) {
            // Drops the five characters of "Name:"; finish trims the rest. If the header is
            // repeated, the last one counts.
            name = line.mid(5);
            continue;
        }
        if (line.startsWith(QStringLiteral("Columns:"))) {
            continue;
        }
        // simplified() turns tabs and padding into single spaces, so "255   0  16" with a tab and
        // a name splits cleanly. Fields after the third are ignored.
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // -1 stands for a channel that is absent or unusable, so a short line such as "12 34"
        // fails the same check as "12 34 300".
        int channels[3] = {-1, -1, -1};
        for (int c = 0; c < 3 && c < fields.size(); ++c) {
            bool ok = false;
            const int value = fields.at(c).toInt(&ok);
            channels[c] = ok && value >= 0 && value <= 255 ? value : -1;
        }
        if (channels[0] < 0 || channels[1] < 0 || channels[2] < 0) {
            // The index counts from 0 and people count lines from 1. One bad line refuses the
            // whole file, so no palette comes in with colours silently lost.
            return failed(QStringLiteral("line %1 is not a colour (red, green and blue from 0 to 255)").arg(i + 1));
        }
        colors.add(DesignRGBColor::fromRGB255(channels[0], channels[1], channels[2]));
    }
    return finish(name, fallbackName, std::move(colors), PaletteFileFormat::gpl);
}

// Adobe Swatch Exchange: big-endian blocks of group starts, group ends and colours, each colour
// in RGB, CMYK, LAB or Gray as 32-bit floats.
class AseReader
{
public:
    // Holds a view and not a copy, so the bytes must outlive the reader. u16, u32, f32 and take
    // move the position without checking it: call has() first with the number of bytes needed.
    explicit AseReader(QByteArrayView data) : m_data(data) {}

    // A negative count is refused too, which a 32-bit length can become where qsizetype is only 32
    // bits wide.
    bool has(qsizetype bytes) const { return bytes >= 0 && m_at + bytes <= m_data.size(); }
    qsizetype remaining() const { return m_data.size() - m_at; }
    quint16 u16()
    {
        const quint16 value = qFromBigEndian<quint16>(m_data.data() + m_at);
        m_at += 2;
        return value;
    }
    quint32 u32()
    {
        const quint32 value = qFromBigEndian<quint32>(m_data.data() + m_at);
        m_at += 4;
        return value;
    }
    float f32()
    {
        const quint32 bits = u32();
        float value = 0;
        // u32() has already put the bytes in the machine's order; memcpy then reads the same bits
        // as a float.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QByteArrayView take(qsizetype bytes)
    {
        const QByteArrayView part = m_data.sliced(m_at, bytes);
        m_at += bytes;
        return part;
    }
    // A length-prefixed UTF-16 name; nothing when it runs past the block.
    std::optional<QString> name()
    {
        if (!has(2)) {
            return std::nullopt;
        }
        const qsizetype units = u16();
        // Units take two bytes each. A count of 3 asks for 6 more bytes, for example "A", "b" and
        // the closing zero.
        if (!has(units * 2)) {
            return std::nullopt;
        }
        QString text;
        for (qsizetype i = 0; i < units; ++i) {
            const quint16 unit = u16();
            // Leaves out the closing zero, which the count includes, so that it does not become
            // part of the text.
            if (unit != 0) {
                text.append(QChar(unit));
            }
        }
        return text;
    }

private:
    QByteArrayView m_data;
    qsizetype m_at = 0;
};

// CIE L*a*b* (D50, as Adobe's tools keep it) to sRGB, through XYZ and the Bradford adaptation.
DesignRGBColor fromLab(double l, double a, double b)
{
    // Expects l from 0 to 100. For l = 100 with a and b at 0, fx, fy and fz are all 1, so X, Y and
    // Z equal the white point and the result is white.
    const double fy = (l + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;
    const auto inverse = [](double t) {
        constexpr double delta = 6.0 / 29;
        // Undoes the CIE curve: a cube above 6/29 and a straight line below, which meet at that
        // point. For l = 0, fy is 16/116 = 4/29 and the line gives exactly 0.
        return t > delta ? t * t * t : 3 * delta * delta * (t - 4.0 / 29);
    };
    const double x = 0.96422 * inverse(fx);
    const double y = 1.0 * inverse(fy);
    const double z = 0.82521 * inverse(fz);
    // These rows give linear light, so the sRGB curve still has to be applied below.
    const double red = 3.1338561 * x - 1.6168667 * y - 0.4906146 * z;
    const double green = -0.9787684 * x + 1.9161415 * y + 0.0334540 * z;
    const double blue = 0.0719453 * x - 0.2289914 * y + 1.4052427 * z;
    using ColorAndGeometryEngine::linearToSRGB;
    // Lab reaches colours outside sRGB, whose linear values can fall below 0 or above 1, so each
    // passes through clampUnit before the curve.
    return DesignRGBColor(linearToSRGB(clampUnit(red)), linearToSRGB(clampUnit(green)), linearToSRGB(clampUnit(blue)));
}

Result readAse(const QByteArray& data, const QString& fallbackName)
{
    const QString damaged = QStringLiteral("it is a damaged Adobe Swatch Exchange file");
    AseReader file(data);
    file.take(4);
    // Eight bytes are the two 16-bit version numbers and the 32-bit block count.
    if (!file.has(8)) {
        return failed(damaged);
    }
    const quint16 major = file.u16();
    const quint16 minor = file.u16();
    // The minor number is only reported; it does not decide whether the file is read.
    if (major != 1) {
        return failed(QStringLiteral("it is Adobe Swatch Exchange version %1.%2, and only version 1 is read")
                          .arg(major)
                          .arg(minor));
    }
    const quint32 blocks = file.u32();
    // Every block takes at least six bytes, so a count past that is a lie.
    if (blocks > quint32(file.remaining() / 6)) {
        return failed(damaged);
    }
    QString name;
    Collected colors;
    for (quint32 i = 0; i < blocks; ++i) {
        // Six bytes are a block's 16-bit type and 32-bit length. The count checked above does not
        // cover the blocks' contents, so each header needs its own check.
        if (!file.has(6)) {
            return failed(damaged);
        }
        const quint16 type = file.u16();
        const quint32 length = file.u32();
        if (!file.has(qsizetype(length))) {
            return failed(damaged);
        }
        // The block gets a reader of its own, so a name or colour inside it cannot run into the
        // next block. The outer reader is already past it, so bytes left unread, such as the
        // colour type after the channels, do no harm.
        AseReader block(file.take(qsizetype(length)));
        if (type == 0xC001) {
            const std::optional<QString> group = block.name();
            if (!group) {
                return failed(damaged);
            }
            // The first group with a name names the palette. Later groups still add their colours
            // to the same list.
            if (name.isEmpty()) {
                name = *group;
            }
        } else if (type == 0x0001) {
            // The swatch's name is read only to get past it. The test is for a name that runs over
            // the block; an empty one is accepted.
            if (!block.name() || !block.has(4)) {
                return failed(damaged);
            }
            const QByteArrayView model = block.take(4);
            // The number of floats the model stores, with 0 for a model not read. The names are
            // always four bytes, hence the space after "RGB" and "LAB".
            const int count = model == "RGB " ? 3 : model == "LAB " ? 3 : model == "CMYK" ? 4 : model == "Gray" ? 1 : 0;
            if (count == 0) {
                return failed(QStringLiteral("colour %1 is in the colour model \"%2\", which is not read (RGB, CMYK, "
                                             "LAB or Gray)")
                                  .arg(colors.hexColors.size() + 1)
                                  .arg(ZorvBoundedFile::escapedBytes(model)));
            }
            // Each channel is a 4-byte float, so CMYK needs 16 more bytes.
            if (!block.has(4 * count)) {
                return failed(damaged);
            }
            double v[4] = {};
            for (int c = 0; c < count; ++c) {
                v[c] = block.f32();
                // Any bit pattern can arrive as a float, so infinities and NaN are turned away
                // before the colour arithmetic.
                if (!std::isfinite(v[c])) {
                    return failed(damaged);
                }
            }
            DesignRGBColor color;
            if (model == "RGB ") {
                color = DesignRGBColor(v[0], v[1], v[2]);
            } else if (model == "Gray") {
                color = DesignRGBColor(v[0], v[0], v[0]);
            } else if (model == "CMYK") {
                // Without the document's profile, the plain formula: what a designer expects of a
                // swatch, if not what a press prints.
                const double k = clampUnit(v[3]);
                // Cyan 0, magenta 1, yellow 1 and black 0 give pure red (1, 0, 0); with black at
                // 0.5 the red drops to 0.5.
                color = DesignRGBColor((1 - clampUnit(v[0])) * (1 - k), (1 - clampUnit(v[1])) * (1 - k),
                                       (1 - clampUnit(v[2])) * (1 - k));
            } else {
                // Lightness is taken as a fraction here and scaled to the 0 to 100 that fromLab
                // expects; a and b pass unchanged.
                color = fromLab(v[0] * 100, v[1], v[2]);
            }
            colors.add(DesignRGBColor::fromRGB255(color.r255(), color.g255(), color.b255()));
        }
        // Group ends, and blocks of kinds not known here, carry no colour.
    }
    return finish(name, fallbackName, std::move(colors), PaletteFileFormat::ase);
}

QString fromUtf8(std::string_view text)
{
    // A string_view need not end in a zero, so the length goes along. The copy also lets the text
    // outlive the JSON parser.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// W3C Design Tokens: nested groups whose tokens carry "$value", and "$type" set on a token or
// inherited from its groups. Colour tokens are read in file order; tokens of other types are
// skipped.
class TokenReader
{
public:
    // Returns an error message, or nothing when all went well. The type comes down from the
    // parent, and path grows into names like "brand.red" for messages. The root is depth 0, so 32
    // levels below it are read and a 33rd fails; the limit also bounds the recursion.
    std::optional<QString> walk(simdjson::dom::object group, std::string_view inherited, int depth, const QString& path)
    {
        if (depth > maxTokenDepth) {
            return QStringLiteral("its groups nest deeper than %1 levels").arg(maxTokenDepth);
        }
        std::string_view type = inherited;
        if (std::string_view own; group["$type"].get_string().get(own) == simdjson::SUCCESS) {
            type = own;
        }
        // A "$value" makes this object a token, so its other fields are not searched for groups. A
        // token with no type of its own or from a group is skipped, not refused.
        if (simdjson::dom::element value; group["$value"].get(value) == simdjson::SUCCESS) {
            return type == "color" ? token(value, path) : std::nullopt;
        }
        for (const auto field : group) {
            // Keys starting with "$" are properties such as "$type", not groups or tokens.
            if (field.key.empty() || field.key.front() == '$') {
                continue;
            }
            simdjson::dom::object child;
            if (field.value.get_object().get(child) != simdjson::SUCCESS) {
                // A plain value among the groups holds no tokens, so it is passed over without an
                // error.
                continue;
            }
            const QString name = fromUtf8(field.key);
            if (auto error = walk(child, type, depth + 1, path.isEmpty() ? name : path + QLatin1Char('.') + name)) {
                return error;
            }
        }
        return std::nullopt;
    }

    Collected colors;

private:
    // Adds the token's colour, with the same return as walk: nothing means success. A value that
    // is neither text nor an object leaves color empty and ends in the message below.
    std::optional<QString> token(simdjson::dom::element value, const QString& path)
    {
        std::optional<DesignRGBColor> color;
        if (std::string_view text; value.get_string().get(text) == simdjson::SUCCESS) {
            // A reference to another token names no colour of its own.
            if (text.starts_with('{')) {
                return std::nullopt;
            }
            color = DesignRGBColor::fromHex(fromUtf8(text)); // the hex form of earlier drafts
        } else if (simdjson::dom::object object; value.get_object().get(object) == simdjson::SUCCESS) {
            auto parsed = structured(object, path);
            if (!parsed) {
                return parsed.error();
            }
            color = *parsed;
        }
        if (!color) {
            return QStringLiteral("token \"%1\" has a colour value that is not understood").arg(singleLineName(path));
        }
        colors.add(*color);
        return std::nullopt;
    }

    // {"colorSpace": …, "components": […], "hex": …}: the components decide; the hex is the
    // fallback for colour spaces not read here.
    ZorvExpected<DesignRGBColor, QString> structured(simdjson::dom::object object, const QString& path)
    {
        std::string_view space;
        if (object["colorSpace"].get_string().get(space) != simdjson::SUCCESS) {
            // A missing colour space is not yet an error: it matches none of the names below, and
            // the hex text may still give the colour.
            space = {};
        }
        double c[3] = {};
        bool haveComponents = false;
        if (simdjson::dom::array components;
            object["components"].get_array().get(components) == simdjson::SUCCESS && components.size() == 3) {
            haveComponents = true;
            int i = 0;
            for (simdjson::dom::element element : components) {
                double number = 0;
                std::string_view keyword;
                if (element.get_double().get(number) == simdjson::SUCCESS && std::isfinite(number)) {
                    c[i] = number;
                } else if (element.get_string().get(keyword) == simdjson::SUCCESS && keyword == "none") {
                    c[i] = 0; // a missing component, as CSS writes it
                } else {
                    // One unusable component rules out all three, since nothing sets the flag
                    // again; the hex text is then tried.
                    haveComponents = false;
                }
                ++i;
            }
        }
        if (haveComponents) {
            using namespace ColorAndGeometryEngine;
            if (space == "srgb") {
                return DesignRGBColor(c[0], c[1], c[2]);
            }
            if (space == "srgb-linear") {
                return DesignRGBColor(linearToSRGB(clampUnit(c[0])), linearToSRGB(clampUnit(c[1])),
                                      linearToSRGB(clampUnit(c[2])));
            }
            if (space == "oklch") {
                return fromOKLCH(OKLCHColor{c[0], c[1], c[2]});
            }
            if (space == "oklab") {
                // Turns the a and b axes into hue and chroma. atan2 gives -180 to 180 degrees, so
                // a = 0 and b = -0.1 make -90, stored as 270, with a chroma of 0.1.
                const double hue = std::atan2(c[2], c[1]) * 180 / std::numbers::pi;
                return fromOKLCH(OKLCHColor{c[0], std::hypot(c[1], c[2]), hue < 0 ? hue + 360 : hue});
            }
        }
        // Reached when the space is not one of the four above or the components could not be used.
        if (std::string_view hex; object["hex"].get_string().get(hex) == simdjson::SUCCESS) {
            if (const auto color = DesignRGBColor::fromHex(fromUtf8(hex))) {
                return *color;
            }
        }
        return QStringLiteral("token \"%1\" is in the colour space \"%2\" without a hex fallback (srgb, srgb-linear, "
                              "oklab and oklch are read)")
            .arg(singleLineName(path), singleLineName(fromUtf8(space)));
    }
};

Result readTokens(const QByteArray& data, const QString& fallbackName)
{
    // The parser owns the document: root, object and the string views taken from them point into
    // it, so it has to live until the last of them is used.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // simdjson may read a little past the end of its input, so the bytes are copied into a buffer
    // with room for that.
    const simdjson::padded_string padded(data.constData(), std::size_t(data.size()));
    if (const auto error = parser.parse(padded).get(root); error != simdjson::SUCCESS) {
        return failed(
            QStringLiteral("it is not valid JSON (%1)").arg(QString::fromUtf8(simdjson::error_message(error))));
    }
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) {
        return failed(QStringLiteral("it is JSON, but not a Design Tokens document"));
    }
    TokenReader reader;
    if (const auto error = reader.walk(object, {}, 0, QString())) {
        return failed(*error);
    }
    // A file of one top-level group is that group's palette.
    QString name;
    // Counts top-level objects, leaving out "$" properties. {"Deep": {…}} names the palette
    // "Deep"; with two groups neither name fits the whole, so fallbackName is used.
    int groups = 0;
    for (const auto field : object) {
        if (!field.key.empty() && field.key.front() != '$' && field.value.is_object()) {
            ++groups;
            name = fromUtf8(field.key);
        }
    }
    return finish(groups == 1 ? name : QString(), fallbackName, std::move(reader.colors), PaletteFileFormat::dtcg);
}

} // namespace

ZorvExpected<ImportedPalette, PaletteFileError> importPalette(const QByteArray& data, const QString& fallbackName)
{
    // Checked before anything is copied or parsed, since the readers rely on this limit to bound
    // their work.
    if (data.size() > maxFileBytes) {
        return failed(QStringLiteral("it is larger than %1, more than any palette needs")
                          .arg(ZorvBoundedFile::describeLimit(maxFileBytes)));
    }
    QByteArrayView bytes(data);
    // A UTF-8 byte order mark would hide the "GIMP Palette" heading or the opening brace from the
    // tests below.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    if (bytes.startsWith("ASEF")) {
        return readAse(data, fallbackName);
    }
    if (bytes.startsWith("GIMP Palette")) {
        return readGpl(bytes.toByteArray(), fallbackName);
    }
    // JSON may open with white space, so the test looks past it; the bytes are handed on
    // untrimmed.
    if (bytes.trimmed().startsWith("{")) {
        return readTokens(bytes.toByteArray(), fallbackName);
    }
    return failed(QStringLiteral("it is not a palette this app reads (GIMP .gpl, Adobe .ase or Design Tokens JSON)"));
}

} // namespace PaletteFiles
