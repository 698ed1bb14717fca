/*
 * Shows a single line of text, cut with an ellipsis when the width is too small. shownText is the
 * one place that elides; painting and the tooltip check both go through it, so they agree on what
 * is cut.
 */
#include "ZorvElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

ZorvElidedLabel::ZorvElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ZorvElidedLabel::minimumSizeHint() const
{
    // The first letter and the ellipsis: enough to show that something was cut.
    const QMargins m = contentsMargins();
    const int least = fontMetrics().horizontalAdvance(text().left(1) + QStringLiteral("…")) + m.left() + m.right();
    // Capped by the size hint, since a text of one letter would otherwise demand room for an
    // ellipsis it never needs.
    return QSize(std::min(least, sizeHint().width()), sizeHint().height());
}

QString ZorvElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

bool ZorvElidedLabel::isElided() const
{
    return shownText() != text();
}

bool ZorvElidedLabel::event(QEvent* event)
{
    // A tooltip set on the label explicitly wins over the full text.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void ZorvElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}
