#include "ZorvLayoutDirection.h"

#include <QGuiApplication>
#include <QLabel>

namespace {

// A value label sits at the leading edge of its cell, as its neighbours do: left, or right in a
// right-to-left language, though its own text runs left to right.
void alignToLeadingEdge(QLabel* label)
{
    Qt::Alignment alignment = label->alignment();
    if (alignment & (Qt::AlignHCenter | Qt::AlignJustify)) {
        return;
    }
    alignment &= ~Qt::AlignHorizontal_Mask;
    label->setAlignment(alignment | (QGuiApplication::isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
}

} // namespace

Qt::LayoutDirection zorvLayoutDirection(ZorvLanguage language)
{
    return language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight;
}

void zorvApplyLayoutDirection(ZorvLanguage language)
{
    QGuiApplication::setLayoutDirection(zorvLayoutDirection(language));
}

void zorvKeepLeftToRight(std::initializer_list<QWidget*> widgets)
{
    for (QWidget* widget : widgets) {
        if (!widget) {
            continue;
        }
        widget->setLayoutDirection(Qt::LeftToRight);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            alignToLeadingEdge(label);
            QObject::connect(qGuiApp, &QGuiApplication::layoutDirectionChanged, label,
                             [label] { alignToLeadingEdge(label); });
        }
    }
}
