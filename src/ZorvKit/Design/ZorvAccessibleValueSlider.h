#pragma once

// A value slider as assistive technology reads it: named by its label, with the value, range and
// step in the units the label shows (a 0.24 opacity reads 24 of 8 to 75), not the track's positions.

#include <QAccessibleWidget>

class QSlider;
class ZorvValueSlider;

class ZorvAccessibleValueSlider : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    ZorvAccessibleValueSlider(QSlider* slider, ZorvValueSlider* owner);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    ZorvValueSlider* m_owner;
};
