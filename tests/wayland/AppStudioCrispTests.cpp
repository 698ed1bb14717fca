// The real zorvdesign's studio, a native Wayland window in a headless sway or KWin, read back from
// the compositor in device pixels: its text is drawn at the output's own resolution, as the same
// window draws it offscreen at that device pixel ratio, and neither doubled nor smoothed up from
// half of it.

#include "AppSessionHelpers.h"
#include "CompositorScreenshots.h"
#include "KWinScripting.h"
#include "ScreenComparison.h"
#include "SwayTree.h"
#include "WaylandInput.h"
#include "ZorvDesignApp/Controllers/DesignStudioWindow.h"
#include "ZorvKit/Localization/ZorvLanguage.h"
#include "support/DesignStudioFakes.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

namespace {

const QString studioTitle = QStringLiteral("ZorvDesign — by Corvane");

// The studio's content on the screen, in logical pixels.
QRect studioContent()
{
    if (testCompositorIsKWin()) {
        const QStringList parts =
            kwinScript(kwinForWindows(QStringLiteral("ZorvDesign"),
                                      QStringLiteral("[w.bufferGeometry.x, w.bufferGeometry.y, w.bufferGeometry.width, "
                                                     "w.bufferGeometry.height].join(' ')")))
                .split(QLatin1Char(' '));
        return parts.size() == 4 ? QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt())
                                 : QRect();
    }
    return swayContentRect(swayNode(studioTitle));
}

QRect toDevice(QRect logical, double scale)
{
    return {int(std::lround(logical.x() * scale)), int(std::lround(logical.y() * scale)),
            int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale))};
}

// The window drawn offscreen at `ratio`, in device pixels.
QImage drawnAt(QWidget& window, double ratio)
{
    QImage image(toDevice(window.rect(), ratio).size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    window.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

// The pieces of `picture` at `rects`, one under the other.
QImage stacked(const QImage& picture, const std::vector<QRect>& rects, QPoint offset = {})
{
    int width = 0;
    int height = 0;
    for (const QRect& rect : rects) {
        width = std::max(width, rect.width());
        height += rect.height();
    }
    QImage strip(width, height, QImage::Format_RGB32);
    strip.fill(Qt::black);
    QPainter painter(&strip);
    int y = 0;
    for (const QRect& rect : rects) {
        painter.drawImage(QPoint(0, y), picture.copy(rect.translated(offset)));
        y += rect.height();
    }
    return strip;
}

// `picture` resampled to `size` as a GPU samples a texture with linear filtering: each pixel's
// centre mapped into the picture, between its four nearest pixels.
QImage linearlyResampled(const QImage& picture, QSize size)
{
    QImage out(size, QImage::Format_RGB32);
    const double sx = double(picture.width()) / size.width();
    const double sy = double(picture.height()) / size.height();
    for (int y = 0; y < size.height(); ++y) {
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, picture.height() - 1.0);
        const int y0 = int(fy);
        const int y1 = std::min(y0 + 1, picture.height() - 1);
        const double wy = fy - y0;
        for (int x = 0; x < size.width(); ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, picture.width() - 1.0);
            const int x0 = int(fx);
            const int x1 = std::min(x0 + 1, picture.width() - 1);
            const double wx = fx - x0;
            const auto mix = [&](int shift) {
                const auto channel = [shift](QRgb pixel) { return double((pixel >> shift) & 0xFF); };
                const double top = channel(picture.pixel(x0, y0)) * (1 - wx) + channel(picture.pixel(x1, y0)) * wx;
                const double bottom = channel(picture.pixel(x0, y1)) * (1 - wx) + channel(picture.pixel(x1, y1)) * wx;
                return int(std::lround(top * (1 - wy) + bottom * wy));
            };
            out.setPixel(x, y, qRgb(mix(16), mix(8), mix(0)));
        }
    }
    return out;
}

} // namespace

TEST(AppStudioCrisp, TextIsDrawnInDevicePixels)
{
    if (!testCompositorIsKWin() && qEnvironmentVariableIsEmpty("SWAYSOCK")) {
        GTEST_SKIP() << "needs sway or KWin (run through run-in-sway.sh or run-in-kwin.sh)";
    }
    if (!testCompositorIsKWin() && QStandardPaths::findExecutable(QStringLiteral("grim")).isEmpty()) {
        GTEST_SKIP() << "grim is not installed (scripts/install-deps.sh installs it)";
    }
    const double scale = testOutputScale();
    QTemporaryDir dir;
    QProcess app;
    QList<std::pair<QString, QString>> settings{{QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland")}};
    if (testCompositorIsKWin()) {
        settings.append({QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE")});
    }
    ASSERT_TRUE(startApplication(app, settings));
    EXPECT_TRUE(waitFor(logged(QStringLiteral("Display back end: native Wayland"))));
    QRect content;
    ASSERT_TRUE(waitFor([&] {
        content = studioContent();
        return !content.isEmpty();
    })) << "the studio window opens";
    QImage screen;
    ASSERT_TRUE(waitFor([&] {
        QThread::msleep(300);
        const QImage now = compositorScreenshot(dir, QStringLiteral("studio"));
        const bool still = !screen.isNull() && changedSamples(screen, now) == 0;
        screen = now;
        return still;
    })) << "the studio is painted";
    content = studioContent();
    std::cout << testCompositorName().toStdString() << " at " << testScaleName().toStdString() << ": the studio at "
              << content.x() << "," << content.y() << " " << content.width() << "x" << content.height() << ", screen "
              << screen.width() << "x" << screen.height() << std::endl;
    keep(screen.copy(toDevice(content, scale)),
         QStringLiteral("studio-%1-%2.png").arg(testCompositorName(), testScaleName()));

    // The same studio, laid out at the same size here, drawn offscreen.
    DesignStudioHarness harness;
    DesignStudioViewModel& vm = harness.start();
    vm.setLanguage(ZorvLanguage::en);
    DesignStudioWindow window(vm);
    window.setMinimumSize(0, 0);
    window.resize(content.size());
    window.show();
    QApplication::processEvents();
    const QImage reference = drawnAt(window, scale);
    const QImage halfReference = drawnAt(window, 1);

    // Every line of text inside the part of the window the output shows.
    const QRect shown =
        QRect(QPoint(0, 0), QSize(int(std::lround(screen.width() / scale)), int(std::lround(screen.height() / scale))))
            .intersected(content)
            .translated(-content.topLeft());
    std::vector<QRect> lines;
    std::vector<QRect> halfLines;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        const QRect rect(label->mapTo(&window, QPoint(0, 0)), label->size());
        if (label->isVisibleTo(&window) && !label->text().isEmpty() && label->pixmap().isNull() &&
            shown.contains(rect)) {
            lines.push_back(toDevice(rect, scale));
            halfLines.push_back(rect);
        }
    }
    ASSERT_GE(lines.size(), 10u) << "the studio shows its text";
    std::cout << "  " << lines.size() << " lines of text compared" << std::endl;
    const QImage drawn = stacked(screen, lines, toDevice(content, scale).topLeft());
    const QImage expected = stacked(reference, lines);
    const QImage half = stacked(halfReference, halfLines);
    const QImage doubled = half.scaled(expected.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage smoothed = half.scaled(expected.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    keep(drawn, QStringLiteral("studio-text-%1-%2.png").arg(testCompositorName(), testScaleName()));
    keep(expected, QStringLiteral("studio-text-offscreen-%1.png").arg(testScaleName()));

    const auto sharpness = [&](const QImage& picture) {
        return laplacianVariance(picture) / laplacianVariance(expected);
    };
    const auto report = [&](const char* name, const QImage& picture) {
        std::cout << "  " << name << ": " << offTextShare(picture, expected) * 100 << "% of the glyph edges off, "
                  << pixelDoubledShare(picture) * 100 << "% of the columns doubled, sharpness " << sharpness(picture)
                  << " of the offscreen text's" << std::endl;
    };
    report("on the screen", drawn);
    // Text drawn at the device's resolution misses a few edge pixels at most (0.2 to 0.6 % here);
    // enlarged from 1x it misses a third of them or more.
    constexpr double tolerance = 0.03;
    if (scale > 1) {
        report("1x doubled", doubled);
        report("1x smoothed", smoothed);
        keep(doubled, QStringLiteral("studio-text-1x-doubled-%1.png").arg(testScaleName()));
        keep(smoothed, QStringLiteral("studio-text-1x-smoothed-%1.png").arg(testScaleName()));
        EXPECT_GT(offTextShare(doubled, expected), tolerance) << "the measure tells doubled text";
        EXPECT_GT(offTextShare(smoothed, expected), tolerance) << "the measure tells smoothed text";
        EXPECT_GT(pixelDoubledShare(doubled), 0.4);
        EXPECT_LT(sharpness(smoothed), 0.85);
        EXPECT_LT(pixelDoubledShare(drawn), 0.1) << "not pixel-doubled";
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Qt's Wayland client takes fractional scales from 6.5 on. Before, it draws at the next whole
    // scale and KWin shrinks the buffer with linear filtering, which softens the text (by more than
    // the tolerance). Until then the text must be exactly that: the 2x drawing shrunk, never an
    // enlargement of 1x.
    if (std::abs(scale - std::round(scale)) > 1e-6) {
        const QImage shrunk = stacked(linearlyResampled(drawnAt(window, std::ceil(scale)), reference.size()), lines);
        keep(shrunk, QStringLiteral("studio-text-2x-shrunk-%1.png").arg(testScaleName()));
        report("2x shrunk", shrunk);
        EXPECT_LT(offTextShare(drawn, shrunk), tolerance) << "the 2x drawing, shrunk by KWin";
        EXPECT_GT(offTextShare(shrunk, expected), tolerance) << "softer than text drawn at the output's own ratio";
    } else
#endif
    {
        EXPECT_LT(offTextShare(drawn, expected), tolerance) << "drawn as the offscreen window at the same ratio";
        EXPECT_GT(sharpness(drawn), 0.85) << "as sharp as the offscreen window";
    }

    // For the record: the application's ruler and eyedropper over the studio, the pointer on its
    // text, as the compositor shows them.
    if (!qEnvironmentVariableIsEmpty("ZORV_VIEW_SNAPSHOTS")) {
        VirtualPointer pointer;
        ASSERT_TRUE(pointer.isValid());
        pointer.setLayoutSize(screen.width() / scale, screen.height() / scale);
        pointer.moveTo(content.x() + 120, content.y() + 140);
        const QString cli = QStringLiteral(ZORV_CLI_PATH);
        for (const auto& [url, name] :
             {std::pair{"zorvdesign://ruler/show", "ruler"}, std::pair{"zorvdesign://color/pick", "loupe"}}) {
            ASSERT_EQ(run(cli, {QStringLiteral("open"), QString::fromLatin1(url)}), 0);
            EXPECT_TRUE(waitFor([&] {
                return changedSamples(screen, compositorScreenshot(dir, QStringLiteral("tool"))) > 1000;
            })) << name
                << " shows";
            pointer.moveTo(content.x() + 124, content.y() + 142);
            pumpEvents(600);
            keep(compositorScreenshot(dir, QStringLiteral("tool")),
                 QStringLiteral("%1-%2-%3.png").arg(QLatin1String(name), testCompositorName(), testScaleName()));
            if (QLatin1String(name) == QLatin1String("ruler")) {
                ASSERT_EQ(run(cli, {QStringLiteral("open"), QStringLiteral("zorvdesign://ruler/hide")}), 0);
                waitFor(
                    [&] { return changedSamples(screen, compositorScreenshot(dir, QStringLiteral("tool"))) < 100; });
            }
        }
    }

    app.terminate();
    EXPECT_TRUE(app.waitForFinished(10000));
}
