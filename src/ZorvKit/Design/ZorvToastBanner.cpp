/*
 * Drives the whole banner from one number, the presence between 0 and 1. present() and dismiss()
 * pick a target, the animation or a direct step feeds values to applyPresence(), and from there
 * come position, visibility and opacity. Geometry is derived afresh from the message, the button
 * and the parent's size, so each change to one of these must be followed by reposition(). Hover
 * changes pass through a single setter that also clears the state when the banner hides or loses
 * its button.
 */
#include "ZorvToastBanner.h"

#include "ZorvAccessibility.h"
#include "ZorvGlassStyle.h"
#include "ZorvGlassTokens.h"
#include "ZorvSymbols.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingY = 10;
constexpr int kSymbolSize = 16;
constexpr int kSymbolGap = 8;
constexpr int kActionGap = 12;

QFont calloutFont()
{
    return zorvUIFont(12, QFont::Medium);
}

} // namespace

ZorvToastBanner::ZorvToastBanner(QWidget* parent) : QWidget(parent)
{
    ZorvAccessibility::install();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(calloutFont());
    hide();
    m_animation.setDuration(260);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyPresence(value.toReal()); });
    // The banner is placed by hand, not by a layout, so it has to hear of the parent's resizes
    // itself.
    if (parent) {
        parent->installEventFilter(this);
    }
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("toastAction"));
    zorvSetButtonLook(m_action, ZorvButtonLook::glass);
    m_action->hide();
    connect(m_action, &QPushButton::clicked, this, &ZorvToastBanner::actionTriggered);
}

void ZorvToastBanner::setBottomPadding(int padding)
{
    m_bottomPadding = padding;
    reposition();
}

// A message 100 pixels wide in a font 15 high gives 16 + 16 + 8 + 100 + 16 = 156 by max(15, 16) +
// 20 = 36. A button of 60 × 30 adds 12 + 60 - 8 = 64 to the width and lifts the height to 38. The
// 8 comes off because a button sits at half the usual padding from the capsule's end.
QSize ZorvToastBanner::capsuleSize() const
{
    const QFontMetrics fm(font());
    const int height = std::max(fm.height(), kSymbolSize) + 2 * kPaddingY;
    int width = kPaddingX + kSymbolSize + kSymbolGap + fm.horizontalAdvance(m_message) + kPaddingX;
    int actionHeight = 0;
    if (m_action && !m_action->text().isEmpty()) {
        width += kActionGap + m_action->sizeHint().width() - kPaddingX / 2;
        actionHeight = m_action->sizeHint().height() + 8;
    }
    return QSize(width, std::max(height, actionHeight));
}

QSize ZorvToastBanner::sizeHint() const
{
    return capsuleSize() + QSize(2 * shadowMargin, 2 * shadowMargin);
}

void ZorvToastBanner::present(const QString& message, bool isError, const QString& actionTitle)
{
    m_message = message;
    m_isError = isError;
    // The button's text and visibility must be settled before reposition(), which measures the one
    // and checks the other.
    m_action->setText(actionTitle);
    m_action->setVisible(!actionTitle.isEmpty());
    // Clicks pass through to what is under the capsule, unless it holds a button.
    setAttribute(Qt::WA_TransparentForMouseEvents, actionTitle.isEmpty());
    if (actionTitle.isEmpty()) {
        setHovered(false); // it no longer hears the pointer leave
    }
    reposition();
    update();
    // Also true for a banner on its way out, which then turns round and comes back.
    if (m_presence < 1.0 || !isVisible()) {
        show();
        raise();
        animateTo(1.0);
    }
    // A screen reader speaks an alert as it comes, and again when its words change.
    if (QAccessible::isActive()) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

// present() does not clear the fuller text, so an owner that set one must replace or empty it
// before a message it does not fit.
QString ZorvToastBanner::spokenMessage() const
{
    return m_spokenMessage.isEmpty() ? m_message : m_spokenMessage;
}

void ZorvToastBanner::dismiss()
{
    if (m_presence > 0.0) {
        animateTo(0.0);
    }
}

// Starts from the current presence, so a banner reversed at 0.4 goes on from 0.4 without a jump.
// Without animation the target is applied before the call returns.
void ZorvToastBanner::animateTo(qreal presence)
{
    m_animation.stop();
    if (!m_animated) {
        applyPresence(presence);
        return;
    }
    m_animation.setStartValue(m_presence);
    m_animation.setEndValue(presence);
    m_animation.start();
}

// Reaching 0 hides the widget, which in turn clears the hover state through hideEvent.
void ZorvToastBanner::applyPresence(qreal presence)
{
    m_presence = presence;
    reposition();
    setVisible(presence > 0.0);
    update();
}

void ZorvToastBanner::reposition()
{
    QWidget* host = parentWidget();
    if (!host) {
        return;
    }
    const QSize size = sizeHint();
    // The widget is larger than the capsule by the shadow margin on each side. In a parent 600
    // high with padding 22 and a capsule of 36, it rests at 600 - 22 - 36 - 16 = 526, which puts
    // the capsule's bottom at 578. The travel is 74, so at presence 0 the widget starts at 600,
    // just out of view, and at 0.5 it stands at 563.
    const int restingY = host->height() - m_bottomPadding - capsuleSize().height() - shadowMargin;
    // Slides from just below the bottom edge to its resting place.
    const int travel = m_bottomPadding + capsuleSize().height() + shadowMargin;
    const int y = restingY + int(std::lround((1.0 - m_presence) * travel));
    setGeometry((host->width() - size.width()) / 2, y, size.width(), size.height());
    // isVisibleTo() holds even while the banner itself is hidden; isVisible() would skip the
    // placing that present() does before show().
    if (m_action->isVisibleTo(this)) {
        const QSize button = m_action->sizeHint();
        const QSize capsule = capsuleSize();
        m_action->setGeometry(shadowMargin + capsule.width() - kPaddingX / 2 - button.width(),
                              shadowMargin + (capsule.height() - button.height()) / 2, button.width(), button.height());
    }
}

void ZorvToastBanner::setHovered(bool hovered)
{
    // Signals real changes only, so a leave followed by a hide is reported once.
    if (m_hovered != hovered) {
        m_hovered = hovered;
        Q_EMIT hoveredChanged(hovered);
    }
}

void ZorvToastBanner::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void ZorvToastBanner::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

// A banner that vanishes under the pointer must not leave its owner believing it is still hovered.
void ZorvToastBanner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    setHovered(false);
}

bool ZorvToastBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        reposition();
    }
    // The resize is only observed, and goes on to the parent as usual.
    return QWidget::eventFilter(watched, event);
}

void ZorvToastBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_presence);
    const QSize capsule = capsuleSize();
    const QRectF shape(shadowMargin, shadowMargin, capsule.width(), capsule.height());
    const qreal radius = shape.height() / 2.0;

    // Shadow: black 0.35, blur radius 12, 4 pixels down, built from stacked soft capsules.
    constexpr int kBlur = 12;
    // Runs from the widest, faintest layer inwards; the layers overlap, so the shadow darkens
    // towards the capsule. The falloff is 1/13 at i = 12 and 12/13 at i = 1. The lowest edge
    // reaches 4 + 12 = 16 pixels below the capsule, exactly shadowMargin, so a larger blur or
    // offset would be cut off at the widget's edge.
    for (int i = kBlur; i >= 1; --i) {
        const qreal falloff = 1.0 - qreal(i) / (kBlur + 1);
        QPainterPath layer;
        const QRectF r = shape.translated(0, 4).adjusted(-i, -i, i, i);
        layer.addRoundedRect(r, r.height() / 2.0, r.height() / 2.0);
        painter.fillPath(layer, zorvColor(0x000000, 0.35 * falloff * falloff / kBlur * 2.0));
    }

    QPainterPath capsulePath;
    capsulePath.addRoundedRect(shape, radius, radius);
    painter.fillPath(capsulePath, zorvColor(0x000000, 0.84));
    painter.setPen(QPen(ZorvGlassTokens::borderSubtle(), 1.0));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a pixel so that the one-pixel line lies wholly inside the capsule.
    painter.drawRoundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    const QRectF symbolRect(shape.left() + kPaddingX, shape.center().y() - kSymbolSize / 2.0, kSymbolSize, kSymbolSize);
    ZorvSymbols::paint(painter, symbolRect,
                       m_isError ? QStringLiteral("exclamationmark.triangle.fill")
                                 : QStringLiteral("checkmark.circle.fill"),
                       m_isError ? ZorvGlassTokens::warning() : ZorvGlassTokens::success());
    painter.setPen(Qt::white);
    painter.setFont(font());
    // The text ends at the gap before the button, or at the padding when there is none. This must
    // mirror the sums in capsuleSize(): for the 156-pixel capsule the text runs from 56 to 156,
    // just enough for its 100-pixel message, and the width below adds one pixel to spare.
    const qreal textRight =
        m_action->isVisibleTo(this) ? m_action->geometry().left() - kActionGap : shape.right() - kPaddingX;
    const QRectF textRect(symbolRect.right() + kSymbolGap, shape.top(), textRight - symbolRect.right() - kSymbolGap + 1,
                          shape.height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, m_message);
}
