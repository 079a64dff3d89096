// The drawing's order on paper: a block as high as the title block, left of it, holding 客户,
// 订单号 and 交货日期, 地址 and 备注; drawn only while the drawing has an order.
#pragma once

#include <QPainter>
#include <QRectF>

#include "document/order_data.h"

namespace kandrel {

inline constexpr double kOrderBlockWidthMm = 85.0;

// `titleBlockMm` is the title block in millimetres; the painter draws in device units of
// `perMm` to the millimetre, with the title block's pen.
void DrawOrderBlock(QPainter& painter, const OrderData& order, const QRectF& titleBlockMm,
                    double perMm);

}  // namespace kandrel
