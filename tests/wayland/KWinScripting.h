#pragma once

// Asks the headless KWin (run-in-kwin.sh) about its windows with a KWin script: the script's
// print() lands in KWin's log, which run-in-kwin.sh names in ZORV_KWIN_LOG. For native
// Wayland windows, which xdotool cannot see.

#include "AppSessionHelpers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

// Runs `body`, a JavaScript function body that returns a value, and gives back that value as
// text; empty when KWin ran nothing within a few seconds.
inline QString kwinScript(const QString& body)
{
    static int count = 0;
    const QString marker = QStringLiteral("zorv-result-%1-%2:").arg(QCoreApplication::applicationPid()).arg(++count);
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("zorv-kwin-XXXXXX.js")));
    if (!file.open()) {
        return {};
    }
    file.write(QStringLiteral("print(\"%1\" + (function() { %2 })());\n").arg(marker, body).toUtf8());
    file.flush();
    const QString plugin = marker.chopped(1);
    QDBusMessage load =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                       QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("loadScript"));
    load << file.fileName() << plugin;
    if (QDBusConnection::sessionBus().call(load).type() != QDBusMessage::ReplyMessage) {
        return {};
    }
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                       QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("start")));
    QString result;
    waitFor(
        [&] {
            QFile log(qEnvironmentVariable("ZORV_KWIN_LOG"));
            if (!log.open(QIODevice::ReadOnly)) {
                return false;
            }
            const QString text = QString::fromUtf8(log.readAll());
            const qsizetype at = text.indexOf(marker);
            if (at < 0) {
                return false;
            }
            result = text.mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
            return true;
        },
        5000);
    QDBusMessage unload =
        QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                       QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"));
    unload << plugin;
    QDBusConnection::sessionBus().call(unload);
    return result;
}

// A body for kwinScript that runs `statement` on each window whose caption starts with `caption`
// (as `w`) and returns what the statements give, joined by commas.
inline QString kwinForWindows(const QString& caption, const QString& expression)
{
    return QStringLiteral("var out = []; var all = workspace.clientList();"
                          "for (var i = 0; i < all.length; ++i) { var w = all[i];"
                          " if (w.caption.indexOf(\"%1\") === 0) { out.push(%2); } }"
                          "return out.join(\",\");")
        .arg(caption, expression);
}
