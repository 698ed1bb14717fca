#include "ZorvLayoutDirection.h"

#include <QGuiApplication>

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
        if (widget) {
            widget->setLayoutDirection(Qt::LeftToRight);
        }
    }
}
