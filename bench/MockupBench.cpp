// Mockup rendering as users wait for it: every frame's 1200-pixel preview, the full App Store
// export with PNG encoding, the encoding alone (the floor, with two encoders), and ImageMagick
// drawing a comparable composite at the same size. Ratios are printed at the end.

#include "ZorvDesignCore/Engine/MockupCompositorEngine.h"
#include "ZorvDesignCore/Engine/MockupPngEncoder.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Only the canvas preset differs from the defaults. The export benchmarks and finishedUI() share
// it, so the encode-only runs work on the same picture that BM_ExportAppStore renders and encodes,
// and their ratio compares like with like.
MockupRenderConfig fullConfig()
{
    MockupRenderConfig config;
    config.canvasPreset = MockupCanvasPreset::appStoreDesktop;
    return config;
}

QImage finishedUI()
{
    // value() throws on an empty result, so a failed render ends the run instead of timing the
    // encoders on an empty image.
    return MockupCompositorEngine::renderCGImage(std::nullopt, fullConfig()).value();
}

// Photo-like pixels: smooth colour fields with sensor-like noise, which deflate cannot shrink much.
QImage finishedPhoto()
{
    // A 32-bit format, as the QRgb writes below need. qRgb() sets alpha to 255, where
    // premultiplied and plain colour are the same.
    QImage image(2880, 1800, QImage::Format_ARGB32_Premultiplied);
    // The fixed seed gives the same noise on each call, so both encoders get identical pixels and
    // their sizes and times can be compared.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // bounded(17) gives 0 to 16, so n runs from -8 to 8. One n serves all three channels
            // of a pixel: the noise changes brightness, not hue.
            const int n = static_cast<int>(random.bounded(17)) - 8;
            // Red grows left to right and green top to bottom, each from 0 to 254 before noise.
            // The clamp catches the ends: x = 0 with n = -8 would give -8, and x = 2879 with n = 8
            // gives 262. Blue stays between 84 and 199 before noise.
            row[x] = qRgb(std::clamp(x * 255 / 2880 + n, 0, 255), std::clamp(y * 255 / 1800 + n, 0, 255),
                          std::clamp(128 + (x - y) / 40 + n, 0, 255));
        }
    }
    return image;
}

// The benchmark argument is an index into allCases, and the label puts the frame's name beside the
// number in the output.
void BM_Preview(benchmark::State& state)
{
    MockupRenderConfig config;
    config.deviceFrame = MockupDeviceFrameCases::allCases[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(MockupDeviceFrameCases::rawValue(config.deviceFrame).toStdString());
    for (auto _ : state) {
        benchmark::DoNotOptimize(MockupCompositorEngine::renderCGImage(std::nullopt, config, 1200));
    }
}
// DenseRange includes both ends, hence the - 1: an index equal to size() would read past the
// array. A frame added to allCases is measured without a change here.
BENCHMARK(BM_Preview)
    ->DenseRange(0, static_cast<int>(MockupDeviceFrameCases::allCases.size()) - 1)
    ->Unit(benchmark::kMillisecond);

// The cost of drawing the sample itself, at the size other benchmarks here use as their source.
// They draw it before their loops, so it is not part of their times.
void BM_SampleCanvas(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            MockupCompositorEngine::renderBuiltInSampleCanvas(1280, 800, QStringLiteral("#FF6B9D")));
    }
}
BENCHMARK(BM_SampleCanvas)->Unit(benchmark::kMillisecond);

// A real screenshot-sized source (2880 x 1800) in the laptop preview: the common case in the studio.
void BM_PreviewWithScreenshot(benchmark::State& state)
{
    // Made before the loop, because timing starts only when the loop does. Filling over five
    // million noisy pixels would otherwise hide the render.
    const QImage screenshot = finishedPhoto();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MockupCompositorEngine::renderCGImage(screenshot, MockupRenderConfig{}, 1200));
    }
}
BENCHMARK(BM_PreviewWithScreenshot)->Unit(benchmark::kMillisecond);

// Same configuration and preview limit as BM_PreviewWithScreenshot, but with a 1280 x 800 source,
// so the two differ only in the source picture.
void BM_PreviewWithSampleAsSource(benchmark::State& state)
{
    const QImage sample = *MockupCompositorEngine::renderBuiltInSampleCanvas(1280, 800, QStringLiteral("#FF6B9D"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(MockupCompositorEngine::renderCGImage(sample, MockupRenderConfig{}, 1200));
    }
}
BENCHMARK(BM_PreviewWithSampleAsSource)->Unit(benchmark::kMillisecond);

void BM_ExportAppStore(benchmark::State& state)
{
    // Declared outside the loop so that the last PNG's size is still there for the KiB counter
    // once timing has stopped.
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = MockupCompositorEngine::renderPNGData(std::nullopt, fullConfig());
        bytes = static_cast<std::size_t>(png->size());
    }
    state.counters["KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ExportAppStore)->Unit(benchmark::kMillisecond);

// A photo to fill the canvas with; written once, decoded once by the compositor's cache.
const QString& backdropPhoto()
{
    // Static, so the folder and its JPEG last until the process ends: the compositor reads the
    // file by path, and so do the command-line processes started further down. It is declared
    // before path, whose initialiser uses it.
    static QTemporaryDir dir;
    // The lambda runs on the first call only. Later calls return the same path, which lets a cache
    // keyed on the file be hit again.
    static const QString path = [] {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("backdrop.jpg"));
        finishedPhoto().save(file, "JPG", 90);
        return file;
    }();
    return path;
}

// The 2880 x 1800 export with each new backdrop: 0 an angled three-stop gradient, 1 a picture
// filled sharp, 2 the picture blurred (48 px), 3 transparent (RGBA PNG). The first iteration of
// a picture decodes and fills it; later ones take the cached fill, as the studio's previews do.
void BM_ExportAppStoreBackdrop(benchmark::State& state)
{
    MockupRenderConfig config = fullConfig();
    // The argument comes from DenseRange(0, 3) below, so default stands for 3 alone. Preparing the
    // configuration, and writing the photo if it does not exist yet, happens before the timed
    // loop.
    switch (state.range(0)) {
    case 0:
        config.backdrop.kind = MockupBackdropKind::gradient;
        config.backdrop.gradientAngle = 120;
        state.SetLabel("gradient");
        break;
    // 1 and 2 share everything but the blur radius, so the difference between their times is what
    // blurring adds.
    case 1:
    case 2:
        config.backdrop.kind = MockupBackdropKind::picture;
        config.backdrop.picturePath = backdropPhoto();
        config.backdrop.pictureBlur = state.range(0) == 2 ? 48 : 0;
        state.SetLabel(state.range(0) == 2 ? "picture, blurred" : "picture");
        break;
    default:
        config.backdrop.kind = MockupBackdropKind::transparent;
        state.SetLabel("transparent");
        break;
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = MockupCompositorEngine::renderPNGData(std::nullopt, config);
        bytes = static_cast<std::size_t>(png->size());
    }
    state.counters["KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ExportAppStoreBackdrop)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// A blurred picture's first render, decoding and blurring included (the cache is defeated by
// changing the blur each time).
void BM_BlurredPictureFirstRender(benchmark::State& state)
{
    MockupRenderConfig config = fullConfig();
    config.backdrop.kind = MockupBackdropKind::picture;
    config.backdrop.picturePath = backdropPhoto();
    double blur = 40;
    for (auto _ : state) {
        config.backdrop.pictureBlur = blur;
        // Alternates 40, 41, 40 and so on, so no iteration asks for the blur of the one before.
        // This defeats the cache only while it does not hold both fills at once.
        blur = blur == 40 ? 41 : 40;
        benchmark::DoNotOptimize(MockupCompositorEngine::renderCGImage(std::nullopt, config));
    }
}
BENCHMARK(BM_BlurredPictureFirstRender)->Unit(benchmark::kMillisecond);

// The caller builds the image as an argument, which is finished before the loop starts, so
// encoding alone is timed. spng picks the encoder: true for MockupPngEncoder::encode, false for
// Qt's own PNG writer.
void encodeBench(benchmark::State& state, const QImage& image, bool spng)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = spng ? MockupPngEncoder::encode(image) : MockupPngEncoder::encodeWithQImageWriter(image);
        bytes = static_cast<std::size_t>(png->size());
    }
    state.counters["KiB"] = static_cast<double>(bytes) / 1024;
}

// The library may call a benchmark function several times while it looks for an iteration count.
// The picture is then rendered again on each call, but outside the timing.
void BM_EncodeUI_spng(benchmark::State& state)
{
    encodeBench(state, finishedUI(), true);
}
BENCHMARK(BM_EncodeUI_spng)->Unit(benchmark::kMillisecond);

void BM_EncodeUI_libpng(benchmark::State& state)
{
    encodeBench(state, finishedUI(), false);
}
BENCHMARK(BM_EncodeUI_libpng)->Unit(benchmark::kMillisecond);

// The photo pair shows the encoders on noisy data; the pair above shows them on a rendered mockup.
// Finalize() prints a ratio for each pair.
void BM_EncodePhoto_spng(benchmark::State& state)
{
    encodeBench(state, finishedPhoto(), true);
}
BENCHMARK(BM_EncodePhoto_spng)->Unit(benchmark::kMillisecond);

void BM_EncodePhoto_libpng(benchmark::State& state)
{
    encodeBench(state, finishedPhoto(), false);
}
BENCHMARK(BM_EncodePhoto_libpng)->Unit(benchmark::kMillisecond);

// Gradient backdrop, one rounded, shadowed screenshot and two caption lines at 2880 x 1800.
void BM_ImageMagickComposite(benchmark::State& state)
{
    const QString convert = QStringLiteral("/usr/bin/convert");
    // Returning before the loop leaves the benchmark marked as skipped while the others still run.
    if (!QFile::exists(convert)) {
        state.SkipWithError("ImageMagick is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString screen = QDir(dir.path()).filePath(QStringLiteral("screen.png"));
    MockupCompositorEngine::renderBuiltInSampleCanvas(1280, 800, QStringLiteral("#FF6B9D"))->save(screen);
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out.png"));
    // The list goes to the process without a shell, so the parentheses need no escaping. Inside
    // the outer pair the screenshot is scaled to 2000 x 1250 (the same 1.6 ratio as 1280 x 800),
    // cut to the rounded mask by DstIn, and cloned into a shadow that +swap moves beneath it.
    // +repage drops the offset left by the merge, so that -geometry places the result 120 pixels
    // below the centre. The output path must stay last.
    const QStringList arguments{
        QStringLiteral("-size"), QStringLiteral("2880x1800"), QStringLiteral("gradient:#85264D-#1C0A1A"),
        QStringLiteral("("), screen, QStringLiteral("-resize"), QStringLiteral("2000x1250!"), QStringLiteral("("),
        QStringLiteral("-size"), QStringLiteral("2000x1250"), QStringLiteral("xc:none"), QStringLiteral("-draw"),
        QStringLiteral("roundrectangle 0,0,1999,1249,40,40"), QStringLiteral(")"), QStringLiteral("-compose"),
        QStringLiteral("DstIn"), QStringLiteral("-composite"), QStringLiteral("("), QStringLiteral("+clone"),
        QStringLiteral("-background"), QStringLiteral("black"), QStringLiteral("-shadow"), QStringLiteral("56x42+0+42"),
        QStringLiteral(")"), QStringLiteral("+swap"),
        // The DstIn set for the mask would carry over into the merge and drop the screenshot.
        QStringLiteral("-compose"), QStringLiteral("over"), QStringLiteral("-background"), QStringLiteral("none"),
        QStringLiteral("-layers"), QStringLiteral("merge"), QStringLiteral("+repage"), QStringLiteral(")"),
        QStringLiteral("-gravity"), QStringLiteral("center"), QStringLiteral("-geometry"), QStringLiteral("+0+120"),
        QStringLiteral("-compose"), QStringLiteral("over"), QStringLiteral("-composite"), QStringLiteral("-fill"),
        QStringLiteral("white"), QStringLiteral("-font"), QStringLiteral("Nimbus-Sans-Bold"),
        QStringLiteral("-pointsize"), QStringLiteral("81"), QStringLiteral("-gravity"), QStringLiteral("north"),
        QStringLiteral("-annotate"), QStringLiteral("+0+110"), QStringLiteral("Designed with ZorvDesign"),
        QStringLiteral("-font"), QStringLiteral("Nimbus-Sans-Regular"), QStringLiteral("-pointsize"),
        QStringLiteral("36"), QStringLiteral("-annotate"), QStringLiteral("+0+215"),
        QStringLiteral("Precision Pixel Ruler · OKLCH Color Lab · HiDPI Mockups"), out};
    // Each iteration is a new process, so its start, the reading of screen.png and the writing of
    // out.png are all in the measured time.
    for (auto _ : state) {
        QProcess process;
        process.start(convert, arguments);
        process.waitForFinished(120000);
        if (process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            return;
        }
    }
}
// A fixed count stops the library from searching for one, and the reported time is the mean of
// three runs. It also adds a suffix to the full benchmark name, which matters to RatioReporter.
BENCHMARK(BM_ImageMagickComposite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same work as a user starts it: zorvdesign-cli framing a screenshot at 2880 x 1800, process
// start and PNG file included, beside the ImageMagick process above.
void BM_CliMockupRender(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString screen = QDir(dir.path()).filePath(QStringLiteral("screen.png"));
    MockupCompositorEngine::renderBuiltInSampleCanvas(1280, 800, QStringLiteral("#FF6B9D"))->save(screen);
    // The arguments are built once, and each iteration overwrites the same out.png.
    const QStringList arguments{QStringLiteral("mockup"),   QStringLiteral("render"),
                                QStringLiteral("--source"), screen,
                                QStringLiteral("--canvas"), QStringLiteral("appStoreDesktop"),
                                QStringLiteral("-o"),       QDir(dir.path()).filePath(QStringLiteral("out.png"))};
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral(ZORV_CLI_PATH), arguments);
        process.waitForFinished(120000);
        if (process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            return;
        }
    }
}
BENCHMARK(BM_CliMockupRender)->Unit(benchmark::kMillisecond)->Iterations(5);

// A hundred screenshots framed by the command line: one batch run (--out-dir, one render per
// core) against the single-file path started a hundred times, as a script would loop over them.
const QTemporaryDir& hundredScreenshots()
{
    // Shared by the three hundred-file benchmarks. Whichever runs first creates the files, before
    // its loop, so any of them can also be run alone through a filter.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QDir().mkpath(QDir(dir.path()).filePath(QStringLiteral("shots")));
        for (int i = 0; i < 100; ++i) {
            // The hue moves 3 degrees a file, from 0 to 297, so the hundred accents differ. name()
            // gives the #rrggbb form used for accents elsewhere here.
            const QString accent = QColor::fromHsv(i * 3 % 360, 200, 230).name();
            MockupCompositorEngine::renderBuiltInSampleCanvas(1280, 800, accent)
                ->save(
                    QDir(dir.path()).filePath(QStringLiteral("shots/screen-%1.png").arg(i, 3, 10, QLatin1Char('0'))));
        }
    }
    return dir;
}

// On failure the benchmark is already marked with the program's error output, and the caller has
// to leave its loop at once. The wait is up to ten minutes, since one call may render a hundred
// files.
bool runCli(benchmark::State& state, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZORV_CLI_PATH), arguments);
    process.waitForFinished(600000);
    // An exit code means something only after a normal exit, so a crash is tested for separately.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        state.SkipWithError(process.readAllStandardError().constData());
        return false;
    }
    return true;
}

void BM_CliMockupBatch100(benchmark::State& state)
{
    // Results go to a folder beside shots, never into it: a picture written there would become a
    // source for the next batch.
    const QString root = hundredScreenshots().path();
    for (auto _ : state) {
        if (!runCli(state,
                    {QStringLiteral("mockup"), QStringLiteral("render"), QStringLiteral("--source"),
                     root + QStringLiteral("/shots"), QStringLiteral("--out-dir"), root + QStringLiteral("/batch")})) {
            return;
        }
    }
    // kIsRate divides by the elapsed time: one iteration of 20 s gives 100 / 20 = 5 files/s.
    state.counters["files/s"] = benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
// The work is done in a child process, which this process's CPU time leaves out. UseRealTime bases
// the files/s rate on the wall clock instead.
BENCHMARK(BM_CliMockupBatch100)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same hundred on a blurred picture backdrop: the picture is decoded and blurred once per run.
void BM_CliMockupBatch100BlurredPicture(benchmark::State& state)
{
    const QString root = hundredScreenshots().path();
    for (auto _ : state) {
        // The blur of 48 is the one BM_ExportAppStoreBackdrop uses, and the output has a folder of
        // its own apart from the plain batch.
        if (!runCli(state, {QStringLiteral("mockup"), QStringLiteral("render"), QStringLiteral("--source"),
                            root + QStringLiteral("/shots"), QStringLiteral("--picture"), backdropPhoto(),
                            QStringLiteral("--blur"), QStringLiteral("48"), QStringLiteral("--out-dir"),
                            root + QStringLiteral("/batch-picture")})) {
            return;
        }
    }
    state.counters["files/s"] = benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CliMockupBatch100BlurredPicture)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_CliMockupEach100(benchmark::State& state)
{
    const QString root = hundredScreenshots().path();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // Must match the names hundredScreenshots() writes: three digits padded with zeros, so
            // 7 gives screen-007.png.
            const QString name = QStringLiteral("screen-%1.png").arg(i, 3, 10, QLatin1Char('0'));
            if (!runCli(state, {QStringLiteral("mockup"), QStringLiteral("render"), QStringLiteral("--source"),
                                root + QStringLiteral("/shots/") + name, QStringLiteral("-o"),
                                root + QStringLiteral("/each-") + name})) {
                return;
            }
        }
    }
    // One iteration is the whole hundred here too, so both the rate and the time stand directly
    // beside those of BM_CliMockupBatch100.
    state.counters["files/s"] = benchmark::Counter(100.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CliMockupEach100)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Passes the runs on to the normal console table and keeps their times, from which it prints
// ratios after the last benchmark.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // function_name is the bare name. The full one would read
            // BM_ImageMagickComposite/iterations:3 and miss the lookups in Finalize(). Variants
            // that differ only by argument share a key, so the last one wins; the ratios therefore
            // use only benchmarks without arguments.
            m_ms[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A benchmark left out by a filter is not in the map, so operator[] gives 0 and its line
        // is dropped instead of dividing by zero. With 900 and 300 the line ends in 3.00x.
        auto ratio = [&](const char* a, const char* b) {
            const double x = m_ms[a];
            const double y = m_ms[b];
            if (x > 0 && y > 0) {
                std::printf("%-28s / %-28s %6.2fx\n", a, b, x / y);
            }
        };
        std::printf("\n");
        // Both sides encode the same picture, so anything above 1 is what rendering adds to
        // encoding.
        ratio("BM_ExportAppStore", "BM_EncodeUI_spng");
        ratio("BM_EncodeUI_libpng", "BM_EncodeUI_spng");
        ratio("BM_EncodePhoto_libpng", "BM_EncodePhoto_spng");
        ratio("BM_ImageMagickComposite", "BM_ExportAppStore");
        ratio("BM_ImageMagickComposite", "BM_CliMockupRender"); // process against process
        ratio("BM_CliMockupEach100", "BM_CliMockupBatch100");   // a hundred files, looped against batched
    }

private:
    // Mean real time per iteration, in each benchmark's own unit. The ratios hold because the
    // benchmarks in this program all use milliseconds; one registered with another unit would
    // distort them.
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QGuiApplication is constructed, which is when Qt picks its platform
    // plugin. No display is then needed, and the command-line processes started later inherit the
    // setting.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must exist before the first benchmark runs, since drawing text with Qt needs the application
    // object.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Calls ReportRuns() as results come in and Finalize() at the end, so the ratios are printed
    // before this returns.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
