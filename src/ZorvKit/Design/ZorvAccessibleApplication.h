#pragma once

// The application's accessible root: Qt's, with the popups that ask for it (the tray's popover)
// among its children while they show. Qt leaves every popup out of the application's children,
// so assistive technology walking down from the application never finds the popover.

#include <QAccessibleObject>

class QWidget;

class ZorvAccessibleApplication : public QAccessibleApplication
{
public:
    // Lists `popup` among the application's children whenever it is visible.
    static void listAmongTopLevels(QWidget* popup);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
};
