/*
 * Adds flagged popups to the end of Qt's own list of the application's accessible children.
 * listAmongTopLevels puts a property on the popup, and the three overrides look for that property
 * afresh on each call, so no list is kept and a hidden popup drops out by itself. An index
 * therefore holds only until a window or popup comes or goes.
 */
#include "ZorvAccessibleApplication.h"

#include "ZorvAccessibility.h"

#include <QApplication>
#include <QList>
#include <QWidget>

namespace {

const char* const kListedProperty = "zorvListedAmongTopLevels";

QList<QWidget*> listedPopups()
{
    QList<QWidget*> popups;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Qt lists every other kind of window itself.
        if (widget->windowType() == Qt::Popup && widget->isVisible() && widget->property(kListedProperty).toBool()) {
            popups.append(widget);
        }
    }
    return popups;
}

} // namespace

void ZorvAccessibleApplication::listAmongTopLevels(QWidget* popup)
{
    ZorvAccessibility::install(); // the application's root is then this one
    popup->setProperty(kListedProperty, true);
}

int ZorvAccessibleApplication::childCount() const
{
    return QAccessibleApplication::childCount() + int(listedPopups().size());
}

// Qt's children come first, then the popups: with 2 of Qt's and one popup, index 2 gives the popup
// and 3 gives null. indexOfChild must keep the same order.
QAccessibleInterface* ZorvAccessibleApplication::child(int index) const
{
    const int own = QAccessibleApplication::childCount();
    if (index < own) {
        return QAccessibleApplication::child(index);
    }
    const QList<QWidget*> popups = listedPopups();
    return index - own < popups.size() ? QAccessible::queryAccessibleInterface(popups.at(index - own)) : nullptr;
}

int ZorvAccessibleApplication::indexOfChild(const QAccessibleInterface* child) const
{
    if (const int index = QAccessibleApplication::indexOfChild(child); index >= 0) {
        return index;
    }
    if (!child) {
        return -1;
    }
    const int at = int(listedPopups().indexOf(qobject_cast<QWidget*>(child->object())));
    return at < 0 ? -1 : QAccessibleApplication::childCount() + at;
}
