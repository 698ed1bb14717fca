#pragma once

// Hands a background result to the main thread, where it is applied only while the view model
// still exists.

#include "DesignStudioViewModel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

template <typename Apply>
void applyOnMainThread(const QPointer<DesignStudioViewModel>& guard, Apply apply)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, apply = std::move(apply)]() mutable {
        if (guard) {
            apply(*guard);
        }
    });
}
