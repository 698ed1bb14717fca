#include "ListSelectionMirror.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMetaObject>

ListSelectionMirror::ListSelectionMirror(QAbstractItemView* view, std::function<int()> chosenRow,
                                         std::function<void(const QModelIndex&)> choose)
    : QObject(view), m_view(view), m_chosenRow(std::move(chosenRow)), m_choose(std::move(choose))
{
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListSelectionMirror::takeSelection);
    // Return on the current row chooses it too (the view's own "activated" also follows single
    // clicks under some styles, which would choose a row under the font list's star).
    view->installEventFilter(this);
    QAbstractItemModel* model = view->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(model, signal, this, &ListSelectionMirror::sync);
    }
    connect(model, &QAbstractItemModel::modelReset, this, &ListSelectionMirror::sync);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ListSelectionMirror::sync);
    sync();
}

QItemSelectionModel::SelectionFlags ListSelectionMirror::command(const QModelIndex& index, const QEvent* event)
{
    if (!index.isValid() || !event || event->type() != QEvent::KeyPress) {
        return QItemSelectionModel::NoUpdate;
    }
    // Ctrl with an arrow moves the focus alone, as in every list.
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers().testFlag(Qt::ControlModifier) && key->key() != Qt::Key_Space) {
        return QItemSelectionModel::NoUpdate;
    }
    return QItemSelectionModel::ClearAndSelect;
}

void ListSelectionMirror::sync()
{
    QItemSelectionModel* selection = m_view->selectionModel();
    const int row = m_chosenRow();
    const QModelIndex index = row >= 0 ? m_view->model()->index(row, 0) : QModelIndex();
    const QModelIndexList selected = selection->selectedIndexes();
    if ((index.isValid() && selected == QModelIndexList{index}) || (!index.isValid() && selected.isEmpty())) {
        return;
    }
    m_syncing = true;
    if (index.isValid()) {
        selection->select(index, QItemSelectionModel::ClearAndSelect);
        // The keys go on from the chosen row, unless the focus is already elsewhere in the list.
        if (!selection->currentIndex().isValid()) {
            selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    } else {
        selection->clearSelection();
    }
    m_syncing = false;
}

void ListSelectionMirror::takeSelection(const QItemSelection& added)
{
    if (m_syncing) {
        return;
    }
    if (added.isEmpty()) {
        // A single-choice list keeps its choice: an assistive client's "unselect" (or the clearing
        // before its "select") is put back once the events of this step are handled.
        QMetaObject::invokeMethod(this, &ListSelectionMirror::sync, Qt::QueuedConnection);
        return;
    }
    m_choose(added.indexes().front());
    // One row stays selected even when the choice did not change.
    sync();
}

bool ListSelectionMirror::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_view->currentIndex();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid()) {
            m_choose(current);
            sync();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
