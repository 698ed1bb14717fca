/*
 * Answers name and visibility queries from the banner's current message, leaving the rest to
 * QAccessibleWidget.
 */
#include "ZorvAccessibleAlert.h"

#include "ZorvToastBanner.h"

ZorvAccessibleAlert::ZorvAccessibleAlert(ZorvToastBanner* toast) : QAccessibleWidget(toast, QAccessible::AlertMessage)
{
}

QString ZorvAccessibleAlert::text(QAccessible::Text t) const
{
    // The cast holds because the constructor accepts only a ZorvToastBanner.
    const auto* toast = static_cast<const ZorvToastBanner*>(widget());
    if (t == QAccessible::Name) {
        return toast->spokenMessage();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State ZorvAccessibleAlert::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const auto* toast = static_cast<const ZorvToastBanner*>(widget());
    // A banner with no message counts as invisible even while its widget is shown.
    state.invisible = state.invisible || toast->message().isEmpty();
    return state;
}
