// Showing the log in the file manager, apart so that writing and reading the log does not load
// D-Bus and Qt Gui.

#include "ZorvAppLogger.h"

#include "ZorvKit/System/ZorvFileReveal.h"
#include "ZorvKit/Utilities/ZorvPaths.h"

#include <QDir>
#include <QFileInfo>

bool ZorvAppLogger::revealInFinder() const
{
    ZorvPaths::makePrivatePath(m_logDirectory);
    return ZorvFileReveal::reveal(QFileInfo::exists(m_currentLogFile) ? m_currentLogFile : m_logDirectory);
}
