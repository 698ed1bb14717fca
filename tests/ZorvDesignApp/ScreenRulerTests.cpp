// The laser ruler: its frame drawn offscreen, and its canvas driven with synthetic events.

#include "ZorvDesignApp/Overlays/OverlayPainting.h"
#include "ZorvDesignApp/Overlays/ScreenRulerBar.h"
#include "ZorvDesignApp/Overlays/ScreenRulerCanvasView.h"
#include "ZorvDesignApp/Overlays/ScreenRulerInteraction.h"
#include "ZorvDesignApp/Overlays/ScreenRulerOverlayController.h"
#include "ZorvDesignApp/Overlays/ScreenRulerTexts.h"
#include "support/EventPump.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Draws one frame into an offscreen image of size times ratio device pixels while the painter
// works in points, so a test reading a pixel must scale its point by the ratio. With the default
// transparent backdrop, a pixel's alpha is exactly what the painter laid down there.
QImage renderFrame(const ScreenRulerFrame& frame, QSize size, double ratio = 1, QColor under = Qt::transparent)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter begins, because QPainter takes the ratio from its device at that
    // moment; without it a ratio of 2 would fill only the top-left quarter.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised memory, so the fill is needed even for a transparent
    // backdrop.
    image.fill(under);
    QPainter painter(&image);
    ScreenRulerPainter::paint(painter, QSizeF(size), frame);
    return image;
}

// Sends a mouse event at a point given in the canvas's bottom-left coordinates.
void mouse(QWidget& canvas, QEvent::Type type, QPointF viewPoint, Qt::MouseButton button,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt's y grows downwards, so the point is flipped against the canvas height: {100, 100} on the
    // 600 high canvas becomes local (100, 500).
    const QPointF local(viewPoint.x(), canvas.height() - viewPoint.y());
    // Qt reports the buttons still held after the event: none on a release, none for a hover move,
    // and the button itself for a press or a drag step.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease                    ? Qt::NoButton
                                     : type == QEvent::MouseMove && button == Qt::NoButton ? Qt::NoButton
                                                                                           : Qt::MouseButtons(button);
    QMouseEvent event(type, local, canvas.mapToGlobal(local), button, buttons, modifiers);
    // sendEvent delivers synchronously, so the canvas's callbacks have run when this returns and
    // the event may live on the stack.
    QApplication::sendEvent(&canvas, &event);
}

// Sends a press without a release and without modifiers; tests that need Shift build their own
// events.
void key(QWidget& target, Qt::Key code, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
}

// A canvas whose callbacks write into plain members, so a test can count and read what was
// reported. GoogleTest builds a new fixture for each test, so nothing carries over from one to the
// next.
class RulerCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixed size gives the expected coordinates their meaning: y is flipped against 600,
        // and the keyboard test runs into the right edge at 800.
        canvas.resize(800, 600);
        // The canvas reads its time from the member below, so a test ages the copied flash by
        // adding to it instead of sleeping.
        canvas.setClock([this] { return now; });
        canvas.onMeasurementChanged = [this](const PixelMeasurement& m) { measured.push_back(m); };
        canvas.onCopyMeasurement = [this](const PixelMeasurement& m) { copied.push_back(m); };
        canvas.onRequestDismiss = [this] { ++dismissals; };
    }

    // Moves only when a test adds to it. Declared before the canvas, it is also destroyed after
    // it, so the clock callback has a valid time for the canvas's whole life.
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point(std::chrono::hours(1));
    ScreenRulerCanvasView canvas;
    std::vector<PixelMeasurement> measured;
    std::vector<PixelMeasurement> copied;
    int dismissals = 0;
};

} // namespace

TEST_F(RulerCanvas, AClickWithoutMovementChangesNothing)
{
    mouse(canvas, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {100, 100}, Qt::LeftButton);
    EXPECT_TRUE(measured.empty());
    EXPECT_FALSE(canvas.lockedMeasurement().has_value());
    // Both drag points exist, so C copies a 0 x 0 measurement.
    canvas.copyCurrentMeasurement();
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].pixelSummary(), QStringLiteral("0 × 0 px"));
}

// The pointer goes up from y 100 to 300, which in Qt's coordinates is a fall from 500 to 300. A dy
// of +200 therefore proves that the measurement uses bottom-left coordinates.
TEST_F(RulerCanvas, DraggingUpwardsMeasuresAPositiveDy)
{
    mouse(canvas, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, {180, 160}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, {420, 300}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {420, 300}, Qt::LeftButton);
    // Two moves and one release make three reports; the press adds none. The release repeats the
    // last point, so the final report equals the locked measurement.
    ASSERT_EQ(measured.size(), 3u) << "every drag step and the release";
    EXPECT_EQ(measured.back().dx, 320);
    EXPECT_EQ(measured.back().dy, 200);
    EXPECT_EQ(canvas.lockedMeasurement()->pixelSummary(), QStringLiteral("320 × 200 px"));
    EXPECT_TRUE(canvas.dragOrigin().has_value()) << "the selection stays on screen";
}

// It is the vector from the origin that snaps, not the point itself. From (100, 100) to (113, 104)
// the vector is (13, 4): 13 / 8 = 1.6 rounds to 2 steps, and the tie 4 / 8 = 0.5 rounds up to 1,
// giving (16, 8) and the end (116, 108).
TEST_F(RulerCanvas, ShiftAndTheDefaultSnapRoundTheVectorToEightPoints)
{
    mouse(canvas, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, {113, 104}, Qt::LeftButton);
    EXPECT_EQ(*canvas.dragCurrent(), QPointF(113, 104)) << "no snapping without Shift";
    mouse(canvas, QEvent::MouseMove, {113, 104}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(*canvas.dragCurrent(), QPointF(116, 108));

    canvas.defaultSnapTo8pt = true;
    // A second press without a release starts a new drag from the same origin, now with the
    // default snap on.
    mouse(canvas, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, {113, 104}, Qt::LeftButton);
    EXPECT_EQ(*canvas.dragCurrent(), QPointF(116, 108));
    // Shift adds snapping and does not toggle it, so with the default already on the result must
    // stay the same.
    mouse(canvas, QEvent::MouseMove, {113, 104}, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(*canvas.dragCurrent(), QPointF(116, 108)) << "Shift changes nothing with the default on";
}

// Without a mouse: arrows move the point by one pixel (Shift: ten), Space sets the start and then
// the end, C copies; the canvas's accessible name reads the point and the measurement.
TEST_F(RulerCanvas, TheKeysMeasureWithoutAMouse)
{
    // Sends one event per step, so each step goes through the canvas's handler just as a separate
    // key press would.
    const auto press = [this](Qt::Key code, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int i = 0; i < times; ++i) {
            QKeyEvent event(QEvent::KeyPress, code, modifiers);
            QApplication::sendEvent(&canvas, &event);
        }
    };
    canvas.resetInteraction(QPoint(700, 450)); // Qt's coordinates: 150 above the bottom
    // The accessible name counts Y from the top, as Qt does, while cursorPoint() counts from the
    // bottom: 450 here is 150 there.
    EXPECT_EQ(canvas.accessibleName(), QStringLiteral("Laser ruler, X: 700 px, Y: 450 px"));
    press(Qt::Key_Right, 3);
    press(Qt::Key_Up, 1, Qt::ShiftModifier);
    // Three single steps right give 700 + 3 = 703, and one Shift step up gives 150 + 10 = 160. The
    // spoken Y falls from 450 to 440 for the same move.
    EXPECT_EQ(canvas.cursorPoint(), QPointF(703, 160));
    EXPECT_EQ(canvas.accessibleName(), QStringLiteral("Laser ruler, X: 703 px, Y: 440 px"));
    press(Qt::Key_Space);
    EXPECT_EQ(*canvas.dragOrigin(), QPointF(703, 160));
    // Five Shift steps add 50 to x and two plain steps take 2 from y. The summary shows sizes
    // without a sign, so moving down still reads as 2.
    press(Qt::Key_Right, 5, Qt::ShiftModifier);
    press(Qt::Key_Down, 2);
    EXPECT_EQ(measured.back().pixelSummary(), QStringLiteral("50 × 2 px")) << "the measurement follows the keys";
    press(Qt::Key_Space);
    EXPECT_EQ(canvas.lockedMeasurement()->pixelSummary(), QStringLiteral("50 × 2 px"));
    // The point moves on to x = 749, but the second Space has locked the measurement, so neither
    // the lock nor the copy below follows it.
    press(Qt::Key_Left, 4);
    EXPECT_EQ(canvas.lockedMeasurement()->pixelSummary(), QStringLiteral("50 × 2 px")) << "the end stays once set";
    EXPECT_TRUE(canvas.accessibleName().endsWith(QStringLiteral("50 × 2 px")));
    key(canvas, Qt::Key_C, QStringLiteral("c"));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].pixelSummary(), QStringLiteral("50 × 2 px"));
    // Return pins it, and the point never leaves the canvas.
    press(Qt::Key_Return);
    // Twenty Shift steps from 749 would reach 949; the point is held at the canvas width of 800
    // instead.
    press(Qt::Key_Right, 20, Qt::ShiftModifier);
    EXPECT_EQ(canvas.cursorPoint().x(), 800);
}

// With no press there are no drag points, so C neither calls back nor starts the flash. A press
// alone is enough to make a copy possible, as the click test shows.
TEST_F(RulerCanvas, CopyBeforeAnyPressCopiesNothing)
{
    key(canvas, Qt::Key_C, QStringLiteral("c"));
    EXPECT_TRUE(copied.empty());
    EXPECT_FALSE(canvas.isShowingCopiedFlash());
}

TEST_F(RulerCanvas, TheCopiedFlashLastsAboutOneSecond)
{
    // The second half waits for real paint events, and Qt sends those only to a visible widget.
    canvas.show();
    mouse(canvas, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, {164, 148}, Qt::LeftButton);
    mouse(canvas, QEvent::MouseButtonRelease, {164, 148}, Qt::LeftButton);
    key(canvas, Qt::Key_C, QStringLiteral("c"));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_TRUE(canvas.isShowingCopiedFlash());
    // The flag selects the copied wording; the size is still computed from the two points: 164 -
    // 100 = 64 and 148 - 100 = 48.
    EXPECT_EQ(ScreenRulerPainter::selectionPrimaryText(*canvas.dragOrigin(), *canvas.dragCurrent(), true),
              QStringLiteral("✓ Copied CSS (64 × 48 px)"));
    // The two steps bracket the end of the flash: still on 1050 ms after the copy, off at 1150 ms.
    now += std::chrono::milliseconds(1050);
    EXPECT_TRUE(canvas.isShowingCopiedFlash());
    now += std::chrono::milliseconds(100);
    EXPECT_FALSE(canvas.isShowingCopiedFlash());

    // The canvas redraws by itself about 1.15 s after the copy, without input.
    QElapsedTimer sinceCopy;
    // Real time from here on. The fixture's clock stands still unless a test moves it, so the
    // expected repaint has to come from a timer in the event loop.
    sinceCopy.start();
    pumpFor(150); // the copy's own repaint
    int paints = 0;
    // Counts the canvas's paint events from outside. Returning false lets each event go on to the
    // canvas, so watching does not stop the drawing.
    struct Counter : QObject
    {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override
        {
            *count += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    counter.count = &paints;
    canvas.installEventFilter(&counter);
    // The wait stops at the first paint or about 3 s after the copy, the time already spent in the
    // pump above being taken off.
    pumpUntil([&] { return paints > 0; }, static_cast<int>(3000 - sinceCopy.elapsed()));
    EXPECT_GT(paints, 0);
    // The pump returns as soon as a paint arrives, so a repaint that came too early would leave
    // less than 1000 ms here and fail.
    EXPECT_GT(sinceCopy.elapsed(), 1000);
    canvas.removeEventFilter(&counter);
}

// Both ways out go through the same callback, and the right button acts on its press, since no
// release is sent.
TEST_F(RulerCanvas, EscapeAndRightClickAskToDismiss)
{
    key(canvas, Qt::Key_Escape);
    mouse(canvas, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton);
    EXPECT_EQ(dismissals, 2);
}

TEST(ScreenRulerTexts, SelectionLines)
{
    // 320 : 200 reduces to 8 : 5, which the line shows as the customary 16:10.
    EXPECT_EQ(ScreenRulerPainter::selectionPrimaryText({0, 0}, {320, 200}, false),
              QStringLiteral("320 × 200 px   ·   16:10"));
    // The distance is the root of 320² + 200², about 377.4, and the angle is atan(200 / 320),
    // about 32.0°. Both sides are multiples of 8 (40 and 25 steps), hence the tick in place of a
    // suggested size.
    EXPECT_EQ(ScreenRulerPainter::selectionSecondaryText({0, 0}, {320, 200}),
              QStringLiteral("dx 320  dy 200  ·  dist 377.4px  ·  32.0°  ·  8pt ✓"));
    // Left and down: negative dx and dy, angle between 180 and 270.
    EXPECT_EQ(ScreenRulerPainter::selectionSecondaryText({300, 300}, {200, 250}),
              QStringLiteral("dx -100  dy -50  ·  dist 111.8px  ·  206.6°  ·  8pt → 104×48"));
}

// The cards speak the frame's language, as the bar does; English keeps its words.
TEST(ScreenRulerTexts, TheCardsSpeakTheFramesLanguage)
{
    const struct
    {
        ZorvLanguage language;
        const char* copied;
        const char* hint;
    } rows[] = {
        {ZorvLanguage::en, "✓ Copied CSS (320 × 200 px)", "Click & drag to measure · Shift: 8pt snap"},
        {ZorvLanguage::tr, "✓ CSS kopyalandı (320 × 200 px)", "Ölçmek için tıklayıp sürükleyin · Shift: 8pt yasla"},
        {ZorvLanguage::de, "✓ CSS kopiert (320 × 200 px)", "Zum Messen klicken und ziehen · Shift: 8-pt-Einrasten"},
    };
    for (const auto& row : rows) {
        ScreenRulerFrame frame{};
        frame.language = row.language;
        // The language is passed on its own here because this function takes two points and no
        // frame; the hint below reads it from the frame.
        EXPECT_EQ(ScreenRulerPainter::selectionPrimaryText({0, 0}, {320, 200}, true, row.language),
                  QString::fromUtf8(row.copied));
        EXPECT_EQ(ScreenRulerTexts::cursorHint(frame), QString::fromUtf8(row.hint));
    }
}

// The ruler covers the tray, so its bar says what ends it: Esc, and the hotkey as the desktop
// names it.
TEST(ScreenRulerTexts, TheBarSaysEscAndTheHotkeyEndTheRuler)
{
    const QString bar = ScreenRulerTexts::shortcutBar(ScreenRulerFrame{});
    EXPECT_TRUE(bar.endsWith(QStringLiteral("Esc / Ctrl+Alt+R / Right-Click: Dismiss"))) << bar.toStdString();
}

// The bar and the status line read whole on every output at least 640 wide, at scales 1 and 2 and
// in the longer languages: a line that does not fit breaks between its items into centred lines.
// Measured in the system font and in the fonts the test lab installs (DejaVu Sans is the widest).
TEST(ScreenRulerBar, FitsEveryOutputAtLeast640Wide)
{
    // An empty optional leaves the choice of font to the layout; the other entries force a font
    // file.
    std::vector<std::pair<std::string, std::optional<QFont>>> fonts{{"system", std::nullopt}};
    for (const char* file :
         {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        // addApplicationFont returns -1 when it cannot load a file. Stopping here keeps the test
        // from measuring some fallback font under the wrong name.
        ASSERT_GE(id, 0) << file << " (scripts/install-deps.sh installs it)";
        fonts.emplace_back(file, QFont(QFontDatabase::applicationFontFamilies(id).value(0)));
    }
    // The frame comes in by value and is copied into the first entry before it is changed, so
    // "measuring" stays as given and only the second entry has the edge mode, the unit and the
    // pin.
    const auto modes = [](ScreenRulerFrame frame) {
        std::vector<std::pair<const char*, ScreenRulerFrame>> result{{"measuring", frame}};
        frame.edgeMode = true;
        frame.hasFrozenFrame = true;
        frame.unit = RulerUnit::rem;
        frame.pins.push_back(ScreenRulerPin::distance(QPointF(10, 10), QPointF(60, 40)));
        // An index into the pins; 0 is the one added on the line above.
        frame.hoveredPin = 0;
        result.emplace_back("edges, pins and status", frame);
        return result;
    };
    ScreenRulerFrame german{};
    german.language = ZorvLanguage::de;
    // If the German texts were missing and the bar fell back to the default ones, the German
    // rounds would pass without testing anything longer.
    ASSERT_NE(ScreenRulerTexts::shortcutBar(german), ScreenRulerTexts::shortcutBar(ScreenRulerFrame{}))
        << "the German pack is read";
    int broken = 0;
    for (const double width : {640.0, 800.0, 1280.0, 1920.0}) {
        for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr, ZorvLanguage::de}) {
            for (const double ratio : {1.0, 2.0}) {
                ScreenRulerFrame base{DesignRGBColor::zorvCrimson, QPointF(300, 200), std::nullopt, std::nullopt};
                base.language = language;
                for (const auto& [mode, frame] : modes(base)) {
                    for (const auto& [fontName, font] : fonts) {
                        const QSizeF size(width, 480);
                        // The image is the device the text is measured on, so it must carry the
                        // same ratio as the output it stands in for.
                        QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                        image.setDevicePixelRatio(ratio);
                        const ScreenRulerBar::Layout bar = ScreenRulerBar::layout(frame, &image, size, font);
                        const std::string where = std::to_string(int(width)) + " " + language.rawValue().toStdString() +
                                                  " @" + std::to_string(int(ratio)) + "x, " + mode + ", " + fontName;
                        // Pairs each pill with the whole text it has to show. The pointers refer
                        // into the layout above, which lives until the end of this round.
                        std::vector<std::pair<const ScreenRulerBar::Pill*, QString>> pills{
                            {&bar.bar, ScreenRulerTexts::shortcutBar(frame)}};
                        // The status pill exists exactly when edge mode is on, so the first of the
                        // two modes must have none.
                        EXPECT_EQ(bar.status.has_value(), frame.edgeMode) << where;
                        if (bar.status) {
                            pills.emplace_back(&*bar.status, ScreenRulerTexts::statusLine(frame));
                        }
                        for (const auto& [pill, text] : pills) {
                            // Joining the lines with the separator must give back the full text:
                            // nothing is cut or elided, and breaks fall only between items.
                            EXPECT_EQ(pill->lines.join(ScreenRulerBar::separator()), text) << where;
                            EXPECT_GE(pill->rect.left(), 0) << where;
                            EXPECT_LE(pill->rect.right(), width) << where;
                            for (const QRectF& line : pill->textRects) {
                                EXPECT_GE(line.left(), pill->rect.left()) << where;
                                EXPECT_LE(line.right(), pill->rect.right()) << where;
                                // Each line is centred on the output by itself, not merely the
                                // pill around it; at 640 wide its centre must lie within half a
                                // point of 320.
                                EXPECT_NEAR(line.center().x(), width / 2, 0.5) << where << ": centred";
                            }
                        }
                        broken += bar.bar.lines.size() > 1;
                        // cardFloor takes no font, so its result can be compared only with the
                        // layout made in the default font.
                        if (font) {
                            continue;
                        }
                        // A card near the bottom keeps clear of a bar of any height (as painted).
                        QPainter painter(&image);
                        const QRectF card =
                            ScreenRulerPainter::cardRect(size, QSizeF(200, 50), QPointF(300, 10),
                                                         ScreenRulerPainter::cardFloor(painter, size, frame));
                        // y grows upwards here, so the card's y is its lower edge. The point at y
                        // = 10 would put the card over the bar, and the floor has to lift it above
                        // the bar's top.
                        EXPECT_GT(card.y(), bar.top()) << where;
                    }
                }
            }
        }
    }
    // Without one broken bar in all the rounds, the checks on several lines would have passed
    // unused.
    EXPECT_GT(broken, 0) << "the narrow outputs break the bar";
    // Pictures for looking at, written only when the variable names a folder; nothing is asserted
    // about them.
    if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
        for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr, ZorvLanguage::de}) {
            for (const double ratio : {1.0, 2.0}) {
                ScreenRulerFrame frame{DesignRGBColor::zorvCrimson, QPointF(420, 60), QPointF(260, 150),
                                       QPointF(420, 60)};
                frame.language = language;
                renderFrame(frame, QSize(640, 360), ratio, QColor(0x33, 0x66, 0xCC))
                    .save(QDir(dir).filePath(
                        QStringLiteral("ruler-bar-640-%1-%2x.png").arg(language.rawValue()).arg(ratio)));
                // Edge mode without a frozen frame, a unit and a pin: the status line above the bar.
                frame.dragOrigin.reset();
                // Both drag points are cleared so that the second picture shows edge mode and its
                // pin without a selection.
                frame.dragCurrent.reset();
                frame.edgeMode = true;
                frame.hasFrozenFrame = true;
                frame.unit = RulerUnit::rem;
                frame.pins.push_back(ScreenRulerPin::distance(QPointF(40, 200), QPointF(200, 300)));
                renderFrame(frame, QSize(640, 360), ratio, QColor(0x33, 0x66, 0xCC))
                    .save(QDir(dir).filePath(
                        QStringLiteral("ruler-bar-640-edges-%1-%2x.png").arg(language.rawValue()).arg(ratio)));
            }
        }
    }
    // Where one line fits, the bar stays one line.
    QImage wide(QSize(1920, 480), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(ScreenRulerBar::layout(ScreenRulerFrame{}, &wide, QSizeF(1920, 480)).bar.lines.size(), 1);
}

TEST(ScreenRulerBar, BreaksAtSeparatorsIntoTheFewestEvenLines)
{
    QImage image(QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(OverlayPainting::systemFont(11.5, QFont::DemiBold, &image), &image);
    const QString text = QStringLiteral("Aaaa  ·  Bbbb  ·  Cccc  ·  Dddd");
    const double all = metrics.horizontalAdvance(text);
    // A width exactly equal to the text still counts as fitting.
    EXPECT_EQ(ScreenRulerBar::breakLines(text, metrics, all), QStringList{text});
    // One point less forces a break. Filling the first line as far as it goes would give three
    // items and one; the expected two and two shows that the lines are evened out.
    EXPECT_EQ(ScreenRulerBar::breakLines(text, metrics, all - 1),
              (QStringList{QStringLiteral("Aaaa  ·  Bbbb"), QStringLiteral("Cccc  ·  Dddd")}));
    // Narrower than any two items: one per line; a text without separators stays whole.
    EXPECT_EQ(ScreenRulerBar::breakLines(text, metrics, 1).size(), 4);
    EXPECT_EQ(ScreenRulerBar::breakLines(QStringLiteral("Edge Mode"), metrics, 1),
              QStringList{QStringLiteral("Edge Mode")});
}

TEST(ScreenRulerCard, FlipsBelowAndStaysOnScreen)
{
    const QSizeF view(1440, 900);
    const QSizeF card(200, 50);
    // With room on every side the card's lower left corner is the given point itself.
    EXPECT_EQ(ScreenRulerPainter::cardRect(view, card, {300, 300}), QRectF(300, 300, 200, 50));
    // Near the top-right corner: moved left and flipped below the point.
    const QRectF corner = ScreenRulerPainter::cardRect(view, card, {1400, 880});
    // 1400 + 200 would run past the right edge, so x becomes 1440 - 200 - 16 = 1224. In the same
    // way 880 + 50 passes the top, and y becomes 880 - 50 - 34 = 796.
    EXPECT_EQ(corner.x(), 1440 - 200 - 16);
    EXPECT_EQ(corner.y(), 880 - 50 - 34);
    // Never closer than 16 to the left or 56 to the bottom.
    EXPECT_EQ(ScreenRulerPainter::cardRect(QSizeF(150, 90), card, {10, 60}), QRectF(16, 56, 200, 50));
    EXPECT_EQ(ScreenRulerPainter::cardRect(view, card, {100, 10}).y(), 56);
}

TEST(ScreenRulerFrame, CrosshairIsSharpAtDevicePixelRatioTwo)
{
    ScreenRulerFrame frame{DesignRGBColor::zorvCrimson, QPointF(400, 300), std::nullopt, std::nullopt, false};
    const QImage image = renderFrame(frame, QSize(800, 600), 2);
    // The vertical line at x = 400 points covers device columns 799 and 800 fully, nothing beside them.
    const int row = 2 * 100;
    // Column 700 is x = 350 points, away from the vertical line, and the row lies 100 points from
    // the top, away from the horizontal one at 300. Its alpha is therefore the dimming alone.
    const int dimming = qAlpha(image.pixel(700, row));
    EXPECT_GT(qAlpha(image.pixel(799, row)), 200);
    EXPECT_GT(qAlpha(image.pixel(800, row)), 200);
    EXPECT_EQ(qAlpha(image.pixel(797, row)), dimming);
    EXPECT_EQ(qAlpha(image.pixel(802, row)), dimming);
}

// At fractional scales the 1-point crosshair is a hairline of one device pixel, where rounding
// would draw 125 % as one and 150 % and 175 % as two; whole ratios keep their width.
TEST(ScreenRulerFrame, CrosshairIsOneDevicePixelAtFractionalRatios)
{
    const struct
    {
        double ratio;
        int columns;
    } cases[] = {{1, 1}, {1.25, 1}, {1.5, 1}, {1.75, 1}, {2, 2}};
    for (const auto& c : cases) {
        // At 400.3 the line does not fall on a device pixel edge (1.25 × 400.3 = 500.375), so a
        // line drawn without alignment would smear over two columns.
        ScreenRulerFrame frame{DesignRGBColor::zorvCrimson, QPointF(400.3, 300), std::nullopt, std::nullopt, false};
        const QImage image = renderFrame(frame, QSize(800, 600), c.ratio);
        const int row = int(100 * c.ratio);
        const int dimming = qAlpha(image.pixel(int(700 * c.ratio), row));
        int covered = 0;
        // Counts every column within about five points of the line that differs from the dimming,
        // so a faint antialiased neighbour counts as well.
        for (int x = int(395 * c.ratio); x < int(405 * c.ratio); ++x) {
            covered += qAlpha(image.pixel(x, row)) != dimming;
        }
        EXPECT_EQ(covered, c.columns) << "at ratio " << c.ratio;
        if (const QString dir = qEnvironmentVariable("ZORV_VIEW_SNAPSHOTS"); !dir.isEmpty()) {
            // Measuring, in English and Turkish, to be looked at.
            frame.dragOrigin = QPointF(200.3, 150);
            frame.dragCurrent = frame.cursorPoint;
            for (const ZorvLanguage language : {ZorvLanguage::en, ZorvLanguage::tr}) {
                frame.language = language;
                renderFrame(frame, QSize(800, 600), c.ratio, QColor(0xC8C8C8))
                    .save(QDir(dir).filePath(QStringLiteral("ruler-measuring-%1-%2x.png")
                                                 .arg(language == ZorvLanguage::tr ? u"tr" : u"en")
                                                 .arg(c.ratio)));
            }
        }
    }
}

// A screen the pointer is not on shows the dimming only: no crosshair, no "X: … Y: …" readout,
// no shortcut bar; a selection measured there before the pointer left stays.
TEST(ScreenRulerFrame, AScreenWithoutThePointerIsOnlyDimmed)
{
    for (const double ratio : {1.0, 2.0}) {
        // The last value is hasPointer. The cursor point is still set, so only this flag keeps the
        // crosshair and the readouts away.
        ScreenRulerFrame frame{
            DesignRGBColor::zorvCrimson, QPointF(400, 300), std::nullopt, std::nullopt, false, false};
        const QImage image = renderFrame(frame, QSize(800, 600), ratio);
        // A corner pixel serves as the reference for pure dimming; the loop then samples every
        // third pixel in both directions against it.
        const QRgb dimming = image.pixel(0, 0);
        int other = 0;
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = 0; x < image.width(); x += 3) {
                other += image.pixel(x, y) != dimming;
            }
        }
        EXPECT_EQ(other, 0) << "at ratio " << ratio;

        frame.dragOrigin = QPointF(100, 100);
        frame.dragCurrent = QPointF(300, 200);
        const QImage kept = renderFrame(frame, QSize(800, 600), ratio);
        EXPECT_NE(kept.pixel(QPoint(200, 600 - 100) * ratio), dimming) << "the selection's box at ratio " << ratio;
        // The horizontal crosshair for the cursor at y = 300 would run through this point, far to
        // the right of the selection.
        EXPECT_EQ(kept.pixel(QPoint(700, 300) * ratio), dimming) << "and no crosshair at ratio " << ratio;
    }
}

// Each screen's interaction knows whether the pointer is there, from the moves and leaves its
// surface reports; a reset without a pointer leaves it nowhere.
TEST(ScreenRulerInteraction, KnowsWhetherThePointerIsOnItsScreen)
{
    ScreenRulerInteraction ruler;
    // The height must be known before the first move, since the interaction takes points from the
    // top and flips them: 600 - 20 = 580.
    ruler.setViewHeight(600);
    ruler.reset(std::nullopt);
    EXPECT_FALSE(ruler.frame(DesignRGBColor::zorvCrimson).hasPointer);
    ruler.pointerMoved(QPointF(10, 20), Qt::NoButton, false);
    EXPECT_TRUE(ruler.hasPointer());
    EXPECT_EQ(ruler.cursorPoint(), QPointF(10, 580));
    ruler.buttonPressed(QPointF(10, 20), Qt::LeftButton);
    ruler.pointerMoved(QPointF(110, 70), Qt::LeftButton, false);
    // The release locks the measurement, from (10, 20) to (110, 70): 100 × 50. Leaving afterwards
    // changes only whether the pointer is here.
    ruler.buttonReleased(Qt::LeftButton);
    ruler.pointerLeft();
    const ScreenRulerFrame frame = ruler.frame(DesignRGBColor::zorvCrimson);
    EXPECT_FALSE(frame.hasPointer);
    ASSERT_TRUE(ruler.lockedMeasurement().has_value()) << "leaving keeps what was measured";
    EXPECT_EQ(ruler.lockedMeasurement()->pixelSummary(), QStringLiteral("100 × 50 px"));
    // A reset with a point places the pointer at once, without waiting for a move, and drops the
    // locked measurement.
    ruler.reset(QPointF(400, 300));
    EXPECT_TRUE(ruler.hasPointer());
    EXPECT_FALSE(ruler.lockedMeasurement().has_value());
}

TEST(ScreenRulerFrame, SelectionDiagonalEndCirclesAndCard)
{
    ScreenRulerFrame frame{DesignRGBColor::zorvCrimson, QPointF(420, 300), QPointF(100, 100), QPointF(420, 300), false};
    const QImage image = renderFrame(frame, QSize(800, 600)).convertToFormat(QImage::Format_ARGB32);
    // Turns a bottom-left view point into an image pixel. No ratio is applied, because this frame
    // is rendered at 1.
    auto at = [&](double x, double y) { return image.pixelColor(static_cast<int>(x), static_cast<int>(600 - y)); };
    // Inside the selection: the crimson wash over the dimming.
    const QColor inside = at(200, 250);
    EXPECT_GT(inside.red(), inside.blue());
    // End circles: white centres.
    EXPECT_GT(at(100, 100).lightness(), 230);
    EXPECT_GT(at(420, 300).lightness(), 230);
    // The card sits to the upper right of the selection: its dark fill at (434 + 5, 312 + 5).
    const QColor card = at(440, 318);
    EXPECT_GT(card.alpha(), 220);
    EXPECT_LT(card.lightness(), 60);
    // The shortcut bar at the bottom centre.
    EXPECT_GT(at(400, 30).alpha(), 200);
}

// The readouts hide what is under them: the card and the shortcut bar read the same over a white
// screen as over a black one.
TEST(ScreenRulerFrame, ReadoutsAreOpaque)
{
    ScreenRulerFrame frame{DesignRGBColor::zorvCrimson, QPointF(420, 300), QPointF(100, 100), QPointF(420, 300), false};
    // Paints the same frame over a solid screen colour, so any difference between two results
    // comes from what shows through.
    const auto over = [&frame](QColor screen) {
        return renderFrame(frame, QSize(800, 600), 1, screen).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage white = over(Qt::white);
    const QImage black = over(Qt::black);
    const struct
    {
        const char* readout;
        QPoint at; // bottom-left view coordinates, on the fill beside the text
    } readouts[] = {{"measurement card", {440, 318}}, {"shortcut bar", {400, 22}}};
    for (const auto& readout : readouts) {
        const QPoint pixel(readout.at.x(), 600 - readout.at.y());
        // Even a fill of 90 % opacity would fail: the white and the black screen would differ by
        // about 25 of 255 in each channel.
        EXPECT_EQ(white.pixelColor(pixel), black.pixelColor(pixel)) << readout.readout;
        EXPECT_EQ(white.pixelColor(pixel).alpha(), 255) << readout.readout;
    }
}

TEST(ScreenRulerOverlay, ShowsOnAScreenAndDismissesOnce)
{
    ScreenRulerOverlayController controller;
    int dismissed = 0;
    controller.onDismissed = [&] { ++dismissed; };
    controller.show(QStringLiteral("#47E6C1"), true);
    ASSERT_TRUE(controller.isShown());
    EXPECT_EQ(controller.canvasView()->accentColor.hexString(), QStringLiteral("#47E6C1"));
    EXPECT_TRUE(controller.canvasView()->defaultSnapTo8pt);
    // The override cursor applies to the whole application, so the ruler has to take it back on
    // dismissal; a null override below shows that none is left on Qt's stack.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);

    key(*controller.canvasView(), Qt::Key_Escape);
    EXPECT_FALSE(controller.isShown());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The canvas still exists after the dismissal, so a late key can reach it; the controller must
    // not report a second time.
    key(*controller.canvasView(), Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1) << "a hidden ruler does not dismiss again";

    // A text that is no colour falls back to the default accent, and the same controller can be
    // shown again after a dismissal.
    controller.show(QStringLiteral("nope"), false);
    EXPECT_EQ(controller.canvasView()->accentColor, DesignRGBColor::zorvCrimson);
    mouse(*controller.canvasView(), QEvent::MouseButtonPress, {30, 30}, Qt::RightButton);
    EXPECT_EQ(dismissed, 2);

    controller.show(QStringLiteral("#FFFFFF"), false);
    // Hiding with false ends the ruler without the callback, so an owner that turns it off itself
    // is not told about its own action.
    controller.hide(false);
    EXPECT_EQ(dismissed, 2) << "the owner's toggle-off does not call back";
    controller.tearDown();
    // Hiding leaves the controller ready to be shown again, whereas after tearDown it has no panel
    // any more.
    EXPECT_EQ(controller.panel(), nullptr);
}
