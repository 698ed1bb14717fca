/*
 * Holds the axis values and features chosen for one face, storing only what differs from the
 * face's starting point, so empty settings mean an untouched face. A new face key drops the old
 * design space and settings; the new space is expected afterwards through setDesignSpace, which
 * leaves the settings alone. Edits do nothing until then, and they all end in setSettings, which
 * signals only real changes.
 */
#include "FontVariationState.h"

#include <algorithm>
#include <cmath>

namespace {

bool sameValue(double a, double b)
{
    // The tolerance is half of 0.01, so values one hundredth apart still count as different while
    // rounding noise does not.
    return std::abs(a - b) < 0.005;
}

} // namespace

void FontVariationState::setFaceKey(const QString& key)
{
    if (key == m_faceKey) {
        return;
    }
    m_faceKey = key;
    const bool hadSpace = m_designSpace.has_value();
    m_designSpace.reset();
    // The space is cleared first, so listeners to settingsChanged never see the old face's axes
    // with emptied settings.
    setSettings({});
    if (hadSpace) {
        Q_EMIT designSpaceChanged();
    }
}

void FontVariationState::setDesignSpace(const FontDesignSpace& space)
{
    if (m_designSpace == space) {
        return;
    }
    m_designSpace = space;
    Q_EMIT designSpaceChanged();
}

double FontVariationState::axisValue(const FontVariationAxis& axis) const
{
    if (const auto set = m_settings.axisValues.find(axis.tag); set != m_settings.axisValues.end()) {
        return set->second;
    }
    return m_designSpace ? m_designSpace->startValue(axis.tag).value_or(axis.defaultValue) : axis.defaultValue;
}

FontVariationSettings FontVariationState::withAxis(FontVariationSettings settings, const QString& tag,
                                                   double value) const
{
    // A non-null axis also proves that the design space exists, which the dereference below relies
    // on.
    const FontVariationAxis* axis = m_designSpace ? m_designSpace->axis(tag) : nullptr;
    if (axis == nullptr) {
        return settings;
    }
    // With a range of 100 to 900 and a start of 400, 1000 is stored as 900, while 400.001 removes
    // the entry.
    value = std::clamp(value, axis->minimum, axis->maximum);
    if (sameValue(value, m_designSpace->startValue(tag).value_or(axis->defaultValue))) {
        settings.axisValues.erase(tag);
    } else {
        settings.axisValues[tag] = value;
    }
    return settings;
}

void FontVariationState::setAxisValue(const QString& tag, double value)
{
    setSettings(withAxis(m_settings, tag, value));
}

bool FontVariationState::isFeatureOn(const OpenTypeFeature& feature) const
{
    const auto set = m_settings.features.find(feature.tag);
    return set != m_settings.features.end() ? set->second : feature.isOnByDefault;
}

void FontVariationState::setFeature(const QString& tag, bool on)
{
    if (!m_designSpace) {
        return;
    }
    for (const OpenTypeFeature& feature : m_designSpace->features) {
        if (feature.tag == tag) {
            FontVariationSettings settings = m_settings;
            // Turning off a feature that is on by default stores false; turning it on again erases
            // the entry.
            if (on == feature.isOnByDefault) {
                settings.features.erase(tag);
            } else {
                settings.features[tag] = on;
            }
            setSettings(settings);
            return;
        }
    }
}

void FontVariationState::applyInstance(const FontNamedInstance& instance)
{
    if (!m_designSpace) {
        return;
    }
    FontVariationSettings settings = m_settings;
    const std::vector<FontVariationAxis>& axes = m_designSpace->axes;
    // Coordinates follow the axis order. Axes beyond a short list keep their values, as do
    // features, and one setSettings call gives one signal for the whole preset.
    for (std::size_t i = 0; i < axes.size() && i < instance.coordinates.size(); ++i) {
        settings = withAxis(settings, axes[i].tag, instance.coordinates[i]);
    }
    setSettings(settings);
}

std::optional<QString> FontVariationState::currentInstanceName() const
{
    if (!m_designSpace) {
        return std::nullopt;
    }
    const std::vector<FontVariationAxis>& axes = m_designSpace->axes;
    for (const FontNamedInstance& instance : m_designSpace->namedInstances) {
        // Effective values are compared, so an untouched face can match an instance at its start
        // values. A coordinate count that differs never matches.
        bool matches = instance.coordinates.size() == axes.size();
        for (std::size_t i = 0; matches && i < axes.size(); ++i) {
            matches = sameValue(axisValue(axes[i]), instance.coordinates[i]);
        }
        if (matches) {
            return instance.name;
        }
    }
    return std::nullopt;
}

void FontVariationState::reset()
{
    setSettings({});
}

void FontVariationState::setSettings(const FontVariationSettings& settings)
{
    if (settings == m_settings) {
        return;
    }
    m_settings = settings;
    Q_EMIT settingsChanged();
}
