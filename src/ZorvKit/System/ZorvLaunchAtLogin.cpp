/*
 * Manages the autostart entry that launches the application at login. The file itself is the only
 * state: enabling writes it, disabling deletes it, and the query reads it afresh, so changes made
 * by other programs are noticed.
 */
#include "ZorvLaunchAtLogin.h"

#include "ZorvKit/Utilities/ZorvPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ZorvLaunchAtLogin {
namespace {

// Desktop-entry Exec values quote arguments with double quotes and escape \ " ` $ inside them.
QString quotedExec(const QString& program)
{
    QString escaped = program;
    // The backslash has to come first; otherwise the backslashes added for the other characters
    // would be doubled. A quote becomes \" and not \\".
    for (const char* special : {"\\", "\"", "`", "$"}) {
        escaped.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QString entryPath()
{
    return QDir(ZorvPaths::configHome()).filePath(QStringLiteral("autostart/com.corvane.zorvdesign.desktop"));
}

bool isEnabled()
{
    QFile file(entryPath());
    // A missing entry and one that cannot be read both count as disabled.
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Spaces around the key and value are ignored and the value's case does not matter, so
        // "Hidden = TRUE" disables the entry; the key must match exactly.
        if (equals > 0 && line.left(equals).trimmed() == "Hidden" &&
            line.mid(equals + 1).trimmed().toLower() == "true") {
            return false;
        }
    }
    return true;
}

bool setEnabled(bool enabled, const QString& executable)
{
    const QString path = entryPath();
    if (!enabled) {
        // Disabling what is already absent succeeds.
        return !QFile::exists(path) || QFile::remove(path);
    }
    // The program's own path can be asked for only while an application object exists; without one
    // the path stays empty and the call fails below.
    const QString program = executable.isEmpty() && QCoreApplication::instance() != nullptr
                                ? QCoreApplication::applicationFilePath()
                                : executable;
    if (program.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    // Written to a temporary file and moved into place by commit(), so a failure leaves an earlier
    // entry intact. An existing hidden entry is replaced whole, which enables it again.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=ZorvDesign\n"
                                         "Comment=Design toolkit in the system tray\nExec=%1\nIcon=zorvdesign\n"
                                         "Terminal=false\nX-GNOME-Autostart-enabled=true\n")
                              .arg(quotedExec(program));
    // The result needs no check here, because commit() fails after a write error.
    file.write(entry.toUtf8());
    return file.commit();
}

} // namespace ZorvLaunchAtLogin
