#pragma once

// The axes and features set over the face the font tab shows: which face they belong to, what
// the face offers once it has been read, and the user's settings over it. Moving an axis back to
// where the face starts, or a feature back to its default, unsets it, so the CSS lists only
// what differs. A new face starts with nothing set.

#include "ZorvDesignCore/Engine/FontDesignSpace.h"

#include <QObject>
#include <QString>

#include <optional>

class FontVariationState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The face's file, PostScript and style name; none without a readable face.
    const QString& faceKey() const { return m_faceKey; }
    // Forgets the settings and the design space when the key is another face's.
    void setFaceKey(const QString& key);
    const std::optional<FontDesignSpace>& designSpace() const { return m_designSpace; }
    void setDesignSpace(const FontDesignSpace& space);

    const FontVariationSettings& settings() const { return m_settings; }
    // The axis' value as shown: set, else where the face starts.
    double axisValue(const FontVariationAxis& axis) const;
    void setAxisValue(const QString& tag, double value);
    bool isFeatureOn(const OpenTypeFeature& feature) const;
    void setFeature(const QString& tag, bool on);
    // Moves every axis to the named instance's coordinates.
    void applyInstance(const FontNamedInstance& instance);
    // The named instance every axis now matches, if any.
    std::optional<QString> currentInstanceName() const;
    void reset();

Q_SIGNALS:
    void designSpaceChanged();
    void settingsChanged();

private:
    void setSettings(const FontVariationSettings& settings);
    FontVariationSettings withAxis(FontVariationSettings settings, const QString& tag, double value) const;

    QString m_faceKey;
    std::optional<FontDesignSpace> m_designSpace;
    FontVariationSettings m_settings;
};
