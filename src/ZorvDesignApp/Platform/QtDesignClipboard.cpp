#include "QtDesignClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void QtDesignClipboard::setText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}
