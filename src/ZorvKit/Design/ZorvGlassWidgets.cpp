#include "ZorvGlassWidgets.h"

#include "ZorvGlassTokens.h"

#include <QFrame>
#include <QLabel>

QWidget* zorvDivider(QWidget* parent)
{
    auto* divider = new QFrame(parent);
    divider->setFixedHeight(1);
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
