#include "ZorvDesignApp/Overlays/FrozenScreenColorSampler.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtCore/qtestsupport_core.h>

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A 200 x 100 screen whose pixel (x, y) has red x and green y.
FrozenScreenColorSampler::ScreenCapture gradientScreen(double ratio = 1)
{
    // Sized in device pixels: at ratio 2 the image is 400 x 200 while the screen stays 200 x 100
    // logical points. Red wraps at 256, so device columns 44 and 300 share a red value; expected
    // colours are best taken left of column 256.
    QImage image(QSize(200, 100) * ratio, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, 7));
        }
    }
    image.setDevicePixelRatio(ratio);
    return {QRect(0, 0, 200, 100), image};
}

// Counts answers as well as keeping the last one, so a handler called twice shows up. The handler
// captures this, so the object must stay in place until the pick is over.
struct Picks
{
    int calls = 0;
    std::optional<DesignRGBColor> last;
    ScreenColorSampler::Failure failure = ScreenColorSampler::Failure::none;
    ScreenColorSampler::Handler handler()
    {
        return [this](const ScreenColorSampler::Outcome& outcome) {
            ++calls;
            last = outcome.color;
            failure = outcome.failure;
        };
    }
};

// sendEvent bypasses focus and the event queue: the window need not be active, and the key's
// effect is complete on return.
void key(QWidget* window, Qt::Key code)
{
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

// Sends a press without a release, so a pick or a cancel has to happen on the press. The position
// is in the window's logical points.
void click(QWidget* window, QPointF at, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, at, window->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

} // namespace

// The hex plate under the loupe hides the screen: it reads the same over white as over black.
TEST(FrozenScreenColorSampler, TheReadoutPlateIsOpaque)
{
    QImage shots[2];
    const QColor screens[] = {Qt::white, Qt::black};
    for (int i = 0; i < 2; ++i) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(screens[i]);
        FrozenScreenColorSampler sampler([image] {
            return QList<FrozenScreenColorSampler::ScreenCapture>{{QRect(0, 0, 400, 300), image}};
        });
        sampler.pick([](const ScreenColorSampler::Outcome&) {});
        auto* window = static_cast<SamplerScreenWindow*>(sampler.windows().first());
        window->resize(400, 300);
        window->setPointer(QPointF(20, 20));
        shots[i] = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        sampler.finish(std::nullopt);
    }
    // The loupe (180 points) starts 24 points beyond the pointer; the plate 6 below it, 26 high.
    // Its two ends, clear of the swatch and the centred text:
    for (const QPoint at : {QPoint(47, 243), QPoint(218, 243)}) {
        EXPECT_EQ(shots[0].pixelColor(at), shots[1].pixelColor(at)) << at.x();
    }
}

TEST(FrozenScreenColorSampler, ArrowsMoveByOnePixelAndReturnPicks)
{
    FrozenScreenColorSampler sampler([] { return QList{gradientScreen()}; });
    Picks picks;
    sampler.pick(picks.handler());
    ASSERT_EQ(sampler.windows().size(), 1);
    auto* window = static_cast<SamplerScreenWindow*>(sampler.windows().first());
    window->setPointer(QPointF(10, 20));
    key(window, Qt::Key_Right);
    key(window, Qt::Key_Right);
    key(window, Qt::Key_Down);
    EXPECT_EQ(picks.calls, 0);
    // The loupe's reading, as a screen reader gets it once the pointer rests.
    EXPECT_EQ(window->readout(), QStringLiteral("Eyedropper, #0C1507, X: 12 px, Y: 21 px"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->accessibleName() == window->readout(); }, 2000));
    key(window, Qt::Key_Return);
    ASSERT_EQ(picks.calls, 1);
    EXPECT_EQ(picks.last->hexString(), QStringLiteral("#0C1507")) << "pixel (12, 21)";
    EXPECT_FALSE(sampler.isPicking());
    key(window, Qt::Key_Return);
    EXPECT_EQ(picks.calls, 1) << "exactly once";
}

TEST(FrozenScreenColorSampler, ClickPicksAndEscapeOrRightClickCancels)
{
    FrozenScreenColorSampler sampler([] { return QList{gradientScreen(2)}; });
    Picks picks;
    sampler.pick(picks.handler());
    // Logical (50.5, 40.5) times 2 is device (101, 81), hence 65 and 51 in hex. Reading the image
    // at the unscaled point would give #322807 instead.
    click(sampler.windows().first(), QPointF(50.5, 40.5), Qt::LeftButton);
    ASSERT_EQ(picks.calls, 1);
    EXPECT_EQ(picks.last->hexString(), QStringLiteral("#655107")) << "device pixel (101, 81) at ratio 2";

    // The same sampler starts again after a finished pick. The window is fetched anew, since the
    // earlier one belongs to the earlier pick.
    sampler.pick(picks.handler());
    key(sampler.windows().first(), Qt::Key_Escape);
    EXPECT_EQ(picks.calls, 2);
    EXPECT_FALSE(picks.last.has_value());

    sampler.pick(picks.handler());
    click(sampler.windows().first(), QPointF(5, 5), Qt::RightButton);
    EXPECT_EQ(picks.calls, 3);
    EXPECT_FALSE(picks.last.has_value());
}

TEST(FrozenScreenColorSampler, ANewPickCancelsTheRunningOneAndNoScreenIsAFailure)
{
    FrozenScreenColorSampler sampler([] { return QList{gradientScreen()}; });
    Picks first;
    Picks second;
    sampler.pick(first.handler());
    // The first handler is answered inside this call, so both counts can be checked at once.
    sampler.pick(second.handler());
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.last.has_value());
    EXPECT_EQ(first.failure, ScreenColorSampler::Failure::none) << "cancelled, not failed";
    EXPECT_EQ(second.calls, 0);

    // With no capture there is no window to wait for: the handler runs before pick returns, and
    // the failure value tells this from a cancel.
    FrozenScreenColorSampler blind([] { return QList<FrozenScreenColorSampler::ScreenCapture>{}; });
    Picks none;
    blind.pick(none.handler());
    EXPECT_EQ(none.calls, 1);
    EXPECT_FALSE(none.last.has_value());
    EXPECT_EQ(none.failure, ScreenColorSampler::Failure::unavailable) << "said, not swallowed";
}

namespace {

// A 40 x 30 checkerboard of black and white pixels, black at even x + y.
FrozenScreenColorSampler::ScreenCapture checkerboard()
{
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return {QRect(0, 0, 40, 30), image};
}

// The modifiers have no default value, which keeps the two-argument calls unambiguous beside the
// first overload.
void key(QWidget* window, Qt::Key code, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(window, &event);
}

} // namespace

// A pick averages the square the user chose: on a checkerboard a black pixel's 3 x 3 square holds
// four whites of nine. [ and ] walk the sizes and stop at their ends; at the screen's edge only the
// part on screen counts.
TEST(FrozenScreenColorSampler, APickAveragesTheChosenSquare)
{
    FrozenScreenColorSampler sampler([] { return QList{checkerboard()}; });
    const struct
    {
        int area;
        QPointF at;
        const char* hex;
    } cases[] = {
        {1, {10.5, 10.5}, "#000000"},  {3, {10.5, 10.5}, "#717171"}, // 4/9 white
        {5, {10.5, 10.5}, "#7A7A7A"},                                // 12/25
        {11, {10.5, 10.5}, "#7E7E7E"},                               // 60/121
        {3, {0.5, 0.5}, "#808080"},                                  // the 2 x 2 on screen: 2/4
    };
    for (const auto& c : cases) {
        sampler.setArea(c.area);
        Picks picks;
        sampler.pick(picks.handler());
        auto* window = static_cast<SamplerScreenWindow*>(sampler.windows().first());
        window->setPointer(c.at);
        key(window, Qt::Key_Return);
        ASSERT_EQ(picks.calls, 1);
        EXPECT_EQ(picks.last->hexString(), QString::fromLatin1(c.hex)) << c.area << " at " << c.at.x();
    }

    sampler.setArea(1);
    ScreenColorSampler::Outcome outcome;
    sampler.pick([&outcome](const ScreenColorSampler::Outcome& result) { outcome = result; });
    auto* window = static_cast<SamplerScreenWindow*>(sampler.windows().first());
    const struct
    {
        Qt::Key key;
        int area;
    } steps[] = {{Qt::Key_BracketRight, 3},
                 {Qt::Key_BracketRight, 5},
                 {Qt::Key_BracketRight, 11},
                 {Qt::Key_BracketRight, 11},
                 {Qt::Key_BracketLeft, 5}};
    for (const auto& step : steps) {
        key(window, step.key);
        EXPECT_EQ(sampler.area(), step.area);
    }
    window->setPointer(QPointF(10, 10));
    key(window, Qt::Key_Right, Qt::ShiftModifier);
    key(window, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(window->pointer(), QPointF(20, 20)) << "Shift moves ten pixels";
    key(window, Qt::Key_Escape);
    EXPECT_EQ(outcome.area, 5) << "the size in use is reported, cancelled or not";
    EXPECT_FALSE(outcome.color.has_value());

    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        // The loupe over a colourful screen with the 5 x 5 square outlined, to be looked at.
        FrozenScreenColorSampler shown([] {
            QImage image(480, 320, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    image.setPixel(x, y, qRgb(x * 255 / 480, (x / 7 + y / 5) % 2 ? 200 : 40, y * 255 / 320));
                }
            }
            return QList<FrozenScreenColorSampler::ScreenCapture>{{QRect(0, 0, 480, 320), image}};
        });
        shown.setArea(5);
        shown.pick([](const ScreenColorSampler::Outcome&) {});
        auto* loupe = static_cast<SamplerScreenWindow*>(shown.windows().first());
        loupe->setPointer(QPointF(120.5, 60.5));
        loupe->grab().save(
            QDir(dir).filePath(QStringLiteral("sampler-area-5-%1x.png").arg(loupe->devicePixelRatioF())));
        shown.finish(std::nullopt);
    }
}

// The loupe as a layer-shell surface draws it, into a buffer at the output's scale: at 125, 150
// and 175 % as at 1 and 2 (and at 110 %, where 12 points are no whole number of pixels), each
// enlarged cell is a whole number of device pixels from a device pixel's edge and shows the one
// device pixel of the capture it stands for, wherever the pointer rests between pixels; an arrow
// steps one device pixel.
TEST(FrozenScreenColorSampler, TheLoupeEnlargesWholeDevicePixelsAtEveryScale)
{
    const struct
    {
        double ratio;
        int cell; // device pixels
    } scales[] = {{1, 12}, {1.1, 13}, {1.25, 15}, {1.5, 18}, {1.75, 21}, {2, 24}};
    for (const auto& scale : scales) {
        // Neighbouring device pixels far apart in colour, so a cell one pixel off shows.
        const QSize logical(400, 300);
        QImage image(QSize(int(logical.width() * scale.ratio), int(logical.height() * scale.ratio)),
                     QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                image.setPixel(x, y, qRgb((x * 73) % 256, (y * 151) % 256, ((x + y) * 37) % 256));
            }
        }
        image.setDevicePixelRatio(scale.ratio);
        FrozenScreenColorSampler sampler([&] {
            return QList<FrozenScreenColorSampler::ScreenCapture>{{QRect(QPoint(), logical), image}};
        });
        sampler.setPresenter([](const QList<SamplerScreenWindow*>&) {}, [] {});
        sampler.pick([](const ScreenColorSampler::Outcome&) {});
        auto* window = static_cast<SamplerScreenWindow*>(sampler.windows().first());
        const QPointF pointer(100.3, 60.7);
        window->setPointer(pointer);
        key(window, Qt::Key_Right);
        const QPoint centre(int(std::floor(pointer.x() * scale.ratio)) + 1, int(std::floor(pointer.y() * scale.ratio)));
        EXPECT_EQ(window->colorAt(window->pointer())->hexString(),
                  DesignRGBColor::fromRGB255(qRed(image.pixel(centre)), qGreen(image.pixel(centre)),
                                             qBlue(image.pixel(centre)))
                      .hexString())
            << "one device pixel to the right at " << scale.ratio;

        QImage surface(image.size(), QImage::Format_ARGB32_Premultiplied);
        surface.fill(Qt::transparent);
        surface.setDevicePixelRatio(scale.ratio);
        {
            QPainter painter(&surface);
            window->render(&painter);
        }
        // The loupe starts 24 points beyond the pointer, at the nearest device pixel.
        const QPoint origin(int(std::lround((window->pointer().x() + 24) * scale.ratio)),
                            int(std::lround((window->pointer().y() + 24) * scale.ratio)));
        // Every cell but the frame's ring and the outlined centre; a cell's pixel is its capture
        // pixel, or that under the faint grid lines at the cell's edges (twice where they cross).
        int wrong = 0;
        for (int row = 1; row < 14; ++row) {
            for (int column = 1; column < 14; ++column) {
                if (row >= 6 && row <= 8 && column >= 6 && column <= 8) {
                    continue;
                }
                const QRgb shown = image.pixel(centre + QPoint(column - 7, row - 7));
                const auto under = [](QRgb c) {
                    return qRgb(qRed(c) * 219 / 255, qGreen(c) * 219 / 255, qBlue(c) * 219 / 255);
                };
                const QRgb lined = under(shown);
                const QRgb crossed = under(lined);
                for (int y = 0; y < scale.cell; ++y) {
                    for (int x = 0; x < scale.cell; ++x) {
                        const QRgb drawn =
                            surface.pixel(origin + QPoint(column * scale.cell + x, row * scale.cell + y));
                        const auto near = [drawn](QRgb c) {
                            return std::abs(qRed(drawn) - qRed(c)) <= 2 && std::abs(qGreen(drawn) - qGreen(c)) <= 2 &&
                                   std::abs(qBlue(drawn) - qBlue(c)) <= 2;
                        };
                        wrong += !near(shown) && !near(lined) && !near(crossed);
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "at " << scale.ratio;
        if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
            surface.save(QDir(dir).filePath(QStringLiteral("sampler-loupe-%1x.png").arg(scale.ratio)));
        }
        sampler.finish(std::nullopt);
    }
}
