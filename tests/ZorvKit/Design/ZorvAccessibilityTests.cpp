// What the kit's widgets tell assistive technology, and the keys every button answers.

#include "ZorvKit/Design/ZorvAccessibility.h"
#include "ZorvKit/Design/ZorvButtonKeys.h"
#include "ZorvKit/Design/ZorvFormControls.h"
#include "ZorvKit/Design/ZorvGlassStyle.h"
#include "ZorvKit/Design/ZorvToastBanner.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

namespace {

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

// A button is named by its text, else its accessible name, else its tooltip; its kind decides its
// role, and a toggle, choice or tab reports whether it is on.
TEST(ZorvAccessibleButton, NamesRolesAndStates)
{
    QWidget host;
    const struct
    {
        const char* text;
        const char* toolTip;
        std::optional<ZorvButtonKind> kind;
        bool on;
        const char* name;
        QAccessible::Role role;
    } cases[] = {
        {"&Save", "", std::nullopt, false, "Save", QAccessible::Button},
        {"", "Pick Screen Color", std::nullopt, false, "Pick Screen Color", QAccessible::Button},
        {"", "Show Grid", ZorvButtonKind::toggle, true, "Show Grid", QAccessible::Button},
        {"Serif", "", ZorvButtonKind::choice, true, "Serif", QAccessible::RadioButton},
        {"Mono", "", ZorvButtonKind::choice, false, "Mono", QAccessible::RadioButton},
        {"Fonts", "", ZorvButtonKind::tab, true, "Fonts", QAccessible::PageTab},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto* button = new QPushButton(QString::fromUtf8(row.text), &host);
        button->setToolTip(QString::fromUtf8(row.toolTip));
        zorvSetButtonLook(button, ZorvButtonLook::glass);
        if (row.kind) {
            ZorvAccessibility::setButtonKind(button, *row.kind);
        }
        zorvSetGlassButtonActive(button, row.on);
        QAccessibleInterface* node = accessible(button);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(QAccessible::Name), QString::fromUtf8(row.name));
        EXPECT_EQ(node->role(), row.role);
        EXPECT_EQ(node->state().checkable, row.kind.has_value());
        EXPECT_EQ(node->state().checked, row.kind.has_value() && row.on);
        ASSERT_NE(node->actionInterface(), nullptr);
        EXPECT_TRUE(node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
}

// A value slider is named by its label and speaks in its label's units; one arrow is one unit.
TEST(ZorvAccessibleValueSlider, SpeaksInTheLabelsUnits)
{
    QWidget host;
    auto* label = new QLabel(QStringLiteral("Opacity: 24%"), &host);
    auto* slider = new ZorvValueSlider(0.08, 0.75, 0, &host);
    slider->setLabel(label);
    slider->setSpokenUnits(100, 0.01);
    slider->setDisplayedValue(0.24);
    QAccessibleInterface* node = accessible(slider->slider());
    ASSERT_NE(node->valueInterface(), nullptr);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Opacity: 24%"));
    EXPECT_NEAR(node->valueInterface()->currentValue().toDouble(), 24, 0.1);
    EXPECT_NEAR(node->valueInterface()->minimumValue().toDouble(), 8, 1e-9);
    EXPECT_NEAR(node->valueInterface()->maximumValue().toDouble(), 75, 1e-9);
    EXPECT_NEAR(node->valueInterface()->minimumStepSize().toDouble(), 1, 1e-9);
    EXPECT_EQ(label->buddy(), slider->slider());
    const auto related = node->relations(QAccessible::Label);
    ASSERT_EQ(related.size(), 1);
    EXPECT_EQ(related.front().first->object(), label);
    node->valueInterface()->setCurrentValue(50);
    EXPECT_NEAR(slider->value(), 0.50, 0.002);
    // One arrow press moves about one percent, never a tenth of one.
    const double before = slider->value();
    slider->slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_NEAR(slider->value() - before, 0.01, 0.001);
}

// The toast is an alert, named by what it says, hidden while it says nothing.
TEST(ZorvAccessibleAlert, TheToastIsAnAlert)
{
    QWidget host;
    host.resize(400, 300);
    auto* toast = new ZorvToastBanner(&host);
    toast->setAnimated(false);
    host.show();
    QAccessibleInterface* node = accessible(toast);
    EXPECT_EQ(node->role(), QAccessible::AlertMessage);
    EXPECT_TRUE(node->state().invisible);
    toast->setSpokenMessage(QStringLiteral("Copied to clipboard: #FF6B9D"));
    toast->present(QStringLiteral("Copied to clipboard"), false);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Copied to clipboard: #FF6B9D"));
    EXPECT_FALSE(node->state().invisible);
    toast->setSpokenMessage({});
    toast->present(QStringLiteral("Imported 2 assets"), false);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Imported 2 assets"));
}

// Return and Enter press the focused button, as Space does; other keys, other modifiers, a
// button without the focus and a disabled one are left alone.
TEST(ZorvButtonKeys, ReturnPressesTheFocusedButton)
{
    QWidget host;
    auto* button = new QPushButton(QStringLiteral("Apply"), &host);
    auto* other = new QPushButton(QStringLiteral("Other"), &host);
    auto* field = new QLineEdit(&host);
    host.show();
    QApplication::setActiveWindow(&host);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    const struct
    {
        QWidget* receiver;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool enabled;
        bool taken;
    } cases[] = {
        {button, Qt::Key_Return, Qt::NoModifier, true, true},
        {button, Qt::Key_Enter, Qt::KeypadModifier, true, true},
        {button, Qt::Key_Return, Qt::ShiftModifier, true, false},
        {button, Qt::Key_A, Qt::NoModifier, true, false},
        {button, Qt::Key_Return, Qt::NoModifier, false, false},
        {other, Qt::Key_Return, Qt::NoModifier, true, false}, // not the focused one
        {field, Qt::Key_Return, Qt::NoModifier, true, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.key);
        button->setEnabled(row.enabled);
        (row.receiver == field ? field : static_cast<QWidget*>(button))->setFocus();
        const int before = clicks;
        EXPECT_EQ(ZorvButtonKeys::handleKeyPress(row.receiver, row.key, int(row.modifiers)), row.taken);
        // The press is animated: the click comes a moment later.
        QTest::qWait(200);
        EXPECT_EQ(clicks, before + (row.taken ? 1 : 0));
    }
}
