/*
 * Draws a checkable button as a label on the left and a sliding track on the right, with
 * QAbstractButton keeping the checked state and handling clicks and keys. The size hints reserve
 * room for the label, the track and a focus ring. Painting takes the track from trackRect() and
 * derives the label, knob and ring from it, so a geometry change must keep the hints and that
 * rectangle in step.
 */
#include "ZorvToggleSwitch.h"

#include "ZorvGlassStyle.h"
#include "ZorvGlassTokens.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr int kTrackWidth = 38;
constexpr int kTrackHeight = 22;
constexpr int kLabelGap = 12;
constexpr int kRingRoom = 4; // kept free around the track for the focus ring, clear of the track
} // namespace

ZorvToggleSwitch::ZorvToggleSwitch(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFont(zorvUIFont(13));
    setFocusPolicy(Qt::StrongFocus);
    // QWidget has several update() overloads; qOverload<>() picks the one without arguments.
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

QSize ZorvToggleSwitch::sizeHint() const
{
    // Rounded up, so the label drawn at this width is never elided.
    const QFontMetricsF fm(font());
    const int labelWidth = text().isEmpty() ? 0 : int(std::ceil(fm.horizontalAdvance(text()))) + 1 + kLabelGap;
    return QSize(labelWidth + kTrackWidth + kRingRoom,
                 std::max(kTrackHeight + 2 * kRingRoom, int(std::ceil(fm.height())) + 4));
}

QSize ZorvToggleSwitch::minimumSizeHint() const
{
    // With a label, 60 px stay for it and its gap; paintEvent elides whatever no longer fits.
    return QSize(kTrackWidth + kRingRoom + (text().isEmpty() ? 0 : 60), sizeHint().height());
}

QRectF ZorvToggleSwitch::trackRect() const
{
    // The ring's room is kept on the right: in a 200 px wide widget the track runs from 158 to
    // 196.
    return QRectF(width() - kTrackWidth - kRingRoom, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
}

bool ZorvToggleSwitch::hitButton(const QPoint& pos) const
{
    // The label and the gap take clicks too, not only the track.
    return rect().contains(pos);
}

void ZorvToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        painter.setOpacity(0.45);
    }
    const QRectF track = trackRect();
    if (!text().isEmpty()) {
        painter.setPen(ZorvGlassTokens::textPrimary());
        painter.setFont(font());
        const QRectF labelRect(0, 0, track.left() - kLabelGap, height());
        painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideRight, int(labelRect.width())));
    }
    const QColor accent = palette().color(QPalette::Highlight);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.fillPath(trackPath, isChecked() ? accent : ZorvGlassTokens::surface3());
    painter.setPen(QPen(isChecked() ? accent : ZorvGlassTokens::borderStrong(), 1.0));
    painter.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), track.height() / 2 - 0.5, track.height() / 2 - 0.5);
    const qreal knob = track.height() - 4;
    // The knob is 18 px wide with 2 px around it, so in a track from 158 to 196 it starts at 160
    // when off and at 176 when on.
    const qreal knobX = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(knobX, track.top() + 2, knob, knob));
    // The focus ring the glass buttons show, around the track, when the keyboard brought focus here.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        // Half the ring's width is taken off, so a stroke centred on this rectangle reaches 4 px
        // out and stays inside the widget.
        const qreal out = kRingRoom - zorvFocusRingWidth / 2;
        const QRectF ring = track.adjusted(-out, -out, out, out);
        zorvDrawFocusRing(&painter, ring, ring.height() / 2, accent);
    }
}
