#pragma once

// The font manager's family list (`filteredFonts`), following the view model and changing by
// the smallest steps (see DiffingListModel).

#include "ZorvDesignApp/Views/DiffingListModel.h"
#include "ZorvDesignCore/Services/FontCatalogRecords.h"

class FontLibraryViewModel;

struct FontListEntry
{
    FontFamilyRecord family;
    bool isFavorite = false;

    bool operator==(const FontListEntry&) const = default;
};

class FontListModel : public DiffingListModel<FontListEntry, QString>
{
public:
    enum Role
    {
        ClassificationRole = Qt::UserRole + 1,
        FaceCountRole,
        IsFavoriteRole,
        IsMonospaceRole,
        IsVariableRole,
        GlyphCountRole,
        PrimaryStyleRole, // the style name of the face the family's name is shown in
    };

    explicit FontListModel(FontLibraryViewModel& viewModel, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void refresh();
    // The row of a family, or -1.
    int rowOf(const QString& familyName) const;

protected:
    QString keyOf(const FontListEntry& entry) const override { return entry.family.familyName; }

private:
    FontLibraryViewModel& m_viewModel;
};
