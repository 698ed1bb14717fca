#include "ZorvGlassStyle.h"

#include "ZorvAccessibility.h"
#include "ZorvGlassTokens.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// A text field's glass: a translucent rounded shape, its edge the accent while it has the focus.
void drawGlassField(const QStyleOption* option, QPainter* painter)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool focused = option->state & QStyle::State_HasFocus;
    painter->setBrush(zorvColor(0x000000, 0.22));
    painter->setPen(QPen(focused ? option->palette.color(QPalette::Highlight) : ZorvGlassTokens::borderSubtle(), 1.0));
    painter->drawRoundedRect(shape, 8, 8);
    painter->restore();
}

const char* const kLookProperty = "zorvButtonLook";
const char* const kActiveProperty = "zorvGlassActive";
const char* const kPressProperty = "zorvPressProgress";

// Paddings are per side, in logical pixels. Measuring and painting both take them from metricsFor,
// so a changed value moves the size hint and the drawn label together.
struct LookMetrics
{
    int paddingX;
    int paddingY;
    qreal radius;
};

// Qt's own dialogs draw their plain buttons and list headers with the base style, which paints a
// translucent button colour as near-white: they get the glass colour made opaque over the window.
QPalette withOpaqueButtons(QPalette palette)
{
    const QColor under = palette.color(QPalette::Window);
    const QColor over = palette.color(QPalette::Button);
    const double a = over.alphaF();
    const QColor opaque = QColor::fromRgbF(float(under.redF() * (1 - a) + over.redF() * a),
                                           float(under.greenF() * (1 - a) + over.greenF() * a),
                                           float(under.blueF() * (1 - a) + over.blueF() * a));
    palette.setColor(QPalette::Button, opaque);
    return palette;
}

// The selected glass button's accent wash and line.
constexpr double kSelectedFillOpacity = 0.42;
constexpr double kSelectedStrokeOpacity = 0.9;

// A combo list's divider row: room around its line.
constexpr int kComboDividerHeight = 9;

// Kept free on each side of a slider's handle for the focus ring.
constexpr int kSliderRingRoom = 3;

// Any look other than primary gets the glass numbers, so callers rule out none before asking.
LookMetrics metricsFor(ZorvButtonLook look)
{
    return look == ZorvButtonLook::primary ? LookMetrics{14, 7, 9} : LookMetrics{11, 6, 8};
}

// A missing widget or a property not yet written reads as 0, the resting state; 1 is fully
// pressed.
qreal pressProgress(const QWidget* widget)
{
    return widget ? widget->property(kPressProperty).toReal() : 0.0;
}

// Animates the pressed state of one button (ease-out, 0.12 s), read by the style when painting.
class PressAnimator : public QObject
{
public:
    // The button is the parent, so the animator is deleted along with it and needs no other owner.
    explicit PressAnimator(QAbstractButton* button) : QObject(button), m_button(button)
    {
        m_animation.setDuration(120);
        m_animation.setEasingCurve(QEasingCurve::OutCubic);
        connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            if (m_button) {
                // Writing a dynamic property does not repaint a widget, so each animation step
                // also has to ask for an update.
                m_button->setProperty(kPressProperty, value.toReal());
                m_button->update();
            }
        });
        connect(button, &QAbstractButton::pressed, this, [this] { animateTo(1.0); });
        connect(button, &QAbstractButton::released, this, [this] { animateTo(0.0); });
    }

private:
    // Starts from the progress currently shown, not from the far end, so a quick click does not
    // jump: released at 0.4, the button runs from 0.4 back to 0, still over the full 120 ms. The
    // stop comes first because start() does nothing on a running animation.
    void animateTo(qreal target)
    {
        m_animation.stop();
        m_animation.setStartValue(pressProgress(m_button));
        m_animation.setEndValue(target);
        m_animation.start();
    }

    // Becomes null once the button is being destroyed; the value handler tests for that, and
    // pressProgress reads null as 0.
    QPointer<QAbstractButton> m_button;
    QVariantAnimation m_animation;
};

// Keeps the glass style on widgets added below a glass root after it was applied.
class GlassLookPropagator : public QObject
{
public:
    using QObject::QObject;

    // Takes a widget and everything below it: a page built later (and polished before it joined
    // the window) brings its own children along.
    static void adopt(QWidget* widget)
    {
        adoptOne(widget);
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            if (!child->isWindow()) {
                adoptOne(child);
            }
        }
    }

    // Only this class gives a widget the glass style, and with it the watch on its children.
    static void adoptOne(QWidget* widget)
    {
        if (widget->testAttribute(Qt::WA_SetStyle) && widget->style() == ZorvGlassStyle::shared()) {
            return;
        }
        widget->setStyle(ZorvGlassStyle::shared());
        // Size hints cached under the old style are stale now.
        widget->updateGeometry();
        widget->installEventFilter(instance());
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A widget created below a glass widget is adopted as it joins, before its own
        // constructor measures anything: it is then laid out once, under the glass metrics,
        // instead of again when it is first shown. Polishing stays the catch for the rest.
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
            auto* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) {
                auto* widget = static_cast<QWidget*>(child);
                if (!widget->isWindow()) {
                    adopt(widget);
                } else if (event->type() == QEvent::ChildPolished &&
                           (widget->inherits("QTipLabel") || widget->inherits("QDialog"))) {
                    // A tooltip or a dialog (Qt's own file panels) opened over the glass is a
                    // window, which inherits neither palette nor style: it is given both once it
                    // is whole (while it is being built it is only a QWidget).
                    widget->setPalette(withOpaqueButtons(static_cast<QWidget*>(watched)->palette()));
                    adopt(widget);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static GlassLookPropagator* instance()
    {
        static auto* propagator = new GlassLookPropagator(qApp);
        return propagator;
    }
};

} // namespace

// The proxy takes ownership of the Fusion style it wraps; whatever the overrides do not handle
// goes there.
ZorvGlassStyle::ZorvGlassStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

ZorvGlassStyle* ZorvGlassStyle::shared()
{
    // The application object owns the style and deletes it at the end. The QPointer then turns
    // null, so a later call builds a new instance instead of returning a dangling pointer. An
    // application object must exist before the first call.
    static QPointer<ZorvGlassStyle> style;
    if (!style) {
        style = new ZorvGlassStyle();
        style->setParent(qApp);
    }
    return style;
}

// A button that was never dressed has no property, which converts to 0. That equals none only
// while none stays the first enumerator.
ZorvButtonLook ZorvGlassStyle::lookOf(const QWidget* widget)
{
    return widget ? ZorvButtonLook(widget->property(kLookProperty).toInt()) : ZorvButtonLook::none;
}

void ZorvGlassStyle::drawLookButton(ZorvButtonLook look, const QStyleOption* option, const QString& text,
                                    const QIcon& icon, QSize iconSize, bool iconOnly, QPainter* painter,
                                    const QWidget* widget) const
{
    const LookMetrics metrics = metricsFor(look);
    const qreal press = pressProgress(widget);
    const bool enabled = option->state & State_Enabled;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!enabled) {
        painter->setOpacity(0.45);
    }

    QRectF shape = QRectF(option->rect);
    QColor labelColor;
    if (look == ZorvButtonLook::primary) {
        // Scales to 0.98 about its centre while pressed.
        const qreal scale = 1.0 - 0.02 * press;
        painter->translate(shape.center());
        painter->scale(scale, scale);
        painter->translate(-shape.center());
        QColor fill = zorvColor(0xFFFFFF, 0.96 + (0.82 - 0.96) * press);
        QPainterPath path;
        path.addRoundedRect(shape, metrics.radius, metrics.radius);
        painter->fillPath(path, fill);
        labelColor = zorvColor(0x000000, 0.9);
    } else {
        const bool active = widget && widget->property(kActiveProperty).toBool();
        painter->setOpacity(painter->opacity() * (1.0 - 0.22 * press));
        QPainterPath path;
        path.addRoundedRect(shape, metrics.radius, metrics.radius);
        // Selected (a segment, a chip, a tab, a tool that is on): an accent wash inside an accent
        // line, the one selection look of the glass, told apart at a glance.
        const QColor accent = option->palette.color(QPalette::Highlight);
        painter->fillPath(path, active ? zorvColor(accent.rgb() & 0xFFFFFF, kSelectedFillOpacity)
                                       : ZorvGlassTokens::surface2());
        // A 1-pixel stroke inside the shape.
        painter->setPen(
            QPen(active ? zorvColor(accent.rgb() & 0xFFFFFF, kSelectedStrokeOpacity) : ZorvGlassTokens::borderSubtle(),
                 1.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), metrics.radius - 0.5, metrics.radius - 0.5);
        // textPrimary unless the button says otherwise (a selected tab wears the accent).
        labelColor = option->palette.color(QPalette::ButtonText);
    }

    // Icon and label, centred as one row; right to left the icon leads from the right.
    const QFontMetrics fm = widget ? widget->fontMetrics() : option->fontMetrics;
    const int textWidth = iconOnly || text.isEmpty() ? 0 : fm.size(Qt::TextShowMnemonic, text).width();
    const bool hasIcon = !icon.isNull();
    // The gap QPushButton counts in its size hint.
    const int gap = hasIcon && textWidth > 0 ? 4 : 0;
    const int iconWidth = hasIcon ? iconSize.width() : 0;
    const bool leading = widget && widget->property("zorvAlignLeading").toBool();
    const bool rightToLeft = option->direction == Qt::RightToLeft;
    // A leading label stops short of whatever the button keeps at its trailing end (a key cap) and
    // elides there rather than running under it.
    const int reserve = widget ? widget->property("zorvTrailingReserve").toInt() : 0;
    const qreal room = shape.width() - 2 * metrics.paddingX - reserve - iconWidth - gap;
    QString shown = text;
    qreal labelWidth = textWidth;
    if (leading && reserve > 0 && textWidth > room) {
        labelWidth = std::max<qreal>(room, 0);
        shown = fm.elidedText(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")), Qt::ElideRight,
                              int(labelWidth));
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    }
    const qreal rowWidth = iconWidth + gap + labelWidth;
    const qreal rowLeft = !leading      ? shape.center().x() - rowWidth / 2.0
                          : rightToLeft ? shape.right() - metrics.paddingX - rowWidth
                                        : shape.left() + metrics.paddingX;
    const qreal iconLeft = rightToLeft ? rowLeft + rowWidth - iconWidth : rowLeft;
    const qreal labelLeft = rightToLeft ? rowLeft : rowLeft + iconWidth + gap;
    if (hasIcon) {
        const QRectF iconRect(iconLeft, shape.center().y() - iconSize.height() / 2.0, iconSize.width(),
                              iconSize.height());
        icon.paint(painter, iconRect.toAlignedRect(), Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
    }
    if (textWidth > 0) {
        painter->setPen(labelColor);
        if (widget) {
            painter->setFont(widget->font());
        }
        painter->drawText(QRectF(labelLeft, shape.top(), labelWidth + 1, shape.height()),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, shown);
    }
    // Keyboard focus reads on the glass as a ring in the accent colour; a click that focuses a
    // button shows none (the keyboard did not move).
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
        painter->setOpacity(1.0);
        zorvDrawFocusRing(painter, shape.adjusted(1, 1, -1, -1), std::max<qreal>(0, metrics.radius - 1),
                          option->palette.color(QPalette::Highlight));
    }
    painter->restore();
}

void ZorvGlassStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const ZorvButtonLook look = lookOf(widget);
    if (element == CE_PushButton && look != ZorvButtonLook::none) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            drawLookButton(look, option, button->text, button->icon, button->iconSize, false, painter, widget);
            return;
        }
    }
    if (element == CE_MenuItem && qobject_cast<const QComboBox*>(widget)) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator) {
            // A divider in a combo box's list ("System Language" above the languages): a line that
            // reads on the dark glass (the base draws it a shade off the background).
            painter->fillRect(QRect(option->rect.left() + 8, option->rect.center().y(), option->rect.width() - 16, 1),
                              ZorvGlassTokens::borderStrong());
            return;
        }
    }
    if (element == CE_ComboBoxLabel) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            // A choice too long for its field ends in an ellipsis instead of being cut into another word.
            QStyleOptionComboBox elided = *combo;
            const QRect field = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
            const int iconRoom = combo->currentIcon.isNull() ? 0 : combo->iconSize.width() + 4;
            elided.currentText =
                combo->fontMetrics.elidedText(combo->currentText, Qt::ElideRight, field.width() - iconRoom);
            QProxyStyle::drawControl(element, &elided, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ZorvGlassStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const
{
    const ZorvButtonLook look = lookOf(widget);
    if (control == CC_ToolButton && look != ZorvButtonLook::none) {
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            drawLookButton(look, option, tool->text, tool->icon, tool->iconSize,
                           tool->toolButtonStyle == Qt::ToolButtonIconOnly, painter, widget);
            return;
        }
    }
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // A thin rounded handle on no groove, as overlay scrollbars look.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QRect handle = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
            const bool hot = (bar->state & State_MouseOver) || (bar->activeSubControls & SC_ScrollBarSlider);
            const QRectF shape = QRectF(handle).adjusted(3, 3, -3, -3);
            const qreal radius = std::min(shape.width(), shape.height()) / 2;
            painter->setPen(Qt::NoPen);
            painter->setBrush(hot ? ZorvGlassTokens::textMuted() : ZorvGlassTokens::borderStrong());
            painter->drawRoundedRect(shape, radius, radius);
            painter->restore();
            return;
        }
    }
    if (control == CC_Slider) {
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            // The base draws the groove and handle without its faint focus edge; the keyboard's
            // focus gets the glass ring around the handle instead.
            QStyleOptionSlider plain = *slider;
            plain.state &= ~State_HasFocus;
            QProxyStyle::drawComplexControl(control, &plain, painter, widget);
            if ((slider->state & State_HasFocus) && (slider->state & State_KeyboardFocusChange)) {
                const QRectF handle = QRectF(subControlRect(CC_Slider, slider, SC_SliderHandle, widget));
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing);
                const qreal out = kSliderRingRoom - zorvFocusRingWidth / 2;
                zorvDrawFocusRing(painter, handle.adjusted(-out, -out, out, out), 4,
                                  slider->palette.color(QPalette::Highlight));
                painter->restore();
            }
            return;
        }
    }
    if (control == CC_SpinBox) {
        // Without step buttons a spin box is a text field: the same glass field, not the base's
        // frame with the editor's field inside it.
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option);
            spin && spin->buttonSymbols == QAbstractSpinBox::NoButtons) {
            drawGlassField(option, painter);
            return;
        }
    }
    if (control == CC_ComboBox) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            // Fusion caches its opaque gradients; the glass field is a translucent rounded shape.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QRectF shape = QRectF(combo->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            const bool focused = combo->state & State_HasFocus;
            painter->setBrush(ZorvGlassTokens::surface2());
            painter->setPen(
                QPen(focused ? combo->palette.color(QPalette::Highlight) : ZorvGlassTokens::borderSubtle(), 1.0));
            painter->drawRoundedRect(shape, 8, 8);
            const QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
            QPainterPath chevron;
            const QPointF c = QRectF(arrow).center();
            chevron.moveTo(c.x() - 4, c.y() - 2);
            chevron.lineTo(c.x(), c.y() + 2);
            chevron.lineTo(c.x() + 4, c.y() - 2);
            painter->setPen(QPen(ZorvGlassTokens::textSecondary(), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(chevron);
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void ZorvGlassStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (element == PE_PanelLineEdit || element == PE_FrameLineEdit) {
        // The editor inside a spin box leaves the field to the spin box, which draws it whole.
        if (element == PE_FrameLineEdit || (widget && qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()))) {
            return; // drawn with the panel
        }
        drawGlassField(option, painter);
        return;
    }
    if (element == PE_PanelTipLabel) {
        // Dark glass with a quiet edge, as the menus are (the base draws a hard line in the text colour).
        painter->save();
        painter->fillRect(option->rect, option->palette.color(QPalette::ToolTipBase));
        painter->setPen(QPen(ZorvGlassTokens::borderStrong(), 1.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize ZorvGlassStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                       const QWidget* widget) const
{
    const ZorvButtonLook look = lookOf(widget);
    if ((type == CT_PushButton || type == CT_ToolButton) && look != ZorvButtonLook::none) {
        const LookMetrics metrics = metricsFor(look);
        const int lineHeight = widget ? widget->fontMetrics().height() : option->fontMetrics.height();
        // What a leading label keeps free at the trailing end (a key cap) is part of its width.
        const bool leading = widget && widget->property("zorvAlignLeading").toBool();
        const int reserve = leading ? widget->property("zorvTrailingReserve").toInt() : 0;
        return QSize(contentsSize.width() + reserve + 2 * metrics.paddingX,
                     std::max(contentsSize.height(), lineHeight) + 2 * metrics.paddingY);
    }
    if (type == CT_MenuItem && qobject_cast<const QComboBox*>(widget)) {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator) {
            return QSize(contentsSize.width(), kComboDividerHeight);
        }
    }
    if (type == CT_Slider) {
        // Room across the groove for the focus ring around the handle, which stays centred.
        const QSize base = QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        const bool horizontal = !slider || slider->orientation == Qt::Horizontal;
        return base + (horizontal ? QSize(0, 2 * kSliderRingRoom) : QSize(2 * kSliderRingRoom, 0));
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

QPalette zorvGlassPalette(ZorvProductPalette palette)
{
    using namespace ZorvGlassTokens;
    const ZorvProductPalette::GroundStops ground = palette.groundStops();
    QPalette p;
    p.setColor(QPalette::Window, ground.middle);
    p.setColor(QPalette::WindowText, textPrimary());
    p.setColor(QPalette::Base, zorvColor(0x000000, 0.22));
    p.setColor(QPalette::AlternateBase, surface1());
    p.setColor(QPalette::Text, textPrimary());
    p.setColor(QPalette::PlaceholderText, textMuted());
    p.setColor(QPalette::Button, surface2());
    p.setColor(QPalette::ButtonText, textPrimary());
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, borderStrong());
    p.setColor(QPalette::Midlight, borderSubtle());
    p.setColor(QPalette::Mid, borderSubtle());
    p.setColor(QPalette::Dark, zorvColor(0x000000, 0.35));
    p.setColor(QPalette::Shadow, zorvColor(0x000000, 0.5));
    // Also the colour of the focus outlines drawn for buttons, combo boxes and line edits, so
    // changing it affects more than selections.
    p.setColor(QPalette::Highlight, palette.accentColor());
    p.setColor(QPalette::HighlightedText, zorvColor(0x000000, 0.9));
    // Opaque, unlike Base and Button: a tooltip is a window of its own and has no glass ground
    // beneath it.
    p.setColor(QPalette::ToolTipBase, zorvColor(0x1A0D18));
    p.setColor(QPalette::ToolTipText, textPrimary());
    p.setColor(QPalette::Link, palette.accentColor());
    // Has to follow the assignments above: setColor without a group writes all groups, and would
    // overwrite these disabled colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, textMuted());
    }
    return p;
}

namespace {
std::optional<qreal> pinnedTextDpi;
} // namespace

qreal zorvTextScale()
{
    constexpr qreal baseDpi = 96.0;
    if (pinnedTextDpi) {
        return *pinnedTextDpi / baseDpi;
    }
    const QScreen* screen = qGuiApp != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInch() : baseDpi;
    return dpi > 0 ? dpi / baseDpi : 1.0;
}

int zorvTextPixels(int pixels)
{
    return std::max(1, int(std::lround(pixels * zorvTextScale())));
}

void zorvSetTextDpiForTesting(std::optional<qreal> dpi)
{
    pinnedTextDpi = dpi;
}

QFont zorvUIFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(zorvTextPixels(pixelSize));
    font.setWeight(weight);
    return font;
}

QFont zorvMonoFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(zorvTextPixels(pixelSize));
    font.setWeight(weight);
    return font;
}

void zorvApplyGlassLook(QWidget* root, ZorvProductPalette palette)
{
    const QPalette glass = zorvGlassPalette(palette);
    root->setPalette(glass);
    GlassLookPropagator::adopt(root);
    // Menus, combo lists and tooltips are windows of their own and take no palette from the
    // window they open over: without this they show the desktop's light palette on the glass.
    static std::once_flag popups;
    std::call_once(popups, [&glass] {
        // Qt's own file panels too, when they open without a glass window to sit on.
        for (const char* popup : {"QMenu", "QComboBoxPrivateContainer", "QTipLabel"}) {
            QApplication::setPalette(glass, popup);
        }
        QApplication::setPalette(withOpaqueButtons(glass), "QFileDialog");
        QToolTip::setPalette(glass);
    });
}

void zorvNameIconButton(QAbstractButton* button, const QString& name)
{
    button->setToolTip(name);
    button->setAccessibleName(name);
}

void zorvSetButtonLook(QAbstractButton* button, ZorvButtonLook look)
{
    ZorvAccessibility::install();
    button->setProperty(kLookProperty, int(look));
    button->setAttribute(Qt::WA_Hover);
    button->setCursor(Qt::PointingHandCursor);
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        tool->setAutoRaise(false);
    }
    // Primary: 13 px semibold. Glass: 12.5 px medium, drawn at 13 (fonts take whole pixels).
    button->setFont(zorvUIFont(13, look == ZorvButtonLook::primary ? QFont::DemiBold : QFont::Medium));
    if (!button->findChild<PressAnimator*>(QString(), Qt::FindDirectChildrenOnly)) {
        new PressAnimator(button);
    }
    button->updateGeometry();
    button->update();
}

void zorvSetGlassButtonActive(QAbstractButton* button, bool isActive)
{
    if (button->property(kActiveProperty).toBool() == isActive) {
        return;
    }
    button->setProperty(kActiveProperty, isActive);
    button->update();
    ZorvAccessibility::notifyCheckedChanged(button);
}

bool zorvIsGlassButtonActive(const QAbstractButton* button)
{
    return button->property(kActiveProperty).toBool();
}

// Apply it once per text: a second pass turns "A && B" into "A &&&& B", which shows two
// ampersands.
QString zorvEscapeMnemonic(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void zorvDrawFocusRing(QPainter* painter, const QRectF& shape, qreal radius, const QColor& accent)
{
    painter->setPen(QPen(accent, zorvFocusRingWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(shape, radius, radius);
}
