// "订单信息": the customer, order number, delivery date, address and note of the drawing's
// order. 确定 stores them as one undoable edit; a date that is no date keeps the window open
// with a message.
#pragma once

#include <QDialog>

#include "document/order_data.h"

class QLineEdit;

namespace kandrel {

class Workbench;

class OrderWindow : public QDialog {
    Q_OBJECT
  public:
    explicit OrderWindow(Workbench& bench, QWidget* parent = nullptr);

    OrderData Entered() const;
    void SetEntered(const OrderData& order);
    // What 确定 does; false (and a message) when the values were refused.
    bool Apply();

  private:
    Workbench& bench_;
    QLineEdit* customer_;
    QLineEdit* number_;
    QLineEdit* delivery_;
    QLineEdit* address_;
    QLineEdit* note_;
};

}  // namespace kandrel
