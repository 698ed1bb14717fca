// mockup render|presets

#include "CliCommand.h"
#include "MockupBatch.h"
#include "ZorvDesignCore/Engine/MockupBackdropPainter.h"
#include "ZorvDesignCore/Engine/MockupCompositorEngine.h"
#include "ZorvImageCore/ZorvImageDecoder.h"
#include "ZorvKit/Utilities/ZorvBoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace Cli {
namespace {

// A configuration is a few hundred bytes; anything this large is not one.
constexpr qint64 maxConfigBytes = 1024 * 1024;

// Joins the accepted spellings for a usage message, taken from the same case array the option
// belongs to, so the message follows when a case is added.
template <typename Enum, std::size_t N> QString caseList(const std::array<Enum, N>& cases, QString (*rawValue)(Enum))
{
    QStringList names;
    for (Enum value : cases) {
        names.append(rawValue(value));
    }
    return names.join(QStringLiteral(", "));
}

// Applies an enumeration option; false (after a usage message) when it names no case.
template <typename Enum, std::size_t N>
bool applyCase(const Invocation& invocation, const char* option, const std::array<Enum, N>& cases,
               QString (*rawValue)(Enum), std::optional<Enum> (*fromRawValue)(const QString&), Enum& target)
{
    const auto text = invocation.option(QLatin1String(option));
    if (!text) {
        // An option that was not given is no error: the target keeps the value from the defaults
        // or from --config.
        return true;
    }
    const auto value = fromRawValue(*text);
    if (!value) {
        // The message is printed here, so the caller returns usageError without adding one of its
        // own.
        invocation.usage(
            QStringLiteral("--%1 must be one of: %2").arg(QLatin1String(option), caseList(cases, rawValue)));
        return false;
    }
    // Assigned only after the text was recognised; a refused value leaves the target as it was.
    target = *value;
    return true;
}

// Same contract as applyCase: true when the option is absent or applied, false once a usage
// message has been printed. No range is tested here; a limit belongs to the caller, as
// applyBackdrop does for --blur.
bool applyNumber(const Invocation& invocation, const char* option, double& target)
{
    const auto text = invocation.option(QLatin1String(option));
    if (!text) {
        return true;
    }
    const auto value = parseNumber(*text);
    if (!value) {
        invocation.usage(QStringLiteral("--%1 needs a finite number, not \"%2\"").arg(QLatin1String(option), *text));
        return false;
    }
    target = *value;
    return true;
}

// Cannot fail, so it returns nothing. An option given with empty text still counts as given, and
// so clears a headline or title that came from --config.
void applyText(const Invocation& invocation, const char* option, QString& target)
{
    if (const auto text = invocation.option(QLatin1String(option))) {
        target = *text;
    }
}

// --gradient, --angle, --picture, --blur, --transparent and --shadow-offset over the configuration.
bool applyBackdrop(const Invocation& invocation, MockupRenderConfig& config)
{
    // The options are applied in a fixed order, whatever their order on the command line.
    // --gradient, --picture and --transparent each set the kind, so the last one handled here
    // wins: with --gradient and --transparent together the backdrop is transparent.
    MockupBackdrop& backdrop = config.backdrop;
    if (const auto text = invocation.option(QStringLiteral("gradient"))) {
        // Empty parts are dropped before counting, so "#FF6B9D,,#0F172A" counts as two colours and
        // a trailing comma does no harm.
        const QStringList colours = text->split(QLatin1Char(','), Qt::SkipEmptyParts);
        // All colours are checked before the configuration is touched. The loop below relies on
        // this when it dereferences the result of fromHex without a test.
        const bool valid = colours.size() >= 2 && colours.size() <= 3 &&
                           std::all_of(colours.begin(), colours.end(), [](const QString& c) {
                               return DesignRGBColor::fromHex(c.trimmed()).has_value();
                           });
        if (!valid) {
            invocation.usage(QStringLiteral("--gradient needs two or three hex colours, e.g. \"#FF6B9D,#0F172A\""));
            return false;
        }
        backdrop.kind = MockupBackdropKind::gradient;
        // Colours from --config are replaced, not added to; otherwise a two-colour preset and two
        // new colours would make four.
        backdrop.gradientColors.clear();
        for (const QString& colour : colours) {
            // Stored as hexString writes it, not as typed, so spacing and spelling are uniform.
            backdrop.gradientColors.append(DesignRGBColor::fromHex(colour.trimmed())->hexString());
        }
    }
    // These two adjust the gradient or picture already configured and leave the kind alone, so
    // --angle can turn the gradient of a preset. The || stops at the first bad number, so one
    // message is printed.
    if (!applyNumber(invocation, "angle", backdrop.gradientAngle) ||
        !applyNumber(invocation, "blur", backdrop.pictureBlur)) {
        return false;
    }
    // Tests the resulting value, whether it came from --blur or from --config. Written as a
    // negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!(backdrop.pictureBlur >= 0 && backdrop.pictureBlur <= MockupBackdrop::maximumBlur)) {
        invocation.usage(QStringLiteral("--blur needs a radius from 0 to %1 pixels").arg(MockupBackdrop::maximumBlur));
        return false;
    }
    if (const auto path = invocation.option(QStringLiteral("picture"))) {
        backdrop.kind = MockupBackdropKind::picture;
        // Kept as typed: unlike the picture named in a --config file, it is not looked up beside
        // that file.
        backdrop.picturePath = *path;
    }
    if (invocation.flag(QStringLiteral("transparent"))) {
        backdrop.kind = MockupBackdropKind::transparent;
    }
    if (const auto text = invocation.option(QStringLiteral("shadow-offset"))) {
        // Empty parts are kept here, unlike for --gradient, so that the count of two means exactly
        // one comma: "1,2,3" is refused.
        const QStringList parts = text->split(QLatin1Char(','));
        // Each part is trimmed, so "0, 26" works as well as "0,26". With the wrong number of parts
        // nothing is indexed and both values stay empty, which the next test turns into the usage
        // message.
        const auto x = parts.size() == 2 ? parseNumber(parts[0].trimmed()) : std::nullopt;
        const auto y = parts.size() == 2 ? parseNumber(parts[1].trimmed()) : std::nullopt;
        if (!x || !y) {
            invocation.usage(QStringLiteral("--shadow-offset needs X,Y in pixels, e.g. 0,26"));
            return false;
        }
        config.shadowOffset = QPointF(*x, *y);
    }
    return true;
}

// Handles both the single render and the batch. Option combinations are checked first, then the
// configuration is built up in layers (defaults, --config, single options), the backdrop picture
// is tested, and only then is a source decoded or the batch started. Mistakes in the command line
// return through usage, files that cannot be read or written through fail.
int mockupRender(const Invocation& invocation)
{
    // When both spellings are given, -o wins over --output.
    auto output = invocation.option(QStringLiteral("o"));
    if (!output) {
        output = invocation.option(QStringLiteral("output"));
    }
    const auto outDir = invocation.option(QStringLiteral("out-dir"));
    if (outDir && output) {
        return invocation.usage(QStringLiteral("give either -o OUT.png or --out-dir DIR"));
    }
    // A batch has no sample screen to fall back on, so it needs a source, and an empty folder name
    // is refused here too.
    if (outDir && (outDir->isEmpty() || !invocation.option(QStringLiteral("source")))) {
        return invocation.usage(QStringLiteral("--out-dir needs --source DIR|FILES…"));
    }
    // The command table accepts any number of plain words, because a shell glob after --source
    // leaves them. Without --out-dir they would have no output, so they are refused here.
    if (!outDir && !invocation.positionals.isEmpty()) {
        return invocation.usage(QStringLiteral("several sources need --out-dir DIR"));
    }
    if (!outDir && (!output || output->isEmpty())) {
        return invocation.usage(QStringLiteral("mockup render needs -o OUT.png"));
    }
    // Stays empty without --preview, and is handed on as such to the renderer and to outputSize.
    std::optional<int> preview;
    if (const auto text = invocation.option(QStringLiteral("preview"))) {
        const auto value = parseInteger(*text);
        // The range test comes before the cast below, so the number is known to fit an int.
        if (!value || *value < 1 || *value > 100000) {
            return invocation.usage(QStringLiteral("--preview needs a whole number of pixels from 1 to 100000"));
        }
        preview = static_cast<int>(*value);
    }

    // Starts as the initial configuration, the same one mockup presets --json prints as its
    // defaults. A --config file replaces it as a whole; the single options then change one value
    // each.
    MockupRenderConfig config;
    if (const auto path = invocation.option(QStringLiteral("config"))) {
        // Reading is bounded by maxConfigBytes, so a wrong path to a huge file does not get
        // loaded.
        const auto text = ZorvBoundedFile::read(*path, maxConfigBytes);
        if (!text) {
            return invocation.fail(text.error().message);
        }
        const QJsonDocument document = QJsonDocument::fromJson(*text);
        // Text that is no JSON, or whose top level is an array, gives a document that is not an
        // object, so it ends in the same message as an object with missing keys.
        const auto decoded = document.isObject() ? MockupRenderConfig::fromJson(document.object()) : std::nullopt;
        if (!decoded) {
            return invocation.fail(QStringLiteral("%1 is not a complete mockup configuration (every key is required: "
                                                  "see mockup presets --json for the values)")
                                       .arg(*path));
        }
        config = *decoded;
        // A preset's picture is found beside the preset, as a preset and its picture travel together.
        if (!config.backdrop.picturePath.isEmpty()) {
            // For presets/dark.json naming bg.png this gives the absolute path of presets/bg.png;
            // a path that is already absolute stays as it is. It has to happen before
            // applyBackdrop, or a path from --picture would be resolved against the preset's
            // folder too.
            config.backdrop.picturePath = QFileInfo(*path).dir().absoluteFilePath(config.backdrop.picturePath);
        }
    }
    using namespace MockupDeviceFrameCases;
    // The unqualified allCases, rawValue and fromRawValue are those of the device frames, through
    // the using directive above; the other two enumerations are spelled out. The chain ends at the
    // first bad option, whose message has already been printed.
    if (!applyCase(invocation, "frame", allCases, rawValue, fromRawValue, config.deviceFrame) ||
        !applyCase(invocation, "backdrop", MockupBackgroundPresetCases::allCases, MockupBackgroundPresetCases::rawValue,
                   MockupBackgroundPresetCases::fromRawValue, config.backgroundPreset) ||
        !applyCase(invocation, "canvas", MockupCanvasPresetCases::allCases, MockupCanvasPresetCases::rawValue,
                   MockupCanvasPresetCases::fromRawValue, config.canvasPreset) ||
        !applyNumber(invocation, "padding", config.paddingRatio) ||
        !applyNumber(invocation, "corner-radius", config.cornerRadius) ||
        !applyNumber(invocation, "shadow", config.shadowDepth) ||
        !applyNumber(invocation, "tilt", config.tiltDegrees)) {
        return usageError;
    }
    applyText(invocation, "headline", config.headline);
    applyText(invocation, "subtitle", config.subtitle);
    applyText(invocation, "window-title", config.windowTitle);
    // Runs after --config was read, so a backdrop given on the command line replaces the one in
    // the preset.
    if (!applyBackdrop(invocation, config)) {
        return usageError;
    }
    // Looks at the final kind: a picture named in the preset is not opened when --gradient or
    // --transparent has replaced it.
    if (config.backdrop.kind == MockupBackdropKind::picture) {
        // Checked once here, so a batch does not report the same missing picture for every file.
        const QString& picture = config.backdrop.picturePath;
        if (const auto regular = ZorvBoundedFile::checkRegularFile(picture); !regular) {
            return invocation.fail(regular.error().message);
        }
        // Loaded here just to learn whether it can be decoded; a null image means it cannot.
        if (MockupBackdropPainter::picture(picture).isNull()) {
            return invocation.fail(QStringLiteral("cannot read %1 as a backdrop picture").arg(picture));
        }
    }

    // From here the two ways part: the batch does its own decoding, writing and reporting, and its
    // result is the exit status.
    if (outDir) {
        // Every --source, and the words after one (a shell glob), in the order given.
        QStringList sources = invocation.options.value(QStringLiteral("source"));
        sources += invocation.positionals;
        return renderMockupBatch(invocation, config, preview, sources, *outDir);
    }

    // Left empty without --source, which makes the renderer frame its built-in sample screen.
    std::optional<QImage> source;
    if (const auto path = invocation.option(QStringLiteral("source"))) {
        if (const auto regular = ZorvBoundedFile::checkRegularFile(*path); !regular) {
            return invocation.fail(regular.error().message);
        }
        source = ZorvImageDecoder::decodeImage(*path);
        // An undecodable file has to end the command; passed on as an empty source it would
        // produce the sample screen and look like success.
        if (!source) {
            return invocation.fail(QStringLiteral("cannot read %1 as an image").arg(*path));
        }
    }

    const auto png = MockupCompositorEngine::renderPNGData(source, config, preview);
    if (!png) {
        return invocation.fail(errorDescription(png.error()));
    }
    // Reached only with a finished PNG in memory, so a failed render does not touch the output
    // path.
    if (const auto written = ZorvBoundedFile::write(*output, *png); !written) {
        return invocation.fail(written.error().message);
    }
    // The size is computed from the canvas and the preview limit, not read back from the PNG, so
    // it must be given the same two values as the render.
    const QSize size = MockupCompositorEngine::outputSize(config.canvasPreset, preview);
    invocation.out << "Wrote " << *output << " (" << size.width() << "×" << size.height() << ", " << png->size()
                   << " bytes)\n";
    return success;
}

// Gathers the choices into JSON arrays once and uses them for both forms of output, so the text
// list and --json cannot name different cases. The ids are the raw values that applyCase accepts
// for --frame, --backdrop and --canvas.
int mockupPresets(const Invocation& invocation)
{
    QJsonArray frames;
    for (MockupDeviceFrame frame : MockupDeviceFrameCases::allCases) {
        // Both titles go into the JSON; the text list below prints the English one.
        frames.append(QJsonObject{{QStringLiteral("id"), MockupDeviceFrameCases::rawValue(frame)},
                                  {QStringLiteral("titleEN"), MockupDeviceFrameCases::titleEN(frame)},
                                  {QStringLiteral("titleTR"), MockupDeviceFrameCases::titleTR(frame)}});
    }
    QJsonArray backdrops;
    for (MockupBackgroundPreset preset : MockupBackgroundPresetCases::allCases) {
        backdrops.append(
            QJsonObject{{QStringLiteral("id"), MockupBackgroundPresetCases::rawValue(preset)},
                        {QStringLiteral("title"), MockupBackgroundPresetCases::title(preset)},
                        {QStringLiteral("accentHex"), MockupBackgroundPresetCases::accentHex(preset)},
                        {QStringLiteral("isLightBackdrop"), MockupBackgroundPresetCases::isLightBackdrop(preset)}});
    }
    QJsonArray canvases;
    for (MockupCanvasPreset preset : MockupCanvasPresetCases::allCases) {
        // The full pixel size of the canvas, before any --preview limit.
        const QSize size = MockupCanvasPresetCases::pixelSize(preset);
        canvases.append(QJsonObject{{QStringLiteral("id"), MockupCanvasPresetCases::rawValue(preset)},
                                    {QStringLiteral("title"), MockupCanvasPresetCases::title(preset)},
                                    {QStringLiteral("width"), size.width()},
                                    {QStringLiteral("height"), size.height()}});
    }
    if (invocation.json()) {
        // The defaults are a complete configuration with all its keys, so that object, saved to a
        // file, can serve as a starting point for --config, which refuses a partial one.
        invocation.printJson(QJsonObject{{QStringLiteral("frames"), frames},
                                         {QStringLiteral("backdrops"), backdrops},
                                         {QStringLiteral("canvases"), canvases},
                                         {QStringLiteral("defaults"), MockupRenderConfig{}.toJson()}});
        return success;
    }
    QTextStream& out = invocation.out;
    out << "Frames (--frame):\n";
    // Reads the entries back by key, so a key renamed above must be renamed here too; a missing
    // key would print as empty text, without an error.
    for (const QJsonValue& v : frames) {
        out << "  " << v[QStringLiteral("id")].toString() << "  " << v[QStringLiteral("titleEN")].toString() << '\n';
    }
    out << "Backdrops (--backdrop):\n";
    for (const QJsonValue& v : backdrops) {
        out << "  " << v[QStringLiteral("id")].toString() << "  " << v[QStringLiteral("title")].toString() << '\n';
    }
    out << "Canvases (--canvas):\n";
    for (const QJsonValue& v : canvases) {
        out << "  " << v[QStringLiteral("id")].toString() << "  " << v[QStringLiteral("title")].toString() << '\n';
    }
    return success;
}

} // namespace

// After the two texts come the switches without a value, the options with one, the least and
// greatest number of plain words (-1 for no limit) and the handler. The names must match those the
// handlers ask for: "o" and "output" are both listed because mockupRender looks up both.
std::vector<Command> mockupCommands()
{
    const QString group = QStringLiteral("mockup");
    return {
        {group,
         QStringLiteral("render"),
         QStringLiteral("[--source IMAGE | --source DIR|FILES… --out-dir DIR] [--config JSON-FILE] [--frame F] "
                        "[--backdrop B] [--canvas C] [--padding R] [--corner-radius R] [--shadow D] [--tilt DEG] "
                        "[--gradient HEX,HEX[,HEX]] [--angle DEG] [--picture IMAGE] [--blur R] [--transparent] "
                        "[--shadow-offset X,Y] [--headline T] [--subtitle T] [--window-title T] [--preview MAX] "
                        "[-o OUT.png]"),
         QStringLiteral("Render a device mockup to PNG. Options override the studio's initial configuration (or the "
                        "--config file, which the studio's Save Preset… writes); without --source the built-in sample "
                        "screen is framed. With --out-dir every picture of the folder or list is framed, several at "
                        "once, as NAME.png, with progress on stderr; a file that fails is reported, the rest go on, "
                        "and the exit status is 1. --gradient, --picture (filling the canvas, --blur in pixels) and "
                        "--transparent (a PNG with alpha) replace the preset backdrop."),
         {QStringLiteral("transparent")},
         {QStringLiteral("source"),        QStringLiteral("config"),   QStringLiteral("frame"),
          QStringLiteral("backdrop"),      QStringLiteral("canvas"),   QStringLiteral("padding"),
          QStringLiteral("corner-radius"), QStringLiteral("shadow"),   QStringLiteral("tilt"),
          QStringLiteral("headline"),      QStringLiteral("subtitle"), QStringLiteral("window-title"),
          QStringLiteral("preview"),       QStringLiteral("o"),        QStringLiteral("output"),
          QStringLiteral("out-dir"),       QStringLiteral("gradient"), QStringLiteral("angle"),
          QStringLiteral("picture"),       QStringLiteral("blur"),     QStringLiteral("shadow-offset")},
         0,
         -1,
         mockupRender},
        {group,
         QStringLiteral("presets"),
         QStringLiteral("[--json]"),
         QStringLiteral("Frames, backdrops and canvas sizes (--json adds the initial configuration)."),
         {QStringLiteral("json")},
         {},
         0,
         0,
         mockupPresets},
    };
}

} // namespace Cli
