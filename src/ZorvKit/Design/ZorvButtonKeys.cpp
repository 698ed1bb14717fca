/*
 * Handles Return, Enter and Alt+Down for buttons through one event filter on the application
 * object. The filter sees key presses before their receivers do and passes them to handleKeyPress,
 * which either acts and consumes the key or lets it travel on. The decision needs no state, so
 * handleKeyPress can also be called without the filter.
 */
#include "ZorvButtonKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

bool hasMenu(const QAbstractButton* button)
{
    // QAbstractButton has no menu of its own; the two subclasses each declare one, hence the
    // separate casts.
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        return tool->menu() != nullptr;
    }
    const auto* push = qobject_cast<const QPushButton*>(button);
    return push && push->menu() != nullptr;
}

void openMenu(QAbstractButton* button)
{
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        tool->showMenu();
    } else if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->showMenu();
    }
}

class ButtonKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        return ZorvButtonKeys::handleKeyPress(watched, key->key(), int(key->modifiers()));
    }
};

} // namespace

namespace ZorvButtonKeys {

void install()
{
    static ButtonKeyFilter* filter = nullptr;
    // Without an application object nothing is stored, so a later call can still install the
    // filter.
    if (!filter && qApp) {
        filter = new ButtonKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

bool handleKeyPress(QObject* receiver, int key, int modifiers)
{
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    // Only the focused button: a key a parent sees again on its way up is not pressed twice.
    if (!button || !button->isEnabled() || !button->isVisible() || !button->hasFocus()) {
        return false;
    }
    // The numeric pad's Enter arrives with the keypad modifier, which must not count as a held
    // key.
    const auto held = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && held == Qt::NoModifier;
    const bool altDown = key == Qt::Key_Down && held == Qt::AltModifier;
    // Tested before the plain press, so Return on a menu button opens the menu instead of
    // clicking.
    if (hasMenu(button) && (enter || altDown)) {
        openMenu(button);
        return true;
    }
    if (enter) {
        button->animateClick();
        return true;
    }
    return false;
}

} // namespace ZorvButtonKeys
