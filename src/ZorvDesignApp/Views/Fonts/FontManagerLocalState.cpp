/*
 * Keeps the font tab's passing choices, the face and the detail pane, and works out which face to
 * show for a given family. The setters signal only real changes, so views can write back what they
 * were just told without a loop.
 */
#include "FontManagerLocalState.h"

QString DetailModeCases::rawValue(DetailMode mode)
{
    switch (mode) {
    case DetailMode::waterfall:
        return QStringLiteral("waterfall");
    case DetailMode::unicode:
        return QStringLiteral("unicode");
    case DetailMode::weights:
        return QStringLiteral("weights");
    }
    return {};
}

void FontManagerLocalState::setSelectedFacePostScript(const std::optional<QString>& value)
{
    if (m_selectedFacePostScript != value) {
        m_selectedFacePostScript = value;
        Q_EMIT selectedFacePostScriptChanged();
    }
}

void FontManagerLocalState::setDetailSubTab(DetailMode value)
{
    if (m_detailSubTab != value) {
        m_detailSubTab = value;
        Q_EMIT detailSubTabChanged();
    }
}

// Returns a copy, so the result outlives the record. A remembered name from another family matches
// nothing and falls through to the primary face; only a family without faces gives nullopt.
std::optional<FontFaceInfo> FontManagerLocalState::activeFace(const FontFamilyRecord& family) const
{
    const auto withName = [&family](const QString& name) -> const FontFaceInfo* {
        for (const FontFaceInfo& face : family.faces) {
            if (face.postScriptName == name) {
                return &face;
            }
        }
        return nullptr;
    };
    if (m_selectedFacePostScript) {
        if (const FontFaceInfo* face = withName(*m_selectedFacePostScript)) {
            return *face;
        }
    }
    if (const FontFaceInfo* face = withName(family.primaryPostScriptName)) {
        return *face;
    }
    if (!family.faces.empty()) {
        return family.faces.front();
    }
    return std::nullopt;
}
