#include "ZorvDesignApp/Overlays/FrozenScreenColorSampler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// A 200 x 100 screen whose pixel (x, y) has red x and green y.
FrozenScreenColorSampler::ScreenCapture gradientScreen(double ratio = 1)
{
    QImage image(QSize(200, 100) * ratio, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, 7));
        }
    }
    image.setDevicePixelRatio(ratio);
    return {QRect(0, 0, 200, 100), image};
}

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

void key(QWidget* window, Qt::Key code)
{
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

void click(QWidget* window, QPointF at, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, at, window->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

} // namespace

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
    click(sampler.windows().first(), QPointF(50.5, 40.5), Qt::LeftButton);
    ASSERT_EQ(picks.calls, 1);
    EXPECT_EQ(picks.last->hexString(), QStringLiteral("#655107")) << "device pixel (101, 81) at ratio 2";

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
    sampler.pick(second.handler());
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.last.has_value());
    EXPECT_EQ(first.failure, ScreenColorSampler::Failure::none) << "cancelled, not failed";
    EXPECT_EQ(second.calls, 0);

    FrozenScreenColorSampler blind([] { return QList<FrozenScreenColorSampler::ScreenCapture>{}; });
    Picks none;
    blind.pick(none.handler());
    EXPECT_EQ(none.calls, 1);
    EXPECT_FALSE(none.last.has_value());
    EXPECT_EQ(none.failure, ScreenColorSampler::Failure::unavailable) << "said, not swallowed";
}
