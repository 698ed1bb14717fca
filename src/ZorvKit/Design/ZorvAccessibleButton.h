#pragma once

// How a push or tool button reads to assistive technology: named by its text, else its
// accessible name, else its tooltip (icon-only buttons); a toggle, choice or tab reports whether
// it is on; Return and the "press" action do what a click does, and a menu button opens its menu.

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

class QAbstractButton;

class ZorvAccessibleButton : public QAccessibleWidget
{
public:
    explicit ZorvAccessibleButton(QAbstractButton* button);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* button() const;
    bool hasMenu() const;
};
