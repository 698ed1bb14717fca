// The glass components rendered offscreen at device pixel ratios 1 and 2, probed where the tokens
// put their colours: card fill and 1-pixel border, the ground, toast colours, button states.

#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassCard.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"
#include "ZorvKit/Design/ZorvGlassWidgets.h"
#include "ZorvKit/Design/ZorvGroundBackground.h"
#include "ZorvKit/Design/ZorvToastBanner.h"
#include "ZorvKit/Design/ZorvToggleSwitch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QColor kBackground = zorvColor(0x4A1634);

// `over` composited onto an opaque colour.
QColor blend(const QColor& base, const QColor& over)
{
    const double a = over.alphaF();
    return QColor::fromRgbF(float(base.redF() * (1 - a) + over.redF() * a),
                            float(base.greenF() * (1 - a) + over.greenF() * a),
                            float(base.blueF() * (1 - a) + over.blueF() * a));
}

QImage render(QWidget& widget, qreal ratio)
{
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kBackground);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

::testing::AssertionResult near(const QColor& actual, const QColor& expected, int tolerance = 2)
{
    if (std::abs(actual.red() - expected.red()) <= tolerance &&
        std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not " << expected.name().toStdString();
}

class GlassAtRatio : public ::testing::TestWithParam<qreal>
{
};

} // namespace

TEST(ZorvColor, ReadsTwentyFourBitsAndOpacity)
{
    const QColor c = zorvColor(0xFF6B9D, 0.5);
    EXPECT_EQ(c.red(), 255);
    EXPECT_EQ(c.green(), 0x6B);
    EXPECT_EQ(c.blue(), 0x9D);
    EXPECT_NEAR(c.alphaF(), 0.5, 0.002);
    EXPECT_NEAR(ZorvGlassTokens::textPrimary().alphaF(), 0.96, 0.002);
    EXPECT_EQ(ZorvGlassTokens::success(), zorvColor(0x3EE6A8));
}

// The fill is surface1 everywhere inside; the border covers exactly one logical pixel.
TEST_P(GlassAtRatio, CardFillAndCrispBorder)
{
    const qreal ratio = GetParam();
    ZorvGlassCard card(16, 16);
    card.resize(200, 100);
    const QImage image = render(card, ratio);
    const QColor fill = blend(kBackground, ZorvGlassTokens::surface1());
    const QColor border = blend(fill, ZorvGlassTokens::borderSubtle());
    const int mid = int(100 * ratio);
    EXPECT_TRUE(near(image.pixelColor(mid, int(50 * ratio)), fill));
    for (int row = 0; row < int(ratio); ++row) {
        EXPECT_TRUE(near(image.pixelColor(mid, row), border)) << "row " << row;
    }
    EXPECT_TRUE(near(image.pixelColor(mid, int(ratio)), fill));
    // The left edge too, in the middle of its height.
    EXPECT_TRUE(near(image.pixelColor(0, int(50 * ratio)), border));
}

// The glass button's fill and stroke follow its active state (selected: an accent wash inside an
// accent line, far from the resting fill); the primary one is near-white.
TEST_P(GlassAtRatio, ButtonLooksAndActiveState)
{
    const qreal ratio = GetParam();
    QWidget host;
    auto* glass = new QPushButton(QString(), &host);
    auto* primary = new QPushButton(QString(), &host);
    zorvSetButtonLook(glass, ZorvButtonLook::glass);
    zorvSetButtonLook(primary, ZorvButtonLook::primary);
    zorvApplyGlassLook(&host);
    glass->setGeometry(0, 0, 80, 30);
    primary->setGeometry(0, 40, 80, 30);
    host.resize(100, 80);

    const QColor inactive = blend(kBackground, ZorvGlassTokens::surface2());
    const QColor accent = zorvGlassPalette().color(QPalette::Highlight);
    const QColor active = blend(kBackground, zorvColor(accent.rgb() & 0xFFFFFF, 0.42));
    QImage image = render(host, ratio);
    EXPECT_TRUE(near(image.pixelColor(int(6 * ratio), int(15 * ratio)), inactive));
    EXPECT_TRUE(near(image.pixelColor(0, int(15 * ratio)), blend(inactive, ZorvGlassTokens::borderSubtle())));

    zorvSetGlassButtonActive(glass, true);
    image = render(host, ratio);
    EXPECT_TRUE(near(image.pixelColor(int(6 * ratio), int(15 * ratio)), active));
    EXPECT_TRUE(near(image.pixelColor(0, int(15 * ratio)), blend(active, zorvColor(accent.rgb() & 0xFFFFFF, 0.9))));
    // Read at a glance: the selected fill stands well apart from the resting one.
    const QColor selectedFill = image.pixelColor(int(6 * ratio), int(15 * ratio));
    EXPECT_GT(std::abs(selectedFill.red() - inactive.red()) + std::abs(selectedFill.green() - inactive.green()) +
                  std::abs(selectedFill.blue() - inactive.blue()),
              60);
    EXPECT_TRUE(near(image.pixelColor(int(6 * ratio), int(55 * ratio)), blend(kBackground, zorvColor(0xFFFFFF, 0.96))));
    // Padding 14 × 7 around the label for the primary look, 11 × 6 for glass.
    primary->setText(QStringLiteral("Open"));
    glass->setText(QStringLiteral("Open"));
    glass->setFont(primary->font()); // compare padding alone
    EXPECT_EQ(primary->sizeHint().width() - glass->sizeHint().width(), 2 * (14 - 11));
    EXPECT_EQ(primary->sizeHint().height() - glass->sizeHint().height(), 2 * (7 - 6));
}

// A colour chip is drawn at the ratio it is painted at: its fill and its one-pixel border come out
// crisp, centred in a larger place and never stretched to it.
TEST_P(GlassAtRatio, ColorChipIconIsSharpAndCentred)
{
    const qreal ratio = GetParam();
    const QColor color = zorvColor(0x3EE6A8);
    const QIcon chip = zorvColorChipIcon(color, 28);
    EXPECT_EQ(chip.actualSize(QSize(30, 30)), QSize(28, 28));
    const QPixmap asked = chip.pixmap(QSize(28, 28), ratio);
    EXPECT_EQ(asked.size(), QSize(28, 28) * ratio);
    EXPECT_EQ(asked.devicePixelRatio(), ratio);

    QImage image(QSize(30, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kBackground);
    {
        QPainter painter(&image);
        chip.paint(&painter, QRect(0, 0, 30, 30));
    }
    const int mid = int(15 * ratio);
    EXPECT_TRUE(near(image.pixelColor(mid, mid), color));
    // Along the middle row: one logical pixel of background, the border's pixel, then the fill.
    EXPECT_TRUE(near(image.pixelColor(int(ratio) - 1, mid), kBackground));
    EXPECT_TRUE(near(image.pixelColor(int(2 * ratio), mid), color));
    EXPECT_TRUE(near(image.pixelColor(int(29 * ratio), mid), kBackground));
    if (ratio == 2.0) {
        // At ratio 2 the border's two device pixels lie over the background and over the fill.
        EXPECT_TRUE(near(image.pixelColor(2, mid), blend(kBackground, ZorvGlassTokens::borderStrong())));
        EXPECT_TRUE(near(image.pixelColor(3, mid), blend(color, ZorvGlassTokens::borderStrong())));
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, GlassAtRatio, ::testing::Values(1.0, 2.0));

// The ground runs from the top-left stop (under the white highlight) to the bottom-right one.
TEST(ZorvGroundBackground, GradientStopsAndHighlight)
{
    ZorvGroundBackground ground;
    ground.resize(400, 300);
    const QImage image = render(ground, 1.0);
    const ZorvProductPalette::GroundStops stops = ZorvProductPalette(ZorvProductPalette::deepCrimson).groundStops();
    EXPECT_EQ(stops.topLeft, zorvColor(0x7A2248));
    EXPECT_TRUE(near(image.pixelColor(0, 0), blend(stops.topLeft, zorvColor(0xFFFFFF, 0.09)), 3));
    EXPECT_TRUE(near(image.pixelColor(399, 299), stops.bottomRight, 3));
}

namespace {

double relativeLuminance(const QColor& color)
{
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// Secondary and muted texts reach 4.5:1 where the glass is lightest: the ground's top-left corner
// under its highlight, bare and under a card, and at the far end of the ground's gradient.
TEST(ZorvGlassTokens, SmallTextsReachFourAndAHalfToOneOnTheLightestGlass)
{
    ZorvGroundBackground ground;
    ground.resize(1240, 790);
    const QImage image = render(ground, 1.0);
    const struct
    {
        const char* where;
        QPoint at;
    } places[] = {
        {"under the highlight", {2, 2}}, {"header", {60, 40}}, {"sidebar", {40, 380}}, {"far end", {1200, 760}}};
    const struct
    {
        const char* token;
        QColor color;
    } texts[] = {{"textPrimary", ZorvGlassTokens::textPrimary()},
                 {"textSecondary", ZorvGlassTokens::textSecondary()},
                 {"textMuted", ZorvGlassTokens::textMuted()}};
    for (const auto& place : places) {
        for (const QColor& surface : {QColor(Qt::transparent), ZorvGlassTokens::surface1()}) {
            const QColor glass = blend(image.pixelColor(place.at), surface);
            for (const auto& text : texts) {
                EXPECT_GE(contrastRatio(blend(glass, text.color), glass), 4.5)
                    << text.token << " " << place.where << (surface.alpha() ? " on a card" : "");
            }
        }
    }
}

// The toast's symbol is green for news and amber for errors, on a dark capsule.
TEST(ZorvToastBanner, ColoursFollowTheErrorFlag)
{
    for (const bool isError : {false, true}) {
        SCOPED_TRACE(isError);
        QWidget host;
        host.resize(500, 200);
        ZorvToastBanner toast(&host);
        toast.setAnimated(false);
        toast.present(QStringLiteral("Copied to clipboard"), isError);
        EXPECT_EQ(toast.presence(), 1.0);
        EXPECT_EQ(toast.geometry().bottom() + 1, 200 - 22 + ZorvToastBanner::shadowMargin);
        const QImage image = render(toast, 2.0);
        const QColor expected = isError ? ZorvGlassTokens::warning() : ZorvGlassTokens::success();
        const QColor other = isError ? ZorvGlassTokens::success() : ZorvGlassTokens::warning();
        int matches = 0;
        int others = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                matches += near(image.pixelColor(x, y), expected, 6) ? 1 : 0;
                others += near(image.pixelColor(x, y), other, 6) ? 1 : 0;
            }
        }
        EXPECT_GT(matches, 20);
        EXPECT_EQ(others, 0);
        // Capsule: black 0.84 (over its shadow) just inside the leading padding.
        const int x = int((ZorvToastBanner::shadowMargin + 8) * 2);
        const int y = int((ZorvToastBanner::shadowMargin + toast.capsuleSize().height() / 2) * 2);
        EXPECT_LE(image.pixelColor(x, y).red(), blend(kBackground, zorvColor(0, 0.84)).red() + 1);
        toast.dismiss();
        EXPECT_FALSE(toast.isVisible());
    }
}

// Keyboard focus shows one ring on every kind of control: the accent, two pixels wide, beside the
// control's shape, on a button, a slider and a switch alike; a control without focus shows none.
TEST(ZorvFocusRing, ButtonsSlidersAndSwitchesShowTheSameAccentRing)
{
    QWidget window;
    zorvApplyGlassLook(&window);
    auto* column = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Apply"), &window);
    zorvSetButtonLook(button, ZorvButtonLook::glass);
    auto* slider = new QSlider(Qt::Horizontal, &window);
    slider->setRange(0, 100);
    slider->setValue(50);
    slider->setFocusPolicy(Qt::StrongFocus);
    auto* toggle = new ZorvToggleSwitch(QStringLiteral("Snap"), &window);
    for (QWidget* control :
         {static_cast<QWidget*>(button), static_cast<QWidget*>(slider), static_cast<QWidget*>(toggle)}) {
        column->addWidget(control);
    }
    window.resize(240, 160);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    const QColor accent = window.palette().color(QPalette::Highlight);
    for (QWidget* control :
         {static_cast<QWidget*>(button), static_cast<QWidget*>(slider), static_cast<QWidget*>(toggle)}) {
        SCOPED_TRACE(control->metaObject()->className());
        control->clearFocus();
        window.setAttribute(Qt::WA_KeyboardFocusChange, false);
        const QImage plain = render(*control, 1).convertToFormat(QImage::Format_ARGB32);
        control->setFocus(Qt::TabFocusReason);
        window.setAttribute(Qt::WA_KeyboardFocusChange, true);
        ASSERT_TRUE(control->hasFocus());
        const QImage ringed = render(*control, 1).convertToFormat(QImage::Format_ARGB32);
        int ringPixels = 0;
        for (int y = 0; y < ringed.height(); ++y) {
            for (int x = 0; x < ringed.width(); ++x) {
                if (ringed.pixel(x, y) != plain.pixel(x, y) && near(ringed.pixelColor(x, y), accent, 10)) {
                    ++ringPixels;
                }
            }
        }
        EXPECT_GE(ringPixels, 40) << "accent pixels in the ring";
    }
}

// An ampersand in a label is text, not a mnemonic: the button is wide enough to show all of it.
// A spin box without step buttons wears one glass field, as a line edit does: not the base
// style's square frame with the editor's rounded field inside it.
TEST_P(GlassAtRatio, ASpinBoxWithoutButtonsIsOneField)
{
    const qreal ratio = GetParam();
    QWidget window;
    zorvApplyGlassLook(&window);
    auto* row = new QVBoxLayout(&window);
    auto* line = new QLineEdit(QStringLiteral("16 px"), &window);
    auto* spin = new QSpinBox(&window);
    spin->setSuffix(QStringLiteral(" px"));
    spin->setValue(16);
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    row->addWidget(line);
    row->addWidget(spin);
    window.resize(160, 90);
    window.show();
    QApplication::processEvents();
    const QImage field = render(*line, ratio).convertToFormat(QImage::Format_ARGB32);
    const QImage box = render(*spin, ratio).convertToFormat(QImage::Format_ARGB32);
    // The fill near the trailing end, clear of the text: one layer of the field's glass.
    const auto fill = [ratio](const QImage& image, const QWidget& widget) {
        return image.pixelColor(QPoint(widget.width() - 14, widget.height() / 2) * ratio);
    };
    EXPECT_TRUE(near(fill(box, *spin), fill(field, *line)));
    // The corners stay round: nothing drawn in the square corner the rounded field leaves out.
    EXPECT_TRUE(near(box.pixelColor(QPoint(1, 1) * ratio), kBackground));
    EXPECT_TRUE(near(box.pixelColor(QPoint(spin->width() - 2, spin->height() - 2) * ratio), kBackground));
}

TEST(ZorvButtonLook, AmpersandLabelsFit)
{
    QWidget host;
    auto* button = new QPushButton(zorvEscapeMnemonic(QStringLiteral("Screen & Color")), &host);
    zorvSetButtonLook(button, ZorvButtonLook::glass);
    zorvApplyGlassLook(&host);
    const int shown = button->fontMetrics().horizontalAdvance(QStringLiteral("Screen & Color"));
    EXPECT_GE(button->sizeHint().width(), shown + 2 * 11);
}

// Menus and tooltips open as windows of their own; over the glass they wear its palette too.
TEST(ZorvGlassLook, MenusAndTooltipsWearTheGlassPalette)
{
    QWidget root;
    zorvApplyGlassLook(&root);
    const QPalette glass = zorvGlassPalette(ZorvProductPalette::deepCrimson);
    QMenu menu;
    menu.ensurePolished(); // as it is before it shows
    EXPECT_EQ(menu.palette().color(QPalette::Window), glass.color(QPalette::Window));
    EXPECT_EQ(menu.palette().color(QPalette::WindowText), glass.color(QPalette::WindowText));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), glass.color(QPalette::ToolTipBase));
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        menu.addAction(QStringLiteral("Launch Laser Ruler (Ctrl+Alt+R)"));
        menu.addAction(QStringLiteral("Show Screen Grid (Ctrl+Alt+G)"));
        menu.addSeparator();
        menu.addAction(QStringLiteral("Quit ZorvDesign"));
        menu.adjustSize();
        menu.grab().save(QDir(dir).filePath(QStringLiteral("glass-menu-%1x.png").arg(menu.devicePixelRatioF())));
    }
}

// A tooltip and one of Qt's file panels opened over the glass wear it, as the menus do: its palette
// and style, and for the tooltip a quiet edge instead of a hard light line. A panel with no glass
// window under it still takes the glass palette.
TEST(ZorvGlassLook, TooltipsAndFilePanelsWearTheGlass)
{
    QWidget root;
    zorvApplyGlassLook(&root);
    root.resize(200, 100);
    root.show();
    const QPalette glass = zorvGlassPalette(ZorvProductPalette::deepCrimson);
    QToolTip::showText(root.mapToGlobal(QPoint(10, 10)), QStringLiteral("Copy HEX"), &root);
    QWidget* tip = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) {
            tip = window;
        }
    }
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->style(), ZorvGlassStyle::shared());
    const QImage image = tip->grab().toImage();
    EXPECT_LT(image.pixelColor(0, image.height() / 2).lightness(), 110) << "no hard light edge";
    EXPECT_TRUE(near(image.pixelColor(2, 2), glass.color(QPalette::ToolTipBase), 3));
    QToolTip::hideText();

    QFileDialog over(&root);
    over.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(over.style(), ZorvGlassStyle::shared());
    EXPECT_EQ(over.palette().color(QPalette::Window), glass.color(QPalette::Window));
    QFileDialog alone;
    alone.setOption(QFileDialog::DontUseNativeDialog);
    alone.ensurePolished();
    EXPECT_EQ(alone.palette().color(QPalette::Window), glass.color(QPalette::Window));
    EXPECT_EQ(alone.palette().color(QPalette::Base), glass.color(QPalette::Base));
}

// A segment keeps its padding around its label however narrow the row it sits in.
TEST(ZorvSegmentedControl, SegmentsAreNeverSqueezedAgainstTheirLabels)
{
    QWidget root;
    zorvApplyGlassLook(&root);
    auto* segments = new ZorvSegmentedControl(&root);
    segments->setSegments(
        {QStringLiteral("Waterfall (12–64pt)"), QStringLiteral("Unicode & Glyphs"), QStringLiteral("All Weights (3)")});
    root.resize(200, 40); // far narrower than the three labels
    root.show();
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
        QAbstractButton* segment = segments->segment(i);
        const int label = segment->fontMetrics().size(Qt::TextShowMnemonic, segment->text()).width();
        EXPECT_GE(segment->width(), label + 16) << segment->text().toStdString();
    }
}
