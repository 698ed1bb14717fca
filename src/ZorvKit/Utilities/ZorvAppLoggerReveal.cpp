// Showing the log in the file manager, apart so that writing and reading the log does not load
// D-Bus and Qt Gui.

#include "ZorvAppLogger.h"
#include "ZorvKit/System/ZorvFileReveal.h"
#include "ZorvKit/Utilities/ZorvPaths.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

void ZorvAppLogger::revealInFinder(std::function<void()> failed) const
{
    ZorvPaths::makePrivatePath(m_logDirectory);
    ZorvFileReveal::revealAsync(QFileInfo::exists(m_currentLogFile) ? m_currentLogFile : m_logDirectory,
                                std::move(failed));
}
