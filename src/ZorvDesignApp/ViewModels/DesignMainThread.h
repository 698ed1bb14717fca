#pragma once

// Hands a background result to the main thread, where it is applied only while the view model
// that asked for it still exists.

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

template <typename Model, typename Apply> void applyOnMainThread(const QPointer<Model>& guard, Apply apply)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, apply = std::move(apply)]() mutable {
        if (guard) {
            apply(*guard);
        }
    });
}
