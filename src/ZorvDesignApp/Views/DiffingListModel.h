#pragma once

// A list model that moves from one list to the next with the smallest signals it can: rows that
// went away are removed, new rows inserted and changed rows updated, so a view keeps its
// scroll position and selection while the user types a filter. When the rows that stay change
// their order (a colour search sorts by distance), the model resets instead.

#include <QAbstractListModel>
#include <QHash>

#include <vector>

template <typename Item, typename Key> class DiffingListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        if (parent.isValid()) {
            return 0;
        }
        return static_cast<int>(m_stepping ? m_taken + (m_items.size() - m_passed) : m_items.size());
    }
    const Item& item(int row) const
    {
        const auto at = static_cast<std::size_t>(row);
        if (m_stepping) {
            return at < m_taken ? m_next[at] : m_items[at - m_taken + m_passed];
        }
        return m_items[at];
    }
    // The rows, except while steps are applied (item() reads them then).
    const std::vector<Item>& items() const { return m_items; }

protected:
    virtual Key keyOf(const Item& item) const = 0;

    void resetItems(std::vector<Item> next)
    {
        beginResetModel();
        m_items = std::move(next);
        endResetModel();
    }

    // Moves to `next` by steps worked out beforehand, front to back: `keep` and `change` take
    // rows that stay (a changed one is signalled), `remove` drops old rows and `insert` adds new
    // ones. Meanwhile the rows are the new ones taken so far followed by the old ones not yet
    // passed, so each step costs the same whatever the list's length.
    template <typename Steps> void applySteps(std::vector<Item> next, const Steps& steps)
    {
        std::size_t from = 0;
        std::size_t to = 0;
        for (const auto& step : steps) {
            using Kind = decltype(step.kind);
            from += step.kind == Kind::insert ? 0 : static_cast<std::size_t>(step.count);
            to += step.kind == Kind::remove ? 0 : static_cast<std::size_t>(step.count);
        }
        if (from != m_items.size() || to != next.size()) {
            resetItems(std::move(next)); // steps for other rows than these
            return;
        }
        m_next = std::move(next);
        m_taken = 0;
        m_passed = 0;
        m_stepping = true;
        for (const auto& step : steps) {
            const auto count = static_cast<std::size_t>(step.count);
            const int row = static_cast<int>(m_taken);
            using Kind = decltype(step.kind);
            if (step.kind == Kind::remove) {
                beginRemoveRows({}, row, row + step.count - 1);
                m_passed += count;
                endRemoveRows();
            } else if (step.kind == Kind::insert) {
                beginInsertRows({}, row, row + step.count - 1);
                m_taken += count;
                endInsertRows();
            } else {
                m_taken += count;
                m_passed += count;
                if (step.kind == Kind::change) {
                    Q_EMIT dataChanged(index(row), index(row + step.count - 1));
                }
            }
        }
        m_stepping = false;
        Q_ASSERT(m_taken == m_next.size() && m_passed == m_items.size());
        m_items = std::move(m_next);
        m_next = {};
    }

    void setItems(std::vector<Item> next)
    {
        if (m_stepping) {
            return;
        }
        // From or to nothing there is nothing to match: a whole library arrives without a diff.
        if (m_items.empty() && !next.empty()) {
            beginInsertRows({}, 0, static_cast<int>(next.size()) - 1);
            m_items = std::move(next);
            endInsertRows();
            return;
        }
        if (next.empty() && !m_items.empty()) {
            beginRemoveRows({}, 0, static_cast<int>(m_items.size()) - 1);
            m_items.clear();
            endRemoveRows();
            return;
        }
        QHash<Key, int> nextIndex;
        nextIndex.reserve(static_cast<qsizetype>(next.size()));
        for (std::size_t i = 0; i < next.size(); ++i) {
            nextIndex.insert(keyOf(next[i]), static_cast<int>(i));
        }
        // The rows that stay must keep their order, or the model resets.
        int last = -1;
        for (const Item& item : m_items) {
            const auto it = nextIndex.constFind(keyOf(item));
            if (it == nextIndex.constEnd()) {
                continue;
            }
            if (*it < last) {
                beginResetModel();
                m_items = std::move(next);
                endResetModel();
                return;
            }
            last = *it;
        }
        // Removals, from the end so earlier rows keep their numbers.
        for (int row = static_cast<int>(m_items.size()) - 1; row >= 0;) {
            if (nextIndex.contains(keyOf(m_items[static_cast<std::size_t>(row)]))) {
                --row;
                continue;
            }
            int first = row;
            while (first > 0 && !nextIndex.contains(keyOf(m_items[static_cast<std::size_t>(first - 1)]))) {
                --first;
            }
            beginRemoveRows({}, first, row);
            m_items.erase(m_items.begin() + first, m_items.begin() + row + 1);
            endRemoveRows();
            row = first - 1;
        }
        // Insertions in order: what is left of the old list is now a subsequence of the new one.
        for (int row = 0; row < static_cast<int>(next.size());) {
            const std::size_t at = static_cast<std::size_t>(row);
            if (at < m_items.size() && keyOf(m_items[at]) == keyOf(next[at])) {
                const bool changed = !(m_items[at] == next[at]);
                // An equal row takes the new value as well: it may refer into the newer list.
                m_items[at] = std::move(next[at]);
                if (changed) {
                    Q_EMIT dataChanged(index(row), index(row));
                }
                ++row;
                continue;
            }
            // New rows run up to where the next surviving row now stands.
            const int end = at < m_items.size() ? nextIndex.value(keyOf(m_items[at])) : static_cast<int>(next.size());
            beginInsertRows({}, row, end - 1);
            m_items.insert(m_items.begin() + row, next.begin() + row, next.begin() + end);
            endInsertRows();
            row = end;
        }
    }

private:
    std::vector<Item> m_items;
    std::vector<Item> m_next; // while steps are applied
    std::size_t m_taken = 0;  // rows of m_next in place
    std::size_t m_passed = 0; // rows of m_items gone by
    bool m_stepping = false;
};
