/*
 * Counts raises under a mutex, so nested suppression lasts until the outermost lower.
 */
#include "ZorvLanguagePersistenceGuard.h"

ZorvLanguagePersistenceGuard& ZorvLanguagePersistenceGuard::shared()
{
    static ZorvLanguagePersistenceGuard guard;
    return guard;
}

void ZorvLanguagePersistenceGuard::raise()
{
    const QMutexLocker lock(&m_lock);
    ++m_suppressDepth;
}

void ZorvLanguagePersistenceGuard::lower()
{
    const QMutexLocker lock(&m_lock);
    if (m_suppressDepth > 0) {
        --m_suppressDepth;
    }
}

bool ZorvLanguagePersistenceGuard::isSuppressed() const
{
    // The depth getter locks; locking here as well would deadlock, as QMutex is not recursive.
    return suppressDepth() > 0;
}

int ZorvLanguagePersistenceGuard::suppressDepth() const
{
    const QMutexLocker lock(&m_lock);
    return m_suppressDepth;
}
