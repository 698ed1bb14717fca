#include "ZorvAccessibility.h"

#include "ZorvAccessibleAlert.h"
#include "ZorvAccessibleApplication.h"
#include "ZorvAccessibleButton.h"
#include "ZorvAccessibleValueSlider.h"
#include "ZorvFormControls.h"
#include "ZorvGlassStyle.h"
#include "ZorvToastBanner.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

const char* const kKindProperty = "zorvButtonKind";
const char* const kRoleProperty = "zorvAccessibleRole";

QAccessibleInterface* zorvAccessibleFactory(const QString&, QObject* object)
{
    if (object != nullptr && object == qApp) {
        return new ZorvAccessibleApplication;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        return nullptr;
    }
    if (auto* toast = qobject_cast<ZorvToastBanner*>(widget)) {
        return new ZorvAccessibleAlert(toast);
    }
    if (auto* slider = qobject_cast<QSlider*>(widget)) {
        if (auto* owner = qobject_cast<ZorvValueSlider*>(slider->parentWidget())) {
            return new ZorvAccessibleValueSlider(slider, owner);
        }
        return nullptr;
    }
    // Push and tool buttons (not check boxes, radio buttons or switches, which Qt describes well).
    if (qobject_cast<QPushButton*>(widget) || qobject_cast<QToolButton*>(widget) ||
        widget->property(kKindProperty).isValid()) {
        return new ZorvAccessibleButton(static_cast<QAbstractButton*>(widget));
    }
    if (const QVariant role = widget->property(kRoleProperty); role.isValid()) {
        // A container that only needs a role of its own (the tab list).
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    }
    return nullptr;
}

} // namespace

namespace ZorvAccessibility {

void install()
{
    // After QApplication's own factory, so that this one is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(&zorvAccessibleFactory);
        // Qt's own root, made before this factory was there, is forgotten: the next question
        // about the application gets this kit's (assistive technology asks by path each time).
        if (qApp != nullptr) {
            QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
            if (root != nullptr && dynamic_cast<ZorvAccessibleApplication*>(root) == nullptr) {
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(root));
            }
        }
        return true;
    }();
    Q_UNUSED(installed);
}

void setButtonKind(QAbstractButton* button, ZorvButtonKind kind)
{
    install();
    button->setProperty(kKindProperty, int(kind));
}

ZorvButtonKind buttonKind(const QAbstractButton* button)
{
    const QVariant kind = button->property(kKindProperty);
    return kind.isValid() ? ZorvButtonKind(kind.toInt()) : ZorvButtonKind::action;
}

void setRole(QWidget* widget, QAccessible::Role role)
{
    install();
    widget->setProperty(kRoleProperty, int(role));
}

void nameByPlaceholder(QLineEdit* field)
{
    QString name = field->placeholderText().trimmed();
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QChar(0x2026))) {
        name.chop(1);
    }
    field->setAccessibleName(name);
}

bool isButtonOn(const QAbstractButton* button)
{
    return button->isChecked() || zorvIsGlassButtonActive(button);
}

void notifyCheckedChanged(QAbstractButton* button)
{
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessible::State changed;
    changed.checked = true;
    if (buttonKind(button) == ZorvButtonKind::tab) {
        changed.selected = true;
    }
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace ZorvAccessibility
