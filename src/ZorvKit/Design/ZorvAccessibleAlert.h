#pragma once

// The toast as assistive technology reads it: an alert whose name is its message, shown or not
// with the banner.

#include <QAccessibleWidget>

class ZorvToastBanner;

class ZorvAccessibleAlert : public QAccessibleWidget
{
public:
    explicit ZorvAccessibleAlert(ZorvToastBanner* toast);

    QAccessible::Role role() const override { return QAccessible::AlertMessage; }
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};
