// Table models over the rows of one profile series (profiles, rules, glass, hardware), so the
// library window edits them in QTableViews. A read-only last column can show each row's
// problem.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace kandrel {

// One column of a series table: `title` heads it, `get` reads the cell from a row for display and
// editing, and `set` writes an edited value back into the row.
template <class Row>
struct SeriesColumn {
    QString title;
    std::function<QVariant(const Row&)> get;
    std::function<void(Row&, const QVariant&)> set;
};

// Holds a reference to the caller's vector, so that vector must outlive the model, and edits land
// in it directly. Given a `problem` function, an extra read-only column after the configured ones
// shows its text in red, or 正确 when the text is empty.
template <class Row>
class SeriesRowsModel : public QAbstractTableModel {
  public:
    using Problem = std::function<QString(const Row&)>;

    SeriesRowsModel(std::vector<Row>& rows, std::vector<SeriesColumn<Row>> columns,
                    Problem problem = {}, QObject* parent = nullptr)
        : QAbstractTableModel(parent), rows_(rows), columns_(std::move(columns)),
          problem_(std::move(problem)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        // The check column exists only when a problem function was given.
        return parent.isValid() ? 0 : static_cast<int>(columns_.size()) + (problem_ ? 1 : 0);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        // Any section past the configured columns is the check column.
        if (section < static_cast<int>(columns_.size())) return columns_[section].title;
        return QStringLiteral("检查");
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const Row& row = rows_[index.row()];
        // Columns at or past the configured count exist only when `problem_` is set, so calling it
        // here has a function to call.
        if (index.column() >= static_cast<int>(columns_.size())) {
            const QString problem = problem_(row);
            if (role == Qt::DisplayRole) return problem.isEmpty() ? QStringLiteral("正确") : problem;
            if (role == Qt::ForegroundRole && !problem.isEmpty()) return QColor(Qt::red);
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::EditRole) return columns_[index.column()].get(row);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Only the configured columns can be edited; the check column stays read-only.
        if (index.column() < static_cast<int>(columns_.size())) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || index.column() >= static_cast<int>(columns_.size()))
            return false;
        columns_[index.column()].set(rows_[index.row()], value);
        // A change to one row can change every row's check (a profile code, a face width).
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, columnCount() - 1));
        // `onEdited` is called after every change made through the model (edit, append, remove),
        // but not by `Reload` or `Recheck`.
        if (onEdited) onEdited();
        return true;
    }
    void AppendRow(const Row& row) {
        // The begin and end calls bracket the `push_back` so attached views learn of the new last
        // row.
        beginInsertRows({}, rowCount(), rowCount());
        rows_.push_back(row);
        endInsertRows();
        if (onEdited) onEdited();
    }
    void RemoveRow(int row) {
        if (row < 0 || row >= rowCount()) return;
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
        if (onEdited) onEdited();
    }
    // The rows vector was replaced from outside.
    void Reload() {
        // The model keeps no copy of the rows, so a reset with nothing in between is enough for
        // views to read the new contents again.
        beginResetModel();
        endResetModel();
    }
    // Refreshes the checks after an edit elsewhere.
    void Recheck() {
        // With no rows, `index(-1, …)` would be invalid, so nothing is emitted.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    std::function<void()> onEdited;

  private:
    // Not owned: a reference into the series being edited.
    std::vector<Row>& rows_;
    std::vector<SeriesColumn<Row>> columns_;
    Problem problem_;
};

}  // namespace kandrel
