/*
 * Holds the filtered families as list rows, each paired with its favourite flag, and serves them
 * to the row delegate and to assistive tools by role. Every relevant view model signal leads to
 * one refresh, which builds the full list again and hands it to the base class to compare with the
 * old one. Rows are matched by family name, so a family whose star changes is still the same row.
 */
#include "FontListModel.h"

#include "FontFaceFonts.h"
#include "ZorvDesignApp/ViewModels/FontLibraryViewModel.h"

FontListModel::FontListModel(FontLibraryViewModel& viewModel, QObject* parent)
    : DiffingListModel(parent), m_viewModel(viewModel)
{
    // These are the changes that can alter which families pass the filter or which of them carry a
    // star. A new filter in the view model needs its signal added to this list, or the rows go
    // stale.
    for (auto signal : {&FontLibraryViewModel::allFontFamiliesChanged, &FontLibraryViewModel::fontCategoryChanged,
                        &FontLibraryViewModel::fontSearchQueryChanged, &FontLibraryViewModel::fontLanguageChanged,
                        &FontLibraryViewModel::selectedFontCollectionIDChanged,
                        &FontLibraryViewModel::favoriteFontsChanged, &FontLibraryViewModel::fontCollectionsChanged}) {
        connect(&viewModel, signal, this, &FontListModel::refresh);
    }
    refresh();
}

void FontListModel::refresh()
{
    std::vector<FontListEntry> entries;
    for (FontFamilyRecord& family : m_viewModel.filteredFonts()) {
        // Asked before the next line moves the record away, as the family name can no longer be
        // relied on after that.
        const bool favorite = m_viewModel.isFavoriteFont(family.familyName);
        entries.push_back({std::move(family), favorite});
    }
    setItems(std::move(entries));
}

// Compares names exactly, row by row, and returns the first match. A family that exists but is
// filtered out gives -1 too.
int FontListModel::rowOf(const QString& familyName) const
{
    for (std::size_t row = 0; row < items().size(); ++row) {
        if (items()[row].family.familyName == familyName) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

QVariant FontListModel::data(const QModelIndex& index, int role) const
{
    // An invalid index, or one past the end of a list that has since shrunk, yields an empty value
    // instead of reading outside the items.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FontListEntry& entry = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.family.familyName;
    // Joins the parts in a fixed order, leaving out those that do not apply: a variable favourite
    // with 2 faces and 600 glyphs reads "2 styles, variable, 600 glyphs, favourite". The style
    // count is always present.
    case Qt::AccessibleDescriptionRole: {
        // What the row's second line and star show.
        const int faces = static_cast<int>(entry.family.faces.size());
        // The count goes through the text, so a language pack chooses its plural form.
        QStringList parts{
            faces == 1 ? m_viewModel.t(QStringLiteral("1 style"), QStringLiteral("1 stil"))
                       : m_viewModel.t(QStringLiteral("%1 styles").arg(faces), QStringLiteral("%1 stil").arg(faces))};
        if (entry.family.isVariable) {
            parts << m_viewModel.t(QStringLiteral("variable"), QStringLiteral("değişken"));
        }
        if (entry.family.isMonospace) {
            parts << m_viewModel.t(QStringLiteral("monospaced"), QStringLiteral("eş aralıklı"));
        }
        if (entry.family.glyphCount >= 1) {
            parts << m_viewModel.t(QStringLiteral("%1 glyphs").arg(entry.family.glyphCount),
                                   QStringLiteral("%1 glif").arg(entry.family.glyphCount));
        }
        if (entry.isFavorite) {
            parts << m_viewModel.t(QStringLiteral("favourite"), QStringLiteral("favori"));
        }
        return parts.join(QStringLiteral(", "));
    }
    case ClassificationRole:
        return FontClassificationCases::rawValue(entry.family.classification);
    case FaceCountRole:
        return static_cast<int>(entry.family.faces.size());
    case IsFavoriteRole:
        return entry.isFavorite;
    case IsMonospaceRole:
        return entry.family.isMonospace;
    case IsVariableRole:
        return entry.family.isVariable;
    case GlyphCountRole:
        return entry.family.glyphCount;
    case PrimaryStyleRole:
        return primaryStyleName(entry.family);
    default:
        return {};
    }
}

// Adds to the base names instead of replacing them, so the standard roles stay reachable. A new
// role needs its entry in the enum, in data() and in this table.
QHash<int, QByteArray> FontListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert({{ClassificationRole, "classification"},
                  {FaceCountRole, "faceCount"},
                  {IsFavoriteRole, "isFavorite"},
                  {IsMonospaceRole, "isMonospace"},
                  {IsVariableRole, "isVariable"},
                  {GlyphCountRole, "glyphCount"},
                  {PrimaryStyleRole, "primaryStyle"}});
    return names;
}
