/*
 * Narrows the source model to the rows whose name holds the trimmed text, ignoring case; a changed
 * text re-runs the row test before textChanged goes out.
 */
#include "app/people_filter.h"

#include "store/num_store.h"

namespace numerology {

PeopleFilter::PeopleFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void PeopleFilter::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidateFilter();
    emit textChanged();
}

bool PeopleFilter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const QString needle = m_text.trimmed();
    // Blank text, spaces included, keeps every row.
    if (needle.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    return index.data(NumPeopleModel::NameRole).toString().contains(needle, Qt::CaseInsensitive);
}

} // namespace numerology
