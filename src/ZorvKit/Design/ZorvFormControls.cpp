/*
 * Builds three form controls from plain Qt widgets: a card header, a row of choice buttons and a
 * slider over real numbers. The segmented control keeps the chosen index itself and only mirrors
 * it in the buttons' looks. The slider widget works in whole positions, which toPosition and
 * fromPosition translate to and from values. In both, user input updates the stored state before
 * the signal goes out, so listeners read the new state.
 */
#include "ZorvFormControls.h"

#include "ZorvAccessibility.h"
#include "ZorvGlassStyle.h"
#include "ZorvGlassTokens.h"
#include "ZorvGlassWidgets.h"
#include "ZorvProductPalette.h"
#include "ZorvSymbols.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

namespace {
// Positions of a continuous slider: fine enough for a percentage with one decimal.
constexpr int kContinuousResolution = 1000;
} // namespace

ZorvCardHeader::ZorvCardHeader(const QString& symbol, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new QLabel(this);
    // Drawn at twice the size so it stays sharp on HiDPI screens.
    icon->setPixmap(
        ZorvSymbols::pixmap(symbol, ZorvProductPalette(ZorvProductPalette::deepCrimson).accentColor(), 16, 2.0));
    row->addWidget(icon);
    m_title = zorvLabel(QString(), zorvUIFont(14, QFont::DemiBold), ZorvGlassTokens::textPrimary(), this);
    // The stretch gives the title all spare width and pushes the trailing row and the badge to the
    // right edge.
    row->addWidget(m_title, 1);
    m_trailing = new QHBoxLayout();
    m_trailing->setSpacing(6);
    row->addLayout(m_trailing);
    m_badge = zorvKeyCap(QString(), ZorvGlassTokens::textSecondary(), this);
    m_badge->setObjectName(QStringLiteral("keyBadge"));
    m_badge->setVisible(false);
    row->addWidget(m_badge);
}

void ZorvCardHeader::setTitle(const QString& title)
{
    m_title->setText(title);
}

void ZorvCardHeader::setKeyBadge(const QString& keys)
{
    m_badge->setText(keys);
    // An empty string hides the badge rather than leaving an empty key cap.
    m_badge->setVisible(!keys.isEmpty());
}

ZorvSegmentedControl::ZorvSegmentedControl(QWidget* parent) : QWidget(parent)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    m_group = new QButtonGroup(this);
    // The group only supplies ids and clicks; setSelectedIndex decides which segment looks active.
    m_group->setExclusive(false);
    // idClicked comes from clicks alone, so calling setSelectedIndex from code does not emit
    // activated.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        setSelectedIndex(id);
        Q_EMIT activated(id);
    });
}

void ZorvSegmentedControl::setSegments(const QStringList& labels)
{
    // buttons() returns a copy of the list, so removing from the group while looping over it is
    // fine.
    for (QAbstractButton* button : m_group->buttons()) {
        m_group->removeButton(button);
        delete button;
    }
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(zorvEscapeMnemonic(labels.at(i)), this);
        button->setObjectName(QStringLiteral("segment_%1").arg(i));
        zorvSetButtonLook(button, ZorvButtonLook::glass);
        ZorvAccessibility::setButtonKind(button, ZorvButtonKind::choice);
        // Never squeezed below its label and padding: a tight row scrolls or wraps, it does not
        // push the text against the edges.
        button->setMinimumWidth(button->sizeHint().width());
        // The id equals the label's position, which setSelectedIndex, segment and activated rely
        // on.
        m_group->addButton(button, i);
        m_row->addWidget(button);
    }
    // The selection survives new labels, for instance after a language change. An index with no
    // segment leaves none active.
    setSelectedIndex(m_selected);
}

void ZorvSegmentedControl::setSelectedIndex(int index)
{
    m_selected = index;
    for (QAbstractButton* button : m_group->buttons()) {
        zorvSetGlassButtonActive(button, m_group->id(button) == index);
    }
}

QAbstractButton* ZorvSegmentedControl::segment(int index) const
{
    return m_group->button(index);
}

ZorvValueSlider::ZorvValueSlider(double minimum, double maximum, double step, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_step(step), m_value(minimum)
{
    ZorvAccessibility::install();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_slider = new QSlider(Qt::Horizontal, this);
    // A range of 0 to 1 with step 0.05 gives 20 positions and a page step of 2. A step of 0 or
    // less means continuous.
    const int positions = step > 0 ? int(std::lround((maximum - minimum) / step)) : kContinuousResolution;
    m_slider->setRange(0, positions);
    m_slider->setPageStep(std::max(1, positions / 10));
    // Needs m_slider to exist already, as it sets the single step. A continuous slider moves a
    // hundredth of its range per key press, which is 10 positions.
    setSpokenUnits(1, step > 0 ? step : (maximum - minimum) / 100);
    row->addWidget(m_slider);
    // Connected after the range is set up, so construction emits nothing through it.
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        m_value = fromPosition(position);
        Q_EMIT valueChanged(m_value);
    });
    connect(m_slider, &QSlider::sliderReleased, this, &ZorvValueSlider::released);
}

void ZorvValueSlider::setLabel(QLabel* label, QLabel* valueLabel)
{
    m_label = label;
    m_valueLabel = valueLabel;
    label->setBuddy(m_slider);
}

void ZorvValueSlider::setSpokenUnits(double scale, double keyStep)
{
    m_spokenScale = scale;
    m_keyStep = keyStep;
    const double unit = m_step > 0 ? m_step : (m_maximum - m_minimum) / kContinuousResolution;
    // With a unit of 0.01 and a key step of 0.05 one key press moves 5 positions. The minimum of 1
    // keeps the keys working when the key step is finer than the unit.
    m_slider->setSingleStep(std::max(1, int(std::lround(keyStep / unit))));
}

int ZorvValueSlider::toPosition(double value) const
{
    // Values outside the range land on the nearest end.
    const double clamped = std::clamp(value, m_minimum, m_maximum);
    const double unit = m_step > 0 ? m_step : (m_maximum - m_minimum) / kContinuousResolution;
    // With minimum 0.5 and step 0.25, the value 1.3 gives 3.2 and so position 3, which
    // fromPosition turns back into 1.25.
    return int(std::lround((clamped - m_minimum) / unit));
}

double ZorvValueSlider::fromPosition(int position) const
{
    const double unit = m_step > 0 ? m_step : (m_maximum - m_minimum) / kContinuousResolution;
    return m_minimum + position * unit;
}

void ZorvValueSlider::setDisplayedValue(double value)
{
    // Without the blocker, moving the handle would run the valueChanged handler, replace m_value
    // with the rounded value and emit a signal. As it is, m_value keeps exactly what was passed.
    const QSignalBlocker blocker(m_slider);
    m_value = value;
    m_slider->setValue(toPosition(value));
}

void ZorvValueSlider::setValue(double value)
{
    setDisplayedValue(value);
    // Sent by hand because the slider was silent; it carries the value as passed, and goes out
    // even if nothing changed.
    Q_EMIT valueChanged(value);
}
