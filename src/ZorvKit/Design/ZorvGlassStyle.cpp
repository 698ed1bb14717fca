#include "ZorvGlassStyle.h"

#include "ZorvGlassTokens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <mutex>

namespace {

const char* const kLookProperty = "zorvButtonLook";
const char* const kActiveProperty = "zorvGlassActive";
const char* const kPressProperty = "zorvPressProgress";

struct LookMetrics
{
    int paddingX;
    int paddingY;
    qreal radius;
};

LookMetrics metricsFor(ZorvButtonLook look)
{
    return look == ZorvButtonLook::primary ? LookMetrics{14, 7, 9} : LookMetrics{11, 6, 8};
}

qreal pressProgress(const QWidget* widget)
{
    return widget ? widget->property(kPressProperty).toReal() : 0.0;
}

// Animates the pressed state of one button (ease-out, 0.12 s), read by the style when painting.
class PressAnimator : public QObject
{
public:
    explicit PressAnimator(QAbstractButton* button) : QObject(button), m_button(button)
    {
        m_animation.setDuration(120);
        m_animation.setEasingCurve(QEasingCurve::OutCubic);
        connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            if (m_button) {
                m_button->setProperty(kPressProperty, value.toReal());
                m_button->update();
            }
        });
        connect(button, &QAbstractButton::pressed, this, [this] { animateTo(1.0); });
        connect(button, &QAbstractButton::released, this, [this] { animateTo(0.0); });
    }

private:
    void animateTo(qreal target)
    {
        m_animation.stop();
        m_animation.setStartValue(pressProgress(m_button));
        m_animation.setEndValue(target);
        m_animation.start();
    }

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
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
                adopt(static_cast<QWidget*>(child));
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

ZorvGlassStyle::ZorvGlassStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

ZorvGlassStyle* ZorvGlassStyle::shared()
{
    static QPointer<ZorvGlassStyle> style;
    if (!style) {
        style = new ZorvGlassStyle();
        style->setParent(qApp);
    }
    return style;
}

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
        painter->fillPath(path, active ? ZorvGlassTokens::surface3() : ZorvGlassTokens::surface2());
        // A 1-pixel stroke inside the shape.
        painter->setPen(QPen(active ? ZorvGlassTokens::borderStrong() : ZorvGlassTokens::borderSubtle(), 1.0));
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
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2.0));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(shape.adjusted(1, 1, -1, -1), std::max<qreal>(0, metrics.radius - 1),
                                 std::max<qreal>(0, metrics.radius - 1));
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
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ZorvGlassStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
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
    if (control == CC_ComboBox) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            // Fusion caches its opaque gradients; the glass field is a translucent rounded shape.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            const QRectF shape = QRectF(combo->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            const bool focused = combo->state & State_HasFocus;
            painter->setBrush(ZorvGlassTokens::surface2());
            painter->setPen(QPen(focused ? combo->palette.color(QPalette::Highlight) : ZorvGlassTokens::borderSubtle(), 1.0));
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
        if (element == PE_FrameLineEdit) {
            return; // drawn with the panel
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF shape = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool focused = option->state & State_HasFocus;
        painter->setBrush(zorvColor(0x000000, 0.22));
        painter->setPen(QPen(focused ? option->palette.color(QPalette::Highlight) : ZorvGlassTokens::borderSubtle(), 1.0));
        painter->drawRoundedRect(shape, 8, 8);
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
        return QSize(contentsSize.width() + 2 * metrics.paddingX,
                     std::max(contentsSize.height(), lineHeight) + 2 * metrics.paddingY);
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
    p.setColor(QPalette::Highlight, palette.accentColor());
    p.setColor(QPalette::HighlightedText, zorvColor(0x000000, 0.9));
    p.setColor(QPalette::ToolTipBase, zorvColor(0x1A0D18));
    p.setColor(QPalette::ToolTipText, textPrimary());
    p.setColor(QPalette::Link, palette.accentColor());
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, textMuted());
    }
    return p;
}

QFont zorvUIFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont zorvMonoFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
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
        for (const char* popup : {"QMenu", "QComboBoxPrivateContainer"}) {
            QApplication::setPalette(glass, popup);
        }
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
}


QString zorvEscapeMnemonic(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}
