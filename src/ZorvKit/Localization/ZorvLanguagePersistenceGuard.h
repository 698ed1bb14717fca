#pragma once

// While raised, setting the current language does not store it.

#include <QMutex>

class ZorvLanguagePersistenceGuard
{
public:
    static ZorvLanguagePersistenceGuard& shared();

    void raise();
    // Never below zero.
    void lower();
    bool isSuppressed() const;
    int suppressDepth() const;

private:
    ZorvLanguagePersistenceGuard() = default;

    mutable QMutex m_lock;
    int m_suppressDepth = 0;
};
