#pragma once

// The font tab's family list: rows are drawn as they scroll into view, each name set in the
// family's own primary face, with a favourite star at the trailing end.

#include <QListView>

class DesignStudioViewModel;
class FontListModel;

class FontFamilyListView : public QListView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 54;

    FontFamilyListView(DesignStudioViewModel& viewModel, QWidget* parent = nullptr);
    FontListModel* fontModel() const { return m_model; }
    // The star's rectangle in a row's rectangle.
    static QRect starRect(const QRect& row);

Q_SIGNALS:
    void familyChosen(const QString& familyName);

private:
    DesignStudioViewModel& m_viewModel;
    FontListModel* m_model = nullptr;
};
