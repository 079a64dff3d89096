// The cut list as a Qt table model for the grid "高级表格1": the data rows, with the header row's
// texts as column titles. Length and quantity may be typed into in place.
#pragma once

#include <QAbstractTableModel>
#include <functional>

#include "cutting/cut_list.h"

namespace kandrel {

class CutListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit CutListModel(CutList& list, QObject* parent = nullptr)
        : QAbstractTableModel(parent), list_(list) {}

    // Runs an edit of the list and tells the views.
    void Change(const std::function<void(CutList&)>& edit);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    CutList& list_;
};

}  // namespace kandrel
