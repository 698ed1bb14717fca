#pragma once

// What the font tab remembers while it is shown: the face chosen for the selected family and the
// detail pane. Not stored; a new tab starts from the waterfall and the family's primary face.

#include "ZorvDesignCore/Services/FontCatalogRecords.h"

#include <QObject>
#include <QString>

#include <array>
#include <optional>

enum class DetailMode
{
    waterfall,
    unicode,
    weights
};

namespace DetailModeCases {
inline constexpr std::array<DetailMode, 3> allCases{DetailMode::waterfall, DetailMode::unicode, DetailMode::weights};
QString rawValue(DetailMode mode);
} // namespace DetailModeCases

class FontManagerLocalState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<QString>& selectedFacePostScript() const { return m_selectedFacePostScript; }
    void setSelectedFacePostScript(const std::optional<QString>& value);
    DetailMode detailSubTab() const { return m_detailSubTab; }
    void setDetailSubTab(DetailMode value);

    // The chosen face, else the primary face, else the first one.
    std::optional<FontFaceInfo> activeFace(const FontFamilyRecord& family) const;

Q_SIGNALS:
    void selectedFacePostScriptChanged();
    void detailSubTabChanged();

private:
    std::optional<QString> m_selectedFacePostScript;
    DetailMode m_detailSubTab = DetailMode::waterfall;
};
