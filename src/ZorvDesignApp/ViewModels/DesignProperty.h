#pragma once

// The view models' observable properties: a value is stored, and its observers told, only when it
// changes, so a view that refreshes on the signal never refreshes for nothing.

#include <QtGlobal>

template <typename Object, typename T>
void assignProperty(Object& object, T& member, const T& value, void (Object::*changed)())
{
    if (member == value) {
        return;
    }
    member = value;
    Q_EMIT(object.*changed)();
}
