// Pure geometry of the kit: the flow layout's walk, the title bar arithmetic and the symbol table.

#include "ZorvKit/Design/ZorvFlowLayout.h"
#include "ZorvKit/Design/ZorvSymbols.h"
#include "ZorvKit/Design/ZorvUnifiedTitlebar.h"

#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Turns width and height pairs into the vector the layout functions take, which keeps the tables
// below short.
std::vector<QSizeF> sizes(std::initializer_list<std::pair<qreal, qreal>> list)
{
    std::vector<QSizeF> result;
    for (const auto& [w, h] : list) {
        result.emplace_back(w, h);
    }
    return result;
}

} // namespace

TEST(ZorvFlowLayout, MeasureTable)
{
    struct Row
    {
        const char* name;
        std::vector<QSizeF> children;
        // No value means an unlimited line, on which nothing wraps.
        std::optional<qreal> width;
        QSizeF expected;
    };
    // With gaps of 10 across and 8 down, three children of 40 need 40 + 10 + 40 + 10 + 40 = 140.
    // At 139 the third wraps and the height is 20 + 8 + 20 = 48. A limited measure reports the
    // width it was offered, even when a child is wider; an unlimited one reports the widest row,
    // 40 + 10 + 40 = 90, and the tallest child, 30.
    const Row rows[] = {
        {"fits exactly", sizes({{40, 20}, {40, 20}, {40, 20}}), 140, {140, 20}},
        {"one pixel short wraps", sizes({{40, 20}, {40, 20}, {40, 20}}), 139, {139, 48}},
        {"half a pixel short wraps when measuring", sizes({{40, 20}, {40, 20}, {40, 20}}), 139.5, {139.5, 48}},
        {"empty", {}, 100, {100, 0}},
        {"empty and unlimited", {}, std::nullopt, {0, 0}},
        {"a lone child wider than the line stays", sizes({{200, 30}}), 100, {100, 30}},
        {"a wide second child wraps", sizes({{50, 10}, {200, 30}}), 100, {100, 48}},
        {"unlimited is the widest row", sizes({{40, 20}, {40, 30}}), std::nullopt, {90, 30}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ZorvFlowLayout::measure(row.children, 10, 8, row.width), row.expected);
    }
}

TEST(ZorvFlowLayout, PlacingAllowsHalfAPixel)
{
    // The middle child is the tallest, so the wrapped row shows what sets its top: 5 + 30 + 8 =
    // 43. The half pixel of tolerance belongs to placing only; measure already wraps three
    // children of 40 at 139.5.
    const std::vector<QSizeF> three = sizes({{40, 20}, {40, 30}, {40, 20}});
    // Ends at 140, half a pixel past 139.5: still on the first row.
    EXPECT_EQ(ZorvFlowLayout::place(three, 10, 8, QRectF(0, 0, 139.5, 100)),
              (std::vector<QPointF>{{0, 0}, {50, 0}, {100, 0}}));
    // More than half a pixel past: the next row starts below the tallest child.
    EXPECT_EQ(ZorvFlowLayout::place(three, 10, 8, QRectF(5, 5, 139.4, 100)),
              (std::vector<QPointF>{{5, 5}, {55, 5}, {5, 43}}));
    EXPECT_TRUE(ZorvFlowLayout::place({}, 10, 8, QRectF(0, 0, 10, 10)).empty());
}

TEST(ZorvFlowLayout, WidgetHeightFollowsWidth)
{
    QWidget host;
    auto* flow = new ZorvFlowLayout(&host, 10, 8);
    for (int i = 0; i < 3; ++i) {
        auto* child = new QWidget();
        child->setFixedSize(40, 20);
        // The layout is installed on host, so the added widgets become host's children and are
        // deleted with it.
        flow->addWidget(child);
    }
    EXPECT_EQ(flow->heightForWidth(140), 20);
    // Two children take 90 of the 100 pixels and the third wraps, giving 20 + 8 + 20. The size
    // hint below is that of a single unwrapped row.
    EXPECT_EQ(flow->heightForWidth(100), 48);
    EXPECT_EQ(flow->sizeHint(), QSize(140, 20));
}

// A child wider than the row is given the row's width (not less than its minimum) on a row of
// its own; the others keep their sizes.
TEST(ZorvFlowLayout, AChildWiderThanTheRowShrinksToIt)
{
    // Prefers 400 pixels but has no fixed size, so the layout is free to make it narrower.
    class Wide : public QWidget
    {
    public:
        QSize sizeHint() const override { return QSize(400, 20); }
    };
    QWidget host;
    auto* flow = new ZorvFlowLayout(&host, 10, 8);
    auto* small = new QWidget();
    small->setFixedSize(40, 20);
    flow->addWidget(small);
    auto* wide = new Wide();
    wide->setMinimumWidth(30);
    flow->addWidget(wide);
    struct Case
    {
        int rowWidth;
        QRect wide;
        int height;
    };
    // At 100 the wide child does not fit beside the small one (40 + 10 + 400), so it drops to y =
    // 20 + 8 = 28 and shrinks to 100. At 20 its minimum of 30 wins and it sticks out of the row.
    // At 500 the 450 pixels fit, so it keeps its 400 at x = 50.
    for (const Case row : {Case{100, QRect(0, 28, 100, 20), 48}, Case{20, QRect(0, 28, 30, 20), 48},
                           Case{500, QRect(50, 0, 400, 20), 20}}) {
        SCOPED_TRACE(row.rowWidth);
        // Setting the geometry directly places the children at once, with no window shown and no
        // events to wait for.
        flow->setGeometry(QRect(0, 0, row.rowWidth, 200));
        EXPECT_EQ(wide->geometry(), row.wide);
        // The small child keeps its 40 pixels even in the 20-pixel row: its fixed size is also its
        // minimum.
        EXPECT_EQ(small->size(), QSize(40, 20));
        EXPECT_EQ(flow->heightForWidth(row.rowWidth), row.height);
    }
}

TEST(ZorvUnifiedTitlebarMetrics, CalculateTable)
{
    struct Row
    {
        const char* name;
        double maxX, centerY, bottomY;
        bool fullScreen;
        ZorvUnifiedTitlebarMetrics expected;
    };
    // The clearances add 14 and round up: 66 + 14 = 80 and 33 + 14 = 47, while 66.2 gives 80.2 and
    // so 81, and 31.5 gives 45.5 and so 46. Centre and bottom keep their fractions. All zeros mean
    // no buttons were found, and default positions are used: bottom 23, so 23 + 14 = 37 for the
    // sidebar. Full screen drops the buttons' space and leaves the margin of 16.
    const Row rows[] = {
        {"standard window", 66, 26, 33, false, {80, 26, 33, 47, false}},
        {"no buttons", 0, 0, 0, false, {93, 26, 23, 37, false}},
        {"fractional edges round up", 66.2, 25.5, 31.5, false, {81, 25.5, 31.5, 46, false}},
        {"full screen", 66, 26, 33, true, {16, 26, 0, 16, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ZorvUnifiedTitlebarMetrics m =
            ZorvUnifiedTitlebarMetrics::calculate(row.maxX, row.centerY, row.bottomY, row.fullScreen, 16, 14, 14);
        // Compared field by field, so a failure names the value that is wrong.
        EXPECT_EQ(m.leadingClearance, row.expected.leadingClearance);
        EXPECT_EQ(m.trafficLightCenterY, row.expected.trafficLightCenterY);
        EXPECT_EQ(m.trafficLightBottomY, row.expected.trafficLightBottomY);
        EXPECT_EQ(m.sidebarTopClearance, row.expected.sidebarTopClearance);
        EXPECT_EQ(m.isFullScreen, row.expected.isFullScreen);
    }
}

// Window buttons are the window manager's on Linux: the header keeps 16 pixels.
TEST(ZorvUnifiedTitlebarMetrics, LinuxWindowsKeepTheMargin)
{
    QWidget window;
    zorvConfigureUnifiedTitlebar(&window, ZorvUnifiedTitlebarMode::unifiedHeader, QStringLiteral("ZorvDesign"), 1060,
                                 680);
    EXPECT_EQ(window.minimumSize(), QSize(1060, 680));
    EXPECT_EQ(zorvMeasureTitlebarMetrics(&window).leadingClearance, 16);
    const ZorvUnifiedTitlebarMetrics measured = zorvMeasureTitlebarMetrics(&window);
    EXPECT_EQ(measured, zorvMeasureTitlebarMetrics(&window)); // nothing new to report on resize
}

// Every symbol the views name has a glyph in the embedded font, and it draws.
TEST(ZorvSymbols, EveryNamedSymbolResolvesAndDraws)
{
    // The list is kept by hand: a symbol that a view starts to use is covered only once it is
    // added here.
    const char* const used[] = {
        "ruler.fill",
        "textformat",
        "square.grid.2x2.fill",
        "macbook.and.iphone",
        "gearshape.fill",
        "eyedropper",
        "grid",
        "eyedropper.halffull",
        "doc.on.doc",
        "laptopcomputer",
        "iphone",
        "ipad.landscape",
        "macwindow",
        "rectangle.portrait.on.rectangle.portrait.angled",
        "checkmark",
        "checkmark.circle.fill",
        "exclamationmark.triangle.fill",
        "bubble.left.and.exclamationmark.bubble.right",
        "slider.horizontal.3",
        "command",
        "arrow.left.arrow.right",
        "bookmark.fill",
        "doc.on.clipboard",
        "eye",
        "eye.fill",
        "photo.badge.plus",
        "square.and.arrow.down.fill",
        "xmark",
        "xmark.circle.fill",
        "plus",
        "trash",
        "scope",
        "photo",
        "chevron.left.forwardslash.chevron.right",
    };
    // Without the font every row below would fail for the same reason, so the test stops here with
    // one clear message.
    ASSERT_TRUE(ZorvSymbols::isFontAvailable());
    const QFontMetrics metrics(ZorvSymbols::font(24));
    for (const char* name : used) {
        SCOPED_TRACE(name);
        const std::optional<char32_t> glyph = ZorvSymbols::glyph(QString::fromLatin1(name));
        ASSERT_TRUE(glyph);
        // The table and the font can disagree, so a code point found in the table is also looked
        // up in the font. The Ucs4 variant takes code points that do not fit in a 16-bit QChar.
        EXPECT_TRUE(metrics.inFontUcs4(*glyph));
        // At ratio 2 the 24-pixel symbol is an image of 48 device pixels a side. Only pixels more
        // than half opaque are counted, so a blank picture or a faint trace does not pass.
        const QImage image = ZorvSymbols::pixmap(QString::fromLatin1(name), Qt::white, 24, 2.0).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                inked += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 30);
    }
    EXPECT_FALSE(ZorvSymbols::glyph(QStringLiteral("no.such.symbol")));
}

// A symbol icon is drawn when painted, at the ratio it is painted at, and like a pixmap icon of its
// size it is centred rather than stretched in a larger place, and greyed out when disabled.
TEST(ZorvSymbols, IconsDrawAtTheirSizeAndRatio)
{
    const QString name = QStringLiteral("doc.on.doc");
    const QColor tint(0xFF, 0x6B, 0x9D);
    const QIcon icon = ZorvSymbols::icon(name, tint, 12);
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(12, 12)});
    // Offered 16 pixels, the icon still answers 12: it does not grow to fill a larger place.
    EXPECT_EQ(icon.actualSize(QSize(16, 16)), QSize(12, 12));

    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage glyph = ZorvSymbols::pixmap(name, tint, 12, ratio).toImage();
        // QImage::size counts device pixels, so at ratio 2 this is 24 by 24.
        EXPECT_EQ(glyph.size(), QSize(12, 12) * ratio);
        const QPixmap asked = icon.pixmap(QSize(12, 12), ratio);
        EXPECT_EQ(asked.devicePixelRatio(), ratio);
        EXPECT_EQ(asked.toImage(), glyph);

        // Painted into a 16-pixel place, as a tool button with the default icon size does.
        QImage painted(QSize(16, 16) * ratio, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set, painters work in logical units: the 32-pixel image at ratio 2 is
        // still a place of 16 by 16.
        painted.setDevicePixelRatio(ratio);
        painted.fill(Qt::transparent);
        // Copied after the ratio and the fill are set, so both images start out identical and
        // differ only by what is painted.
        QImage expected = painted;
        {
            // The block ends the painter before the image is compared.
            QPainter painter(&painted);
            icon.paint(&painter, QRect(0, 0, 16, 16));
        }
        {
            QPainter painter(&expected);
            // Centred means (16 - 12) / 2 = 2 logical pixels on each side.
            painter.drawImage(QPoint(2, 2), glyph);
        }
        EXPECT_EQ(painted, expected);
    }

    const QImage normal = icon.pixmap(QSize(12, 12), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(12, 12), 1.0, QIcon::Disabled).toImage();
    // Starts at the top left pixel and moves to the most opaque one, keeping the first among
    // equals.
    QPoint inked;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            if (qAlpha(normal.pixel(x, y)) > qAlpha(normal.pixel(inked))) {
                inked = QPoint(x, y);
            }
        }
    }
    // A fully opaque pixel shows the tint unblended, so its colour can be judged without
    // antialiasing.
    ASSERT_EQ(qAlpha(normal.pixel(inked)), 255);
    const QRgb grey = disabled.pixel(inked);
    // The tint has red 0xFF and blue 0x9D, so the normal icon must not be grey. This gives the
    // next check its meaning: the grey comes from the disabled mode.
    EXPECT_NE(qRed(normal.pixel(inked)), qBlue(normal.pixel(inked)));
    EXPECT_TRUE(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey)) << std::hex << grey;
    // The same symbol, tint, size and ratio is filled once and shared.
    EXPECT_EQ(ZorvSymbols::pixmap(name, tint, 12, 2.0).cacheKey(), ZorvSymbols::pixmap(name, tint, 12, 2.0).cacheKey());
}
