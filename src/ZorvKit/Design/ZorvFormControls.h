#pragma once

// Form controls of the glass views: a card title row, a segmented picker, and a slider over a
// floating-point range with an optional step.

#include <QSlider>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;

// Symbol, title and an optional key badge ("Ctrl+Alt+R") at the trailing end.
class ZorvCardHeader : public QWidget
{
    Q_OBJECT
public:
    ZorvCardHeader(const QString& symbol, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setKeyBadge(const QString& keys);
    QHBoxLayout* trailingLayout() const { return m_trailing; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_badge = nullptr;
    QHBoxLayout* m_trailing = nullptr;
};

// Exclusive choice among a few labelled segments; none may be selected.
class ZorvSegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit ZorvSegmentedControl(QWidget* parent = nullptr);
    void setSegments(const QStringList& labels);
    // -1: none.
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    QAbstractButton* segment(int index) const;

Q_SIGNALS:
    // Only for choices the user makes.
    void activated(int index);

private:
    QButtonGroup* m_group = nullptr;
    QHBoxLayout* m_row = nullptr;
    int m_selected = -1;
};

// A horizontal slider over [minimum, maximum]; with a step the user's positions snap to it.
class ZorvValueSlider : public QWidget
{
    Q_OBJECT
public:
    ZorvValueSlider(double minimum, double maximum, double step = 0, QWidget* parent = nullptr);
    double value() const { return m_value; }
    // Shows a value (clamped to the track); emits nothing.
    void setDisplayedValue(double value);
    // As a user would: moves the thumb and reports the value as given.
    void setValue(double value);
    QSlider* slider() const { return m_slider; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    // The label that names the slider (its buddy, for assistive technology), and the one that
    // shows its value when that is another.
    void setLabel(QLabel* label, QLabel* valueLabel = nullptr);
    QLabel* label() const { return m_label; }
    QLabel* valueLabel() const { return m_valueLabel ? m_valueLabel : m_label; }
    // Assistive technology hears value × scale, in the label's units (100 for a percentage), and
    // one arrow key moves the value by keyStep (by default the step, or a hundredth of the range).
    void setSpokenUnits(double scale, double keyStep);
    double spokenScale() const { return m_spokenScale; }
    double keyStep() const { return m_keyStep; }

Q_SIGNALS:
    void valueChanged(double value);
    // The drag is over.
    void released();

private:
    int toPosition(double value) const;
    double fromPosition(int position) const;

    double m_minimum;
    double m_maximum;
    double m_step;
    double m_value;
    double m_spokenScale = 1;
    double m_keyStep = 0;
    QSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_valueLabel = nullptr;
};
