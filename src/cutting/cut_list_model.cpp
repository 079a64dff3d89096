// The cut list model.
#include "cutting/cut_list_model.h"

namespace kandrel {

// Presents a CutList as a Qt table whose list row 0 holds the column titles, so model row r always
// reads and writes list row r + 1. The serial column stays read-only and every other column
// accepts edits. Whole-list edits go through Change and single-cell edits through setData.
void CutListModel::Change(const std::function<void(CutList&)>& edit) {
    // A full reset rather than row signals, because the edit may add, remove or rewrite any rows;
    // views drop their cached rows between begin and end.
    beginResetModel();
    edit(list_);
    endResetModel();
}

int CutListModel::rowCount(const QModelIndex& parent) const {
    // The header row is not a data row: a list holding the header plus 3 pieces shows 3 rows.
    return parent.isValid() ? 0 : list_.RowCount() - 1;
}

int CutListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kCutListColumns;
}

QVariant CutListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return QString::fromStdString(list_.Cell(index.row() + 1, index.column()));
}

QVariant CutListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return QString::fromStdString(list_.Cell(0, section));
    return section + 1;
}

Qt::ItemFlags CutListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() != kSerialColumn) flags |= Qt::ItemIsEditable;
    return flags;
}

bool CutListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() == kSerialColumn) return false;
    list_.SetCell(index.row() + 1, index.column(), value.toString().toStdString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

}  // namespace kandrel
