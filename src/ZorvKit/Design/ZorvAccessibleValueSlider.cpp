/*
 * Presents a slider through its owning ZorvValueSlider, so that name, value, range and step come
 * from the owner and not from the QSlider. Numbers going out are multiplied by the owner's
 * spokenScale and a number coming in is divided by it, so these methods must change together.
 */
#include "ZorvAccessibleValueSlider.h"

#include "ZorvFormControls.h"

#include <QLabel>
#include <QSlider>

ZorvAccessibleValueSlider::ZorvAccessibleValueSlider(QSlider* slider, ZorvValueSlider* owner)
    : QAccessibleWidget(slider, QAccessible::Slider), m_owner(owner)
{
}

// QAccessibleWidget knows nothing of the value interface added here; without this answer Qt would
// not find it.
void* ZorvAccessibleValueSlider::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString ZorvAccessibleValueSlider::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        if (!m_owner->accessibleName().isEmpty()) {
            return m_owner->accessibleName();
        }
        if (QLabel* label = m_owner->label()) {
            return label->text();
        }
    }
    if (t == QAccessible::Value) {
        // The visible label's text wins, so speech matches the screen; the bare scaled number is
        // for a slider without one.
        return m_owner->valueLabel() ? m_owner->valueLabel()->text() : QString::number(currentValue().toDouble());
    }
    return QAccessibleWidget::text(t);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
ZorvAccessibleValueSlider::relations(QAccessible::Relation match) const
{
    auto related = QAccessibleWidget::relations(match);
    if (QLabel* label = m_owner->label(); label && match.testFlag(QAccessible::Label)) {
        if (QAccessibleInterface* labelInterface = QAccessible::queryAccessibleInterface(label)) {
            related.append({labelInterface, QAccessible::Label});
        }
    }
    return related;
}

QVariant ZorvAccessibleValueSlider::currentValue() const
{
    return m_owner->value() * m_owner->spokenScale();
}

void ZorvAccessibleValueSlider::setCurrentValue(const QVariant& value)
{
    // With a scale of 100, a value of 0.24 is read as 24, and setting 24 stores 0.24 again.
    m_owner->setValue(value.toDouble() / m_owner->spokenScale());
}

QVariant ZorvAccessibleValueSlider::maximumValue() const
{
    return m_owner->maximum() * m_owner->spokenScale();
}

QVariant ZorvAccessibleValueSlider::minimumValue() const
{
    return m_owner->minimum() * m_owner->spokenScale();
}

QVariant ZorvAccessibleValueSlider::minimumStepSize() const
{
    return m_owner->keyStep() * m_owner->spokenScale();
}
