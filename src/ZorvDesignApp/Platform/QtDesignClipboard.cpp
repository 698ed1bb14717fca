/*
 * Replaces the clipboard's content with text or with PNG bytes, passed on as they are.
 */
#include "QtDesignClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void QtDesignClipboard::setText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void QtDesignClipboard::setPNG(const QByteArray& png)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership in setMimeData, so this is not deleted here.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    clipboard->setMimeData(data);
}
