/*
 * Draws one sample in one of two states, and the height follows the state: an image sets it from
 * its pixel height, and without one the wrapped fallback text does. New text leaves the current
 * image up until setImage() replaces it. Only a change of width asks the owner for a new image.
 */
#include "FontShapedSampleView.h"

#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvGlassTokens.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {

constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

} // namespace

FontShapedSampleView::FontShapedSampleView(double pixelSize, const QFont& fallback, QWidget* parent)
    : QWidget(parent), m_pixelSize(pixelSize), m_fallback(fallback)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Read as the text it shows.
    ZorvAccessibility::setRole(this, QAccessible::StaticText);
}

void FontShapedSampleView::setText(const QString& text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    setAccessibleName(text);
    // With an image present the height comes from that image, so the new text cannot change it
    // yet.
    if (m_image.isNull()) {
        updateGeometry();
    }
    update();
}

void FontShapedSampleView::setImage(const QImage& image)
{
    // Measured before the swap, so the layout is disturbed only when the height really differs.
    const int before = heightForWidth(width());
    m_image = image;
    if (heightForWidth(width()) != before) {
        updateGeometry();
    }
    update();
}

int FontShapedSampleView::fallbackHeight(int width) const
{
    const QFontMetrics metrics(m_fallback);
    // An empty text is measured as a space, which keeps the view one line high. The flags must be
    // those of paintEvent(), or the text would wrap differently from its measured height.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000), kTextFlags,
                                              m_text.isEmpty() ? QStringLiteral(" ") : m_text);
    return bounds.height();
}

int FontShapedSampleView::heightForWidth(int width) const
{
    if (!m_image.isNull()) {
        // Device pixels become logical ones, rounded up so no row is cut: 91 pixels at a ratio of
        // 2 give 46.
        return static_cast<int>(std::ceil(m_image.height() / m_image.devicePixelRatio()));
    }
    return fallbackHeight(width);
}

QSize FontShapedSampleView::sizeHint() const
{
    return {200, heightForWidth(200)};
}

QSize FontShapedSampleView::minimumSizeHint() const
{
    return {40, QFontMetrics(m_fallback).height()};
}

void FontShapedSampleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_image.isNull()) {
        painter.drawImage(QPointF(0, 0), m_image);
        return;
    }
    painter.setFont(m_fallback);
    painter.setPen(ZorvGlassTokens::textPrimary());
    painter.drawText(rect(), kTextFlags, m_text);
}

void FontShapedSampleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new image may change only the height; signalling that too would ask for another image each
    // time.
    if (event->oldSize().width() != event->size().width()) {
        Q_EMIT widthChanged();
    }
}
