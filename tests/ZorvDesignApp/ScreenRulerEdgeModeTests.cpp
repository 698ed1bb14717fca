// The ruler's edge mode, pins and units, driven through its interaction model on synthetic frozen
// frames at 1x and 2x.

#include "ZorvDesignApp/Overlays/ScreenRulerCanvasView.h"
#include "ZorvDesignApp/Overlays/ScreenRulerInteraction.h"
#include "ZorvDesignApp/Overlays/ScreenRulerOverlayController.h"
#include "ZorvDesignApp/Overlays/ScreenRulerTexts.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Every edge in these tests is the step between these two colours. Their distance lies under the
// top tolerance of 50 but over 30, and the tolerance test relies on both.
const QRgb white = qRgb(255, 255, 255);
const QRgb red = qRgb(220, 40, 60);

// A 400 x 300 screen at `ratio`: white with a red 100 x 50 box at (40, 20) and a red 60 x 40 one
// at (200, 150), top-left logical coordinates.
QImage screenFrame(double ratio)
{
    // The buffer is sized in device pixels and the ratio set on it keeps its logical size at 400 x
    // 300: at 2x it is 800 x 600 pixels.
    QImage image(qRound(400 * ratio), qRound(300 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(white);
    for (const QRectF box : {QRectF(40, 20, 100, 50), QRectF(200, 150, 60, 40)}) {
        // The bounds are half-open, so the first box at 2x fills columns 80 to 279 and rows 40 to
        // 139, and its edges fall exactly on logical 40, 140, 20 and 70.
        for (int y = qRound(box.top() * ratio); y < qRound(box.bottom() * ratio); ++y) {
            for (int x = qRound(box.left() * ratio); x < qRound(box.right() * ratio); ++x) {
                image.setPixel(x, y, red);
            }
        }
    }
    return image;
}

// Each TEST_P below runs once per ratio. The expected numbers are all logical, so the same ones
// must hold at 1x and 2x.
class RulerModel : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        // The height is what turns surface points, counted from the top, into view points, counted
        // from the bottom: a surface y of 70 becomes 300 - 70 = 230.
        ruler.setViewHeight(300);
        ruler.setFrozenFrame(screenFrame(GetParam()));
        // The reset comes after the frame is set and leaves it in place; edge mode later measures
        // on that same frame.
        ruler.reset(QPointF(10, 10));
        ruler.onCopyMeasurement = [this](const PixelMeasurement& m) { copied.push_back(m); };
        ruler.onUnitChanged = [this](RulerUnit unit) { unitChanges.push_back(unit); };
    }

    // Moves first, so that the pointer already rests where the button goes down, and releases
    // without moving in between. That makes it a click, which pins in edge mode, rather than a
    // drag, which selects.
    void click(QPointF surfacePoint)
    {
        ruler.pointerMoved(surfacePoint, Qt::NoButton, false);
        ruler.buttonPressed(surfacePoint, Qt::LeftButton);
        ruler.buttonReleased(Qt::LeftButton);
    }

    ScreenRulerInteraction ruler;
    std::vector<PixelMeasurement> copied;
    std::vector<RulerUnit> unitChanges;
};

} // namespace

TEST_P(RulerModel, EMeasuresTheEdgesAroundThePointerOnTheFrozenFrame)
{
    // The point is the centre of the first box, which spans 40 to 140 across and 20 to 70 down: 50
    // to each side and 25 up and down.
    ruler.pointerMoved(QPointF(90, 45), Qt::NoButton, false);
    EXPECT_FALSE(ruler.edges().has_value()) << "not before E";
    EXPECT_TRUE(ruler.frame({}).frozenFrame.isNull()) << "the live screen shows outside edge mode";

    ASSERT_TRUE(ruler.keyPressed(Qt::Key_E));
    ASSERT_TRUE(ruler.edges().has_value());
    EXPECT_DOUBLE_EQ(ruler.edges()->left, 50);
    EXPECT_DOUBLE_EQ(ruler.edges()->right, 50);
    EXPECT_DOUBLE_EQ(ruler.edges()->up, 25);
    EXPECT_DOUBLE_EQ(ruler.edges()->down, 25);
    const ScreenRulerFrame frame = ruler.frame({});
    EXPECT_TRUE(frame.edgeMode);
    EXPECT_FALSE(frame.frozenFrame.isNull());
    EXPECT_EQ(ScreenRulerTexts::edgeTotals(*frame.edges, frame), QStringLiteral("↔ 100 px   ↕ 50 px"));

    // Outside the boxes, on white: to the box, and to the screen's sides.
    ruler.pointerMoved(QPointF(10, 100), Qt::NoButton, false);
    // Row 100 runs between the two boxes, so nothing stops the search before the screen's sides:
    // 10 to the left and 400 - 10 = 390 to the right. A distance that ended at the side is not
    // "found", and its label says "at least".
    EXPECT_DOUBLE_EQ(ruler.edges()->left, 10);
    EXPECT_FALSE(ruler.edges()->leftFound);
    EXPECT_DOUBLE_EQ(ruler.edges()->right, 390);
    EXPECT_EQ(ScreenRulerTexts::edgeLabel(ruler.edges()->left, ruler.edges()->leftFound, ruler.frame({})),
              QStringLiteral("≥ 10 px"));

    // The keyboard moves the point and the edges follow.
    ruler.pointerMoved(QPointF(200, 150), Qt::NoButton, false);
    // One arrow press moves one logical pixel at either ratio, from the second box's left edge at
    // 200 to 201. That leaves 1 to the left and 260 - 201 = 59 to the right.
    ruler.keyPressed(Qt::Key_Right, false, false, QSizeF(400, 300));
    EXPECT_DOUBLE_EQ(ruler.edges()->left, 1);
    EXPECT_DOUBLE_EQ(ruler.edges()->right, 59);

    // E is a toggle: leaving edge mode drops the edges and the frozen picture from what is drawn,
    // though the model keeps the frame for the next E.
    ruler.keyPressed(Qt::Key_E);
    EXPECT_FALSE(ruler.edges().has_value());
    EXPECT_TRUE(ruler.frame({}).frozenFrame.isNull());
}

TEST_P(RulerModel, PlusAndMinusStepTheToleranceShownInTheStatusLine)
{
    ruler.keyPressed(Qt::Key_E);
    EXPECT_EQ(ruler.edgeTolerance(), 5);
    ruler.keyPressed(Qt::Key_Plus);
    EXPECT_EQ(ruler.edgeTolerance(), 6);
    // The equals key counts as plus, so the step works without Shift on layouts where the two
    // share a key. The steps are uneven: 5, 6, 8 here, and 30 to 50 in two steps at the top.
    ruler.keyPressed(Qt::Key_Equal);
    EXPECT_EQ(ruler.edgeTolerance(), 8);
    EXPECT_TRUE(
        ScreenRulerTexts::statusLine(ruler.frame({})).startsWith(QStringLiteral("Tolerance ΔE 8  ·  Unit: px")));
    ruler.setLanguage(ZorvLanguage::tr);
    EXPECT_TRUE(
        ScreenRulerTexts::statusLine(ruler.frame({})).startsWith(QStringLiteral("Tolerans ΔE 8  ·  Birim: px")));
    // Thirty presses are more than the steps there are, so the extra ones show that the tolerance
    // stops at its ends, 0 and 50, instead of wrapping or running past.
    for (int i = 0; i < 30; ++i) {
        ruler.keyPressed(Qt::Key_Minus);
    }
    EXPECT_EQ(ruler.edgeTolerance(), 0);
    for (int i = 0; i < 30; ++i) {
        ruler.keyPressed(Qt::Key_Plus);
    }
    EXPECT_EQ(ruler.edgeTolerance(), 50);
    // The box ends where it does until the tolerance passes red against white.
    ruler.pointerMoved(QPointF(90, 45), Qt::NoButton, false);
    // The next check needs this: only when red against white is within the tolerance does the
    // search run through the box's sides, giving the full 400 rather than 100.
    ASSERT_LT(ColorAndGeometryEngine::oklabDeltaE(red, white), 50);
    EXPECT_DOUBLE_EQ(ruler.edges()->horizontal(), 400);
    // The pointer stays where it is, so the new width can come only from the key press measuring
    // the edges again.
    ruler.keyPressed(Qt::Key_Minus);
    ruler.keyPressed(Qt::Key_Minus);
    EXPECT_EQ(ruler.edgeTolerance(), 30);
    EXPECT_DOUBLE_EQ(ruler.edges()->horizontal(), 100) << "the edges follow the tolerance at once";
}

TEST_P(RulerModel, ARoughDragInEdgeModeSnapsToTheContentInsideIt)
{
    ruler.keyPressed(Qt::Key_E);
    // Top-left surface points around the second box, dragged up and left.
    ruler.buttonPressed(QPointF(290, 220), Qt::LeftButton);
    // The drag covers 180 to 290 across and 130 to 220 down, which encloses the box at 200 to 260
    // and 150 to 190 with white on every side. Releasing shrinks the selection to that box.
    ruler.pointerMoved(QPointF(180, 130), Qt::LeftButton, false);
    ruler.buttonReleased(Qt::LeftButton);
    ASSERT_TRUE(ruler.lockedMeasurement().has_value());
    EXPECT_EQ(ruler.lockedMeasurement()->pixelSummary(), QStringLiteral("60 × 40 px"));
    // In the view's bottom-left coordinates: from (200, 110) to (260, 150).
    EXPECT_EQ(*ruler.dragOrigin(), QPointF(200, 110));
    // The box's surface rows 150 and 190 become 150 and 110 in a view 300 high. After a snap the
    // origin is the lower-left corner, even though this drag began at the lower right.
    EXPECT_EQ(*ruler.dragCurrent(), QPointF(260, 150));

    // The same drag outside edge mode stays as drawn.
    ruler.keyPressed(Qt::Key_E);
    ruler.buttonPressed(QPointF(290, 220), Qt::LeftButton);
    ruler.pointerMoved(QPointF(180, 130), Qt::LeftButton, false);
    ruler.buttonReleased(Qt::LeftButton);
    // Unsnapped, the size is the plain difference of the two points: 290 - 180 = 110 and 220 - 130
    // = 90.
    EXPECT_EQ(ruler.lockedMeasurement()->pixelSummary(), QStringLiteral("110 × 90 px"));
}

TEST_P(RulerModel, ClicksAndReturnPinUpToTwenty)
{
    ruler.keyPressed(Qt::Key_E);
    click(QPointF(90, 45));
    ASSERT_EQ(ruler.pins().size(), 1u);
    // Keep the uses of this reference above the next pin: adding to the list may move its
    // elements.
    const ScreenRulerPin& pin = ruler.pins()[0];
    ASSERT_TRUE(pin.edges.has_value());
    EXPECT_EQ(pin.bounds(), QRectF(40, 230, 100, 50)) << "the box, in the view's coordinates";
    EXPECT_EQ(pin.measurement().pixelSummary(), QStringLiteral("100 × 50 px"));
    EXPECT_FALSE(ruler.dragOrigin().has_value()) << "a click leaves no selection";

    // No click is needed in edge mode: Return pins the edges around the resting pointer.
    ruler.pointerMoved(QPointF(230, 170), Qt::NoButton, false);
    EXPECT_TRUE(ruler.keyPressed(Qt::Key_Return));
    ASSERT_EQ(ruler.pins().size(), 2u);
    EXPECT_EQ(ruler.pins()[1].measurement().pixelSummary(), QStringLiteral("60 × 40 px"));

    // All thirty points measure the same white run, 260 x 300, yet each press counts as a pin of
    // its own. The first eighteen take the list from 2 to 20 and the rest are refused.
    for (int i = 0; i < 30; ++i) {
        ruler.pointerMoved(QPointF(300 + i, 20), Qt::NoButton, false);
        ruler.keyPressed(Qt::Key_Return);
    }
    EXPECT_EQ(ruler.pins().size(), size_t(ScreenRulerInteraction::maxPins));
    // A full list refuses a new pin and reports it by returning false.
    EXPECT_FALSE(ruler.pinCurrentMeasurement());
    EXPECT_TRUE(ruler.frame({}).pinLimitReached);
    EXPECT_TRUE(ScreenRulerTexts::statusLine(ruler.frame({})).contains(QStringLiteral("Pins 20/20: full")));

    // Closing the ruler forgets them (it resets when shown again).
    ruler.reset(QPointF(10, 10));
    EXPECT_TRUE(ruler.pins().empty());
    EXPECT_FALSE(ruler.frame({}).pinLimitReached);
}

TEST_P(RulerModel, ReturnPinsADragAndStillMarksWithTheKeyboard)
{
    ruler.buttonPressed(QPointF(100, 100), Qt::LeftButton);
    ruler.pointerMoved(QPointF(164, 52), Qt::LeftButton, false);
    ruler.buttonReleased(Qt::LeftButton);
    // Pinning uses up the selection. Without that, the next Return would pin the same drag again
    // instead of starting a mark.
    ruler.keyPressed(Qt::Key_Return);
    ASSERT_EQ(ruler.pins().size(), 1u);
    // Only a pin made in edge mode carries edges; this one holds just the two corners of the drag.
    EXPECT_FALSE(ruler.pins()[0].edges.has_value());
    EXPECT_EQ(ruler.pins()[0].measurement().pixelSummary(), QStringLiteral("64 × 48 px"));

    // Nothing to pin: Return sets a start as Space does, and Return again its end.
    ruler.keyPressed(Qt::Key_Return);
    EXPECT_EQ(ruler.pins().size(), 1u);
    EXPECT_TRUE(ruler.dragOrigin().has_value());
    // The first flag is Shift, which makes the arrow step ten, hence a selection 10 wide and 0
    // high.
    ruler.keyPressed(Qt::Key_Right, true, false, QSizeF(400, 300));
    ruler.keyPressed(Qt::Key_Return);
    EXPECT_EQ(ruler.pins().size(), 1u) << "the end, not a pin";
    EXPECT_EQ(ruler.lockedMeasurement()->pixelSummary(), QStringLiteral("10 × 0 px"));
    // The mark is now finished and locked, so this third Return pins it; a height of zero does not
    // prevent that.
    ruler.keyPressed(Qt::Key_Return);
    EXPECT_EQ(ruler.pins().size(), 2u);
}

TEST_P(RulerModel, COverAPinCopiesItAndBackspaceRemovesIt)
{
    ruler.keyPressed(Qt::Key_E);
    click(QPointF(90, 45));   // pin 1: the first box
    click(QPointF(230, 170)); // pin 2: the second
    // Row 20 is the first box's top row, so the run starts at that box's right edge, 140, and goes
    // on to 400. Column 300 misses both boxes and spans the full height.
    click(QPointF(300, 20));  // pin 3: the white run through (300, 20), 260 x 300, over the second box
    ASSERT_EQ(ruler.pins().size(), 3u);

    // Over the second box: its pin, though the newer white one covers it too (the smaller wins).
    ruler.pointerMoved(QPointF(230, 170), Qt::NoButton, false);
    // Indexes count from 0 while the labels count from 1, so index 1 is the pin the status line
    // calls #2.
    EXPECT_EQ(ruler.pinAt(ruler.cursorPoint()), std::optional<size_t>(1));
    EXPECT_TRUE(ruler.keyPressed(Qt::Key_C));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].pixelSummary(), QStringLiteral("60 × 40 px"));
    EXPECT_EQ(ruler.frame({}).hoveredPin, std::optional<size_t>(1));
    EXPECT_TRUE(
        ScreenRulerTexts::statusLine(ruler.frame({})).contains(QStringLiteral("Pin #2: C Copy, Backspace Remove")));

    // Only the pin under the pointer goes. The others keep their order, and the white one moves
    // from index 2 to 1.
    ruler.keyPressed(Qt::Key_Backspace);
    ASSERT_EQ(ruler.pins().size(), 2u);
    EXPECT_EQ(ruler.pins()[0].measurement().pixelSummary(), QStringLiteral("100 × 50 px"));
    EXPECT_EQ(ruler.pins()[1].measurement().pixelSummary(), QStringLiteral("260 × 300 px"));

    // Off every pin: Backspace takes the newest.
    ruler.pointerMoved(QPointF(10, 200), Qt::NoButton, false);
    ASSERT_FALSE(ruler.pinAt(ruler.cursorPoint()).has_value());
    ruler.keyPressed(Qt::Key_Backspace);
    ASSERT_EQ(ruler.pins().size(), 1u);
    EXPECT_EQ(ruler.pins()[0].measurement().pixelSummary(), QStringLiteral("100 × 50 px"));
    ruler.keyPressed(Qt::Key_Backspace);
    // The list is already empty here: Backspace with nothing to remove changes nothing.
    ruler.keyPressed(Qt::Key_Backspace);
    EXPECT_TRUE(ruler.pins().empty());
}

TEST_P(RulerModel, UCyclesTheUnitsAndCSSStaysInPxUnlessRem)
{
    ruler.buttonPressed(QPointF(0, 300), Qt::LeftButton);
    // The drag is 320 x 200 logical pixels, which the steps below convert: 320 x 0.75 = 240 pt,
    // 320 / 16 = 20 rem, 320 / 96 = 3.33 in, and that times 25.4 = 84.7 mm.
    ruler.pointerMoved(QPointF(320, 100), Qt::LeftButton, false);
    ruler.buttonReleased(Qt::LeftButton);

    struct Step
    {
        RulerUnit unit;
        const char* card;
        const char* css;
    };
    // The output reports 96 logical pixels to the inch.
    ruler.setUnitScale(RulerUnitScale{16, 96.0});
    const Step steps[] = {
        {RulerUnit::pt, "240 × 150 pt   ·   16:10", "width: 320px;"},
        {RulerUnit::rem, "20 × 12.5 rem   ·   16:10", "width: 20rem;"},
        {RulerUnit::mm, "84.7 × 52.9 mm   ·   16:10", "width: 320px;"},
        {RulerUnit::in, "3.33 × 2.08 in   ·   16:10", "width: 320px;"},
        {RulerUnit::px, "320 × 200 px   ·   16:10", "width: 320px;"},
    };
    // The order of the steps is the order U cycles in. It starts from px, so each step depends on
    // the one before, and the fifth press comes back to px.
    for (const Step& step : steps) {
        SCOPED_TRACE(rulerUnitSymbol(step.unit).toStdString());
        ruler.keyPressed(Qt::Key_U);
        EXPECT_EQ(ruler.unit(), step.unit);
        const ScreenRulerFrame f = ruler.frame({});
        EXPECT_EQ(ScreenRulerPainter::selectionPrimaryText(*f.dragOrigin, *f.dragCurrent, false, f.unit, f.unitScale)
                      .toStdString(),
                  step.card);
        // The copy reaches the callback before this call returns, so the last entry belongs to
        // this step.
        ruler.copyCurrentMeasurement();
        EXPECT_TRUE(copied.back().cssDimensionsSnippet().startsWith(QString::fromUtf8(step.css)));
    }
    EXPECT_EQ(unitChanges, (std::vector{RulerUnit::pt, RulerUnit::rem, RulerUnit::mm, RulerUnit::in, RulerUnit::px}));

    // A screen without a physical size: no mm or in, and a unit chosen elsewhere shows as px.
    ruler.setUnitScale(RulerUnitScale{10, std::nullopt});
    ruler.setUnit(RulerUnit::mm);
    EXPECT_EQ(ruler.unit(), RulerUnit::px);
    // U goes on from the px that is shown, not from the mm that was set: px to pt, then pt to rem.
    // The next press skips mm and in and lands on px.
    ruler.keyPressed(Qt::Key_U);
    ruler.keyPressed(Qt::Key_U);
    EXPECT_EQ(ruler.unit(), RulerUnit::rem);
    ruler.copyCurrentMeasurement();
    // The copied measurement carries the rem base with it, and its CSS divides by that: 320 / 10 =
    // 32 and 200 / 10 = 20.
    EXPECT_EQ(copied.back().cssRemBase, std::optional<double>(10));
    EXPECT_TRUE(copied.back().cssDimensionsSnippet().startsWith(QStringLiteral("width: 32rem;\nheight: 20rem;")));
    ruler.keyPressed(Qt::Key_U);
    EXPECT_EQ(ruler.unit(), RulerUnit::px);
}

TEST_P(RulerModel, EdgeDistancesAndPinsShowInTheUnit)
{
    ruler.keyPressed(Qt::Key_E);
    ruler.setUnit(RulerUnit::rem);
    click(QPointF(90, 45));
    const ScreenRulerFrame f = ruler.frame({});
    // No unit scale is set in this test, so the base is the default 16: 100 / 16 = 6.25 and 50 /
    // 16 = 3.125.
    EXPECT_EQ(ScreenRulerTexts::edgeTotals(*f.edges, f), QStringLiteral("↔ 6.25 rem   ↕ 3.125 rem"));
    EXPECT_EQ(ScreenRulerTexts::pinLabel(0, f.pins[0], f), QStringLiteral("#1  ↔ 6.25 rem   ↕ 3.125 rem"));
    ruler.setUnit(RulerUnit::pt);
    EXPECT_EQ(ScreenRulerTexts::edgeLabel(ruler.edges()->left, true, ruler.frame({})), QStringLiteral("37.5 pt"));
}

// The X11 ruler freezes its screen as it opens (before its panel is up), measures on that frame
// after E, and lets the frame go when it closes.
TEST(RulerOverlayEdgeMode, TheX11RulerFreezesItsScreenAsItOpens)
{
    ScreenRulerOverlayController controller;
    int captures = 0;
    bool panelWasUp = false;
    // The callback notes whether the panel was up at the moment of capture; a frame taken later
    // would show the ruler itself.
    controller.setFrameCapture([&](QScreen& screen) {
        ++captures;
        panelWasUp = controller.isShown();
        // The frame takes its size from the real screen, so the checks below use only distances
        // inside the box, which don't depend on that size.
        QImage frame(screen.geometry().size() * 2, QImage::Format_RGB32);
        frame.setDevicePixelRatio(2);
        frame.fill(white);
        // A red 100 x 50 box at logical (40, 20).
        for (int y = 40; y < 140; ++y) {
            for (int x = 80; x < 280; ++x) {
                frame.setPixel(x, y, red);
            }
        }
        return frame;
    });
    controller.show(QStringLiteral("#FF6B9D"), false);
    ASSERT_TRUE(controller.isShown());
    EXPECT_EQ(captures, 1);
    EXPECT_FALSE(panelWasUp);
    // This reference is used across the hide and the next show, so the controller has to keep the
    // same view until it is torn down.
    ScreenRulerCanvasView& canvas = *controller.canvasView();
    canvas.setLanguage(ZorvLanguage::en); // the opening took the stored language
    // Sent straight to the canvas, the event is handled before the call returns and needs no
    // window focus.
    const auto press = [&](Qt::Key code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    };
    canvas.interaction().pointerMoved(QPointF(90, 45), Qt::NoButton, false);
    press(Qt::Key_E);
    ASSERT_TRUE(canvas.interaction().edges().has_value());
    EXPECT_DOUBLE_EQ(canvas.interaction().edges()->horizontal(), 100);
    EXPECT_DOUBLE_EQ(canvas.interaction().edges()->vertical(), 50);
    EXPECT_TRUE(
        canvas.accessibleName().contains(QStringLiteral("edges: left 50 px, right 50 px, up 25 px, down 25 px")));
    press(Qt::Key_Return);
    EXPECT_EQ(canvas.interaction().pins().size(), 1u);

    controller.show(QStringLiteral("#FF6B9D"), false);
    EXPECT_EQ(captures, 1) << "shown already: no frame of the ruler itself";
    controller.hide(false);
    EXPECT_FALSE(canvas.interaction().hasFrozenFrame());
    controller.show(QStringLiteral("#FF6B9D"), false);
    EXPECT_EQ(captures, 2);
    EXPECT_TRUE(canvas.interaction().pins().empty()) << "a new opening forgets the pins";
    controller.tearDown();
}

TEST(RulerModelTexts, TheShortcutBarNamesKeysAsQKeySequenceDoes)
{
    ScreenRulerFrame frame;
    EXPECT_EQ(
        ScreenRulerTexts::shortcutBar(frame),
        QStringLiteral("ZorvDesign Laser Ruler  ·  Drag: Measure  ·  Shift: 8pt Snap  ·  C: Copy CSS  ·  Return: Pin  "
                       "·  E: Edges  ·  U: Unit  ·  Esc / Ctrl+Alt+R / Right-Click: Dismiss"));
    // The bar is built from these fields alone: the flag stands for a frozen frame without any
    // image being set.
    frame.edgeMode = true;
    frame.hasFrozenFrame = true;
    frame.language = ZorvLanguage::tr;
    EXPECT_EQ(ScreenRulerTexts::shortcutBar(frame),
              QStringLiteral("Kenar Modu  ·  + / -: Tolerans  ·  Tık / Return: Sabitle  ·  Sürükle: İçeriğe Yasla  ·  "
                             "U: Birim  ·  E: Çık  ·  Esc: Kapat"));
    // Without a frame there is nothing to measure, so edge mode offers only the ways out.
    frame.hasFrozenFrame = false;
    frame.language = ZorvLanguage::en;
    EXPECT_EQ(ScreenRulerTexts::shortcutBar(frame),
              QStringLiteral("Edge Mode  ·  No frozen frame of this screen  ·  E: Exit  ·  Esc: Dismiss"));
}

// Test names may hold only letters, digits and underscores, so 1.0 cannot serve as one. They must
// also be unique: a third ratio would need its own name here, as everything but 1.0 is called x2.
INSTANTIATE_TEST_SUITE_P(Scales, RulerModel, ::testing::Values(1.0, 2.0),
                         [](const auto& info) { return info.param == 1.0 ? std::string("x1") : std::string("x2"); });
