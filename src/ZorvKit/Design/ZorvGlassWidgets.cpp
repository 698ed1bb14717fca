/*
 * Builds plain Qt widgets and dresses them through their palettes, taking line, plate and border
 * colours from the glass tokens. Each helper copies the widget's current palette, changes one role
 * and sets it back, so roles set earlier survive. Widgets belong to the parent passed in; the chip
 * icon draws itself through its own engine.
 */
#include "ZorvGlassWidgets.h"

#include "ZorvDrawnIconEngine.h"
#include "ZorvGlassStyle.h"
#include "ZorvGlassTokens.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace {

// A colour chip; chips of one colour and side share their pixmaps.
class ColorChipIconEngine final : public ZorvDrawnIconEngine
{
public:
    // The cache name is the colour as eight zero-padded hex digits, alpha first: opaque #3EE6A8
    // gives "zorv-chip/ff3ee6a8". Alpha is part of it, so a translucent chip never shares with an
    // opaque one.
    ColorChipIconEngine(QColor color, int side)
        : ZorvDrawnIconEngine(QSize(side, side),
                              QStringLiteral("zorv-chip/%1").arg(color.rgba(), 8, 16, QLatin1Char('0'))),
          m_color(color)
    {
    }

    QIconEngine* clone() const override { return new ColorChipIconEngine(m_color, largest().width()); }
    QString key() const override { return QStringLiteral("ZorvColorChip"); }

protected:
    void draw(QPainter& painter, const QRectF& box) const override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(m_color);
        painter.setPen(QPen(ZorvGlassTokens::borderStrong(), 1.0));
        const qreal radius = box.width() * 0.25;
        // A 1-wide pen straddles its path, so the half-unit inset keeps the whole border inside
        // the box.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    QColor m_color;
};

} // namespace

QWidget* zorvDivider(QWidget* parent, Qt::Orientation orientation)
{
    auto* divider = new QFrame(parent);
    if (orientation == Qt::Horizontal) {
        divider->setFixedHeight(1);
    } else {
        divider->setFixedWidth(1);
    }
    // The frame has no shape of its own; the line is simply the background filled with the Window
    // colour.
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, ZorvGlassTokens::borderSubtle());
    divider->setPalette(line);
    return divider;
}

void zorvSetTextColor(QWidget* widget, const QColor& color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

QLabel* zorvLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    zorvSetTextColor(label, color);
    return label;
}

QLabel* zorvKeyCap(const QString& keys, const QColor& color, QWidget* parent)
{
    QLabel* cap = zorvLabel(keys, zorvMonoFont(11, QFont::Bold), color, parent);
    cap->setContentsMargins(7, 2, 7, 2);
    cap->setAutoFillBackground(true);
    // Start from the label's own palette: a fresh one would lose the text colour zorvLabel has
    // just set.
    QPalette p = cap->palette();
    p.setColor(QPalette::Window, ZorvGlassTokens::surface3());
    cap->setPalette(p);
    return cap;
}

QIcon zorvColorChipIcon(const QColor& color, int side)
{
    return QIcon(new ColorChipIconEngine(color, side));
}

void zorvMakeClearScrollArea(QScrollArea* area)
{
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Not a Tab stop of its own: the controls inside take the focus, and the area scrolls to them.
    area->setFocusPolicy(Qt::NoFocus);
    // Content narrower than it can be (a large text scale on a small screen) scrolls, not clips.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // QScrollArea turns on background filling for the widget it is given, so the content must
    // inherit a transparent Window colour as well.
    QPalette clear = area->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    area->setPalette(clear);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
}

void zorvReserveWidestLabel(QAbstractButton* button, const QStringList& labels)
{
    // Measures by really setting each label, so font, icon and padding count; set those first. The
    // shown text is then restored.
    const QString shown = button->text();
    int widest = 0;
    for (const QString& label : labels) {
        button->setText(label);
        widest = std::max(widest, button->sizeHint().width());
    }
    button->setText(shown);
    button->setMinimumWidth(widest);
}
