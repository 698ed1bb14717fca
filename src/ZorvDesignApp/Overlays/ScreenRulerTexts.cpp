/*
 * Builds the ruler's on-screen strings, nearly all from a ScreenRulerFrame, and keeps no state of
 * its own. A text is picked in the frame's language first and its placeholders are filled
 * afterwards, so both translations must carry the same numbered placeholders. Lengths are
 * converted through the frame's unit scale. Pins are numbered from one on screen but from zero in
 * the frame.
 */
#include "ScreenRulerTexts.h"

#include "ZorvKit/Localization/ZorvLocalizationStore.h"
#include "ZorvKit/Utilities/ZorvNumberFormat.h"

#include <QKeySequence>

namespace ScreenRulerTexts {
namespace {

QString t(const ScreenRulerFrame& frame, const QString& en, const QString& tr)
{
    return zorvText(en, tr, std::nullopt, frame.language);
}

QString tolerance(double value)
{
    return ZorvNumberFormat::general(value, 3);
}

} // namespace

QString keyName(int key)
{
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

QString shortcutBar(const ScreenRulerFrame& frame)
{
    const QString e = keyName(Qt::Key_E);
    const QString u = keyName(Qt::Key_U);
    const QString ret = keyName(Qt::Key_Return);
    const QString esc = keyName(Qt::Key_Escape);
    if (frame.edgeMode) {
        // Without a frozen frame the bar names only the keys that leave edge mode or close the
        // ruler; tolerance and pinning are left out.
        if (!frame.hasFrozenFrame) {
            return t(frame, QStringLiteral("Edge Mode  ·  No frozen frame of this screen  ·  %1: Exit  ·  %2: Dismiss"),
                     QStringLiteral("Kenar Modu  ·  Bu ekranın dondurulmuş karesi yok  ·  %1: Çık  ·  %2: Kapat"))
                .arg(e, esc);
        }
        return t(frame,
                 QStringLiteral("Edge Mode  ·  %1 / %2: Tolerance  ·  Click / %3: Pin  ·  Drag: Snap to Content  ·  "
                                "%4: Unit  ·  %5: Exit  ·  %6: Dismiss"),
                 QStringLiteral("Kenar Modu  ·  %1 / %2: Tolerans  ·  Tık / %3: Sabitle  ·  Sürükle: İçeriğe Yasla  ·  "
                                "%4: Birim  ·  %5: Çık  ·  %6: Kapat"))
            .arg(keyName(Qt::Key_Plus), keyName(Qt::Key_Minus), ret, u, e, esc);
    }
    // Arguments fill the placeholders by rising number, not by their place in the text: E is %4
    // and U is %5 here, while the edge bar has U at %4 and E at %5. Leaving a number out of one
    // translation would shift the keys after it.
    return t(frame,
             QStringLiteral(
                 "ZorvDesign Laser Ruler  ·  Drag: Measure  ·  %1: 8pt Snap  ·  %2: Copy CSS  ·  %3: Pin  ·  "
                 "%4: Edges  ·  %5: Unit  ·  %6 / %7 / Right-Click: Dismiss"),
             QStringLiteral("ZorvDesign Lazer Cetvel  ·  Sürükle: Ölç  ·  %1: 8pt Yasla  ·  %2: CSS Kopyala  ·  "
                            "%3: Sabitle  ·  %4: Kenarlar  ·  %5: Birim  ·  %6 / %7 / Sağ Tık: Kapat"))
        // The ruler covers the tray too: the bar says that the hotkey ends it as well.
        .arg(keyName(Qt::Key_Shift), keyName(Qt::Key_C), ret, e, u, esc,
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R).toString(QKeySequence::NativeText));
}

QString copiedCSS(const QString& measurement, ZorvLanguage language)
{
    return zorvText(QStringLiteral("✓ Copied CSS (%1)"), QStringLiteral("✓ CSS kopyalandı (%1)"), std::nullopt,
                    language)
        .arg(measurement);
}

QString cursorHint(const ScreenRulerFrame& frame)
{
    return t(frame, QStringLiteral("Click & drag to measure · %1: 8pt snap"),
             QStringLiteral("Ölçmek için tıklayıp sürükleyin · %1: 8pt yasla"))
        .arg(keyName(Qt::Key_Shift));
}

QString statusLine(const ScreenRulerFrame& frame)
{
    QStringList parts;
    if (frame.edgeMode && frame.hasFrozenFrame) {
        parts << t(frame, QStringLiteral("Tolerance ΔE %1"), QStringLiteral("Tolerans ΔE %1"))
                     .arg(tolerance(frame.edgeTolerance));
    }
    // Plain px with no pins outside edge mode adds no part here, nor above or below, which is how
    // the joined line comes out empty.
    if (frame.edgeMode || frame.unit != RulerUnit::px || !frame.pins.empty()) {
        parts << t(frame, QStringLiteral("Unit: %1"), QStringLiteral("Birim: %1")).arg(rulerUnitSymbol(frame.unit));
        if (frame.unit == RulerUnit::rem) {
            // Added to the unit's own part, so that no separator comes between the unit and its
            // rem base.
            parts.last() +=
                QStringLiteral(" (1rem = %1px)").arg(frame.unitScale.number(frame.unitScale.remBase, RulerUnit::px));
        }
    }
    if (!frame.pins.empty()) {
        // Three pins give "3/20".
        const QString count = QStringLiteral("%1/%2").arg(frame.pins.size()).arg(screenRulerMaxPins);
        parts << (frame.pinLimitReached
                      ? t(frame, QStringLiteral("Pins %1: full"), QStringLiteral("Sabitlenen %1: dolu")).arg(count)
                      : t(frame, QStringLiteral("Pins %1"), QStringLiteral("Sabitlenen %1")).arg(count));
        if (frame.hoveredPin) {
            // hoveredPin counts from zero, so index 2 is shown as #3. The first arg() takes the
            // lowest placeholder, %1, which leaves %2 and %3 for the two keys.
            parts << t(frame, QStringLiteral("Pin #%1: %2 Copy, %3 Remove"),
                       QStringLiteral("#%1: %2 Kopyala, %3 Kaldır"))
                         .arg(*frame.hoveredPin + 1)
                         .arg(keyName(Qt::Key_C), keyName(Qt::Key_Backspace));
        } else {
            parts << t(frame, QStringLiteral("%1: Remove Last"), QStringLiteral("%1: Sonuncuyu Kaldır"))
                         .arg(keyName(Qt::Key_Backspace));
        }
    }
    return parts.join(QStringLiteral("  ·  "));
}

QString edgeLabel(double distance, bool found, const ScreenRulerFrame& frame)
{
    const QString text = frame.unitScale.format(distance, frame.unit);
    return found ? text : QStringLiteral("≥ ") + text;
}

QString edgeTotals(const ColorAndGeometryEngine::EdgeDistances& edges, const ScreenRulerFrame& frame)
{
    return QStringLiteral("↔ %1   ↕ %2")
        .arg(frame.unitScale.format(edges.horizontal(), frame.unit),
             frame.unitScale.format(edges.vertical(), frame.unit));
}

QString pinLabel(size_t index, const ScreenRulerPin& pin, const ScreenRulerFrame& frame)
{
    const QString number = QStringLiteral("#%1  ").arg(index + 1);
    // An edge pin keeps its four distances, so its totals come from them and not from the corners.
    if (pin.edges) {
        return number + edgeTotals(*pin.edges, frame);
    }
    // bounds() is normalized, so the direction of the drag does not matter: from (120, 80) to (20,
    // 30) gives 100 by 50, not a negative size. The symbol goes through effective(), whereas
    // statusLine names the chosen unit as it is.
    const QRectF box = pin.bounds();
    const RulerUnitScale& s = frame.unitScale;
    return number + QStringLiteral("%1 × %2 %3")
                        .arg(s.number(box.width(), frame.unit), s.number(box.height(), frame.unit),
                             rulerUnitSymbol(s.effective(frame.unit)));
}

} // namespace ScreenRulerTexts
