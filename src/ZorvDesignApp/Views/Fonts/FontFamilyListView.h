#pragma once

// The font tab's family list: rows are drawn as they scroll into view, each name set in the
// family's own primary face, with a favourite star at the trailing end. A row's context menu puts
// the family in or out of each collection, and a row can be dragged onto a collection chip.

#include <QListView>
#include <QPersistentModelIndex>

class FontLibraryViewModel;
class FontListModel;
class QMenu;

class FontFamilyListView : public QListView
{
    Q_OBJECT
public:
    // 54 at 96 DPI: the name's line and the details' line grow with the text.
    static int nameLineHeight();
    static int detailLineHeight();
    static int rowHeight();
    // What a dragged row carries: the family name, UTF-8.
    static constexpr const char* familyMimeType = "application/x-zorvdesign-font-family";

    FontFamilyListView(FontLibraryViewModel& viewModel, QWidget* parent = nullptr);
    FontListModel* fontModel() const { return m_model; }
    // The star's rectangle in a row's rectangle.
    static QRect starRect(const QRect& row);
    // A row as it is drawn and hit-tested: the item's place, as wide as the viewport. (The item's
    // own width comes from the first size hint, which can be taken before the first layout.)
    QRect rowRect(const QRect& itemRect) const;
    // The row's context menu: one checkable entry per collection, checked where the family is.
    QMenu* collectionMenu(const QString& familyName, QWidget* parent);

Q_SIGNALS:
    void familyChosen(const QString& familyName);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QModelIndex rowAt(const QPoint& position) const;
    QModelIndex starAt(const QPoint& position) const;

    FontLibraryViewModel& m_viewModel;
    FontListModel* m_model = nullptr;
    QPersistentModelIndex m_pressedRow;
    QPoint m_pressPosition;
};
