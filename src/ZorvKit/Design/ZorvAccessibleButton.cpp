/*
 * Translates a button's kind, menu, check state and texts into what a screen reader asks for. The
 * kind from ZorvAccessibility decides first; the Qt properties fill in for a plain action button.
 * hasMenu feeds role, state and the action list alike, so the three agree, and doAction accepts
 * the names that actionNames offers.
 */
#include "ZorvAccessibleButton.h"

#include "ZorvAccessibility.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// "&Save" reads "Save"; "&&" is one ampersand.
QString withoutMnemonic(QString text)
{
    // After a removal the next character moves into place i and the loop steps past it. "A&&B"
    // loses its first ampersand at 1, goes on at 2 and ends as "A&B".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            text.remove(i, 1);
        }
    }
    return text;
}

} // namespace

ZorvAccessibleButton::ZorvAccessibleButton(QAbstractButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

QAbstractButton* ZorvAccessibleButton::button() const
{
    // The cast holds because the constructor takes nothing but a QAbstractButton.
    return static_cast<QAbstractButton*>(widget());
}

// A tool button can get its menu from its default action as well as from its own setting, so both
// are asked.
bool ZorvAccessibleButton::hasMenu() const
{
    if (auto* tool = qobject_cast<QToolButton*>(widget())) {
        return tool->menu() != nullptr || (tool->defaultAction() && tool->defaultAction()->menu());
    }
    if (auto* push = qobject_cast<QPushButton*>(widget())) {
        return push->menu() != nullptr;
    }
    return false;
}

// A toggle reads as a plain button here; its on or off comes from state(). The menu is tested
// before checkability, so a checkable button with a menu is a menu button.
QAccessible::Role ZorvAccessibleButton::role() const
{
    switch (ZorvAccessibility::buttonKind(button())) {
    case ZorvButtonKind::choice:
        return QAccessible::RadioButton;
    case ZorvButtonKind::tab:
        return QAccessible::PageTab;
    case ZorvButtonKind::toggle:
        return QAccessible::Button;
    case ZorvButtonKind::action:
        break;
    }
    if (hasMenu()) {
        return QAccessible::ButtonMenu;
    }
    return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QAccessible::State ZorvAccessibleButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    QAbstractButton* b = button();
    state.pressed = b->isDown();
    const ZorvButtonKind kind = ZorvAccessibility::buttonKind(b);
    // A toggle, choice or tab reports a check state even when the Qt button itself is not
    // checkable.
    if (kind != ZorvButtonKind::action || b->isCheckable()) {
        state.checkable = true;
        state.checked = ZorvAccessibility::isButtonOn(b);
    }
    if (kind == ZorvButtonKind::tab || kind == ZorvButtonKind::choice) {
        state.selectable = true;
        state.selected = state.checked;
    }
    if (auto* push = qobject_cast<QPushButton*>(b); push && push->isDefault()) {
        state.defaultButton = true;
    }
    state.hasPopup = hasMenu();
    return state;
}

QString ZorvAccessibleButton::text(QAccessible::Text t) const
{
    QAbstractButton* b = button();
    switch (t) {
    case QAccessible::Name: {
        if (!b->accessibleName().isEmpty()) {
            return b->accessibleName();
        }
        // An icon-only button has no text left here, so its tooltip becomes the name. Description
        // then returns nothing for that tooltip, or it would be read twice.
        const QString label = withoutMnemonic(b->text()).trimmed();
        return label.isEmpty() ? b->toolTip() : label;
    }
    case QAccessible::Description:
        if (!b->accessibleDescription().isEmpty()) {
            return b->accessibleDescription();
        }
        // The tooltip adds to a label that says less (a compact tab, a chip).
        return b->toolTip() != text(QAccessible::Name) ? b->toolTip() : QString();
    case QAccessible::Accelerator:
#if QT_CONFIG(shortcut)
        return b->shortcut().toString(QKeySequence::NativeText);
#else
        return {};
#endif
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList ZorvAccessibleButton::actionNames() const
{
    if (!widget()->isEnabled()) {
        return {};
    }
    // The first name is the main action. A tool button with an instant popup gets no separate
    // press, since pressing it just opens the menu.
    QStringList names{hasMenu() ? showMenuAction() : pressAction()};
    if (hasMenu() && !(qobject_cast<QToolButton*>(widget()) &&
                       static_cast<QToolButton*>(widget())->popupMode() == QToolButton::InstantPopup)) {
        names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
}

void ZorvAccessibleButton::doAction(const QString& actionName)
{
    QAbstractButton* b = button();
    if (!b->isEnabled()) {
        return;
    }
    if (actionName == showMenuAction() && hasMenu()) {
        if (auto* tool = qobject_cast<QToolButton*>(b)) {
            tool->showMenu();
        } else if (auto* push = qobject_cast<QPushButton*>(b)) {
            push->showMenu();
        }
    } else if (actionName == pressAction()) {
        // animateClick returns before the click is delivered, so a dialog opened by the click does
        // not hold up the caller.
        b->animateClick();
    } else {
        QAccessibleWidget::doAction(actionName);
    }
}

QStringList ZorvAccessibleButton::keyBindingsForAction(const QString& actionName) const
{
    if (actionName == pressAction()) {
        return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText),
                QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText)};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
