#pragma once

#include <QSortFilterProxyModel>
#include <QtQml/qqml.h>

namespace numerology {

/// The saved people whose name contains the typed text, for the pickers.
class PeopleFilter : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit PeopleFilter(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

signals:
    void textChanged();

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString m_text;
};

} // namespace numerology
