#pragma once

// The unit the ruler shows lengths in and the rem base, as the ruler card chooses them (and U in
// the ruler cycles the unit), kept in the suite's preferences.

#include "NewestPreferenceWrites.h"
#include "ZorvDesignCore/Engine/RulerUnits.h"

#include <QObject>

class DesignBackgroundWork;

class RulerUnitSetting : public QObject
{
    Q_OBJECT
public:
    static inline const QString unitKey = QStringLiteral("com.corvane.zorvdesign.rulerUnit");
    static inline const QString remBaseKey = QStringLiteral("com.corvane.zorvdesign.rulerRemBase");
    static constexpr double minRemBase = 1;
    static constexpr double maxRemBase = 64;

    // Reads the stored choice: px for an unknown unit, 16 for a base out of range.
    explicit RulerUnitSetting(DesignBackgroundWork& background, QObject* parent = nullptr);

    RulerUnit unit() const { return m_unit; }
    double remBase() const { return m_remBase; }
    // Each change is written off the UI thread; the last one written wins.
    void setUnit(RulerUnit unit);
    // Clamped into minRemBase…maxRemBase.
    void setRemBase(double pixels);

Q_SIGNALS:
    void changed();

private:
    void store();

    NewestPreferenceWrites m_writes;
    RulerUnit m_unit = RulerUnit::px;
    double m_remBase = RulerUnitScale::defaultRemBase;
};
