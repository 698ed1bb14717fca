#pragma once

// Keeps a list view's selection model on the one row the view model has chosen, so the row
// reports `selected` to assistive technology and the view sends its selection events; and hands a
// choice made from the keyboard (arrows, Space, Return) or by an assistive client's action back to
// the view model. Mouse presses leave the selection model alone: the views choose on release,
// through the view model, which then comes back here.

#include <QAbstractItemView>
#include <QItemSelection>
#include <QObject>

#include <functional>

class ListSelectionMirror : public QObject
{
    Q_OBJECT
public:
    // `chosenRow` answers the view model's row (or -1); `choose` tells it a row was chosen.
    ListSelectionMirror(QAbstractItemView* view, std::function<int()> chosenRow,
                        std::function<void(const QModelIndex&)> choose);

    // Puts the selection model on the view model's row; call it when the view model's choice changes.
    void sync();
    // The selection command a single-choice list uses: keys select, the mouse does not.
    static QItemSelectionModel::SelectionFlags command(const QModelIndex& index, const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeSelection(const QItemSelection& added);

    QAbstractItemView* m_view;
    std::function<int()> m_chosenRow;
    std::function<void(const QModelIndex&)> m_choose;
    bool m_syncing = false;
};
