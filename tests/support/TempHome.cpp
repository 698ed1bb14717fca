/*
 * The constructor records each listed variable before it overwrites any, and the destructor puts
 * the records back. A name added to the list also needs its own qputenv, or it keeps the caller's
 * value.
 */
#include "TempHome.h"

#include <QDir>

#include <optional>

namespace {

const char* const variables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};

} // namespace

TempHome::TempHome()
{
    for (const char* name : variables) {
        // nullopt marks a variable that was not set, so the destructor removes it again instead of
        // leaving it set but empty.
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    }
    const QDir root(m_dir.path());
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral(".local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_CACHE_HOME", root.filePath(QStringLiteral(".cache")).toUtf8());
    // The temporary directory is private (0700), as a runtime directory must be.
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : m_saved) {
        if (value) {
            qputenv(name.constData(), *value);
        } else {
            qunsetenv(name.constData());
        }
    }
}

QString TempHome::dataHome() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral(".local/share"));
}
