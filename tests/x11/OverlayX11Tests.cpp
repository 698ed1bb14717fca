// The overlays on a real (composited) X server: the grid is drawn over a window and lets clicks
// through to it; the laser ruler dims the screen and closes on Esc.

#include "ZorvDesignApp/Overlays/GuideGridOverlayController.h"
#include "ZorvDesignApp/Overlays/ScreenRulerOverlayController.h"
#include "support/EventPump.h"
#include "support/XdoTool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class ClickCountingWindow : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

QColor screenPixel(int x, int y)
{
    return QApplication::primaryScreen()->grabWindow(0, x, y, 1, 1).toImage().pixelColor(0, 0);
}

// A top-level window's place in the X stacking order, 0 on top (xwininfo lists the root's
// children top first); -1 when it is not there.
int stackIndex(const QWidget* window)
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    tree.waitForFinished(5000);
    const QStringList lines = QString::fromUtf8(tree.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QString id = QStringLiteral("0x%1").arg(window->winId(), 0, 16);
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().startsWith(id + QLatin1Char(' '))) {
            return i;
        }
    }
    return -1;
}

class X11Overlays : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb") {
            GTEST_SKIP() << "needs the xcb platform (run through run-with-xvfb.sh)";
        }
        beneath.setWindowFlags(Qt::FramelessWindowHint);
        beneath.setGeometry(100, 100, 600, 400);
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x20, 0x40, 0xA0));
        beneath.setPalette(palette);
        beneath.setAutoFillBackground(true);
        beneath.show();
        pumpFor(400);
    }

    ClickCountingWindow beneath;
};

} // namespace

TEST_F(X11Overlays, TheGridIsDrawnOverAWindowAndClicksPassThrough)
{
    const QColor plain = screenPixel(150, 300);
    GuideGridOverlayController grid;
    grid.show(DesignGridConfig{});
    pumpFor(600);
    ASSERT_EQ(grid.canvasViews().size(), QApplication::screens().size());

    // On a 1280-point screen the first column spans 64…141.7 and the first gutter 141.7…161.7.
    const QColor inColumn = screenPixel(120, 300);
    const QColor inGutter = screenPixel(150, 300);
    EXPECT_NEAR(inGutter.red(), plain.red(), 3);
    EXPECT_NEAR(inGutter.blue(), plain.blue(), 3);
    EXPECT_GT(inColumn.red(), plain.red() + 10) << "the crimson column tint over the window";

    xdotool({"mousemove", "150", "300", "click", "1"});
    pumpFor(300);
    EXPECT_EQ(beneath.presses, 1) << "the click went through the grid";
    grid.tearDown();
}

TEST_F(X11Overlays, TheRulerDimsTheScreenAndEscapeClosesIt)
{
    xdotool({"mousemove", "400", "300"});
    const QColor before = screenPixel(600, 450);
    ScreenRulerOverlayController ruler;
    int dismissed = 0;
    ruler.onDismissed = [&] { ++dismissed; };
    ruler.show(QStringLiteral("#FF6B9D"), false);
    pumpFor(600);
    ASSERT_TRUE(ruler.isShown());
    const QColor dimmed = screenPixel(600, 450);
    EXPECT_LE(dimmed.blue(), before.blue());
    EXPECT_NE(dimmed, before) << "the 6% dimming is on screen";

    xdotool({"key", "Escape"});
    pumpFor(400);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(ruler.isShown());
}

// The ruler stands above the grid whichever is turned on last: its card and shortcut bar must
// never sit under the column tint.
TEST_F(X11Overlays, TheRulerStaysAboveTheGridInEitherOrder)
{
    for (const bool gridFirst : {true, false}) {
        GuideGridOverlayController grid;
        ScreenRulerOverlayController ruler;
        if (gridFirst) {
            grid.show(DesignGridConfig{});
            pumpFor(300);
            ruler.show(QStringLiteral("#FF6B9D"), false);
        } else {
            ruler.show(QStringLiteral("#FF6B9D"), false);
            pumpFor(300);
            grid.show(DesignGridConfig{});
        }
        pumpFor(500);
        ASSERT_FALSE(grid.canvasViews().isEmpty());
        QWidget* gridWindow = grid.canvasViews().front()->window();
        QWidget* rulerWindow = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->property("zorvOverlayLevel").toInt() == 2) {
                rulerWindow = widget;
            }
        }
        ASSERT_NE(rulerWindow, nullptr);
        const int gridAt = stackIndex(gridWindow);
        const int rulerAt = stackIndex(rulerWindow);
        ASSERT_GE(gridAt, 0);
        ASSERT_GE(rulerAt, 0);
        EXPECT_LT(rulerAt, gridAt) << (gridFirst ? "grid shown first" : "ruler shown first");
        ruler.hide(false);
        grid.tearDown();
        pumpFor(200);
    }
}

// A menu opened while the grid shows stays above it, also when a grid setting changes meanwhile
// (the grid redraws; it is never raised again).
TEST_F(X11Overlays, MenusOpenedOverTheGridStayAboveIt)
{
    GuideGridOverlayController grid;
    grid.show(DesignGridConfig{});
    pumpFor(300);
    ASSERT_FALSE(grid.canvasViews().isEmpty());
    QWidget* gridWindow = grid.canvasViews().front()->window();

    QMenu menu;
    menu.addAction(QStringLiteral("Toggle Screen Grid"));
    menu.addAction(QStringLiteral("Settings…"));
    menu.popup(QPoint(300, 300));
    pumpFor(400);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_LT(stackIndex(&menu), stackIndex(gridWindow));

    DesignGridConfig changed;
    changed.columns = 6;
    grid.update(changed);
    pumpFor(300);
    EXPECT_LT(stackIndex(&menu), stackIndex(gridWindow)) << "after a grid change";
    menu.close();
    grid.tearDown();
    pumpFor(200);
}
