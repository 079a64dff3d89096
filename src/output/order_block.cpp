/*
 * Draws a four-line order box to the left of the title block, with the same height and a fixed
 * width. Positions are worked out in millimetres and multiplied by perMm only when drawn, so one
 * layout serves any device resolution.
 */
#include "output/order_block.h"

#include <QFont>
#include <QFontMetrics>
#include <iterator>

namespace kandrel {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

void DrawOrderBlock(QPainter& painter, const OrderData& order, const QRectF& titleBlockMm,
                    double perMm) {
    // An empty order draws nothing, not even the frame.
    if (order.Empty()) return;
    const QRectF block(titleBlockMm.left() - kOrderBlockWidthMm, titleBlockMm.top(),
                       kOrderBlockWidthMm, titleBlockMm.height());
    // save/restore keeps the brush and font changes away from the caller's later drawing; the pen
    // stays as the caller set it.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(block.topLeft() * perMm, block.size() * perMm));
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(7);
    painter.setFont(font);
    const QString lines[] = {
        QStringLiteral("客户：%1").arg(Q(order.customer)),
        QStringLiteral("订单号：%1    交货日期：%2").arg(Q(order.number), Q(order.delivery)),
        QStringLiteral("地址：%1").arg(Q(order.address)),
        QStringLiteral("备注：%1").arg(Q(order.note)),
    };
    // The four lines share the height equally: a 40 mm high block gives 10 mm rows.
    const double row = block.height() / static_cast<double>(std::size(lines));
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // Text is inset 1.5 mm on each side, hence the width less 3 mm.
        const QRectF box((block.left() + 1.5) * perMm, (block.top() + row * i) * perMm,
                         (block.width() - 3) * perMm, row * perMm);
        // A long address is cut short with an ellipsis rather than run over the border.
        const QString text = painter.fontMetrics().elidedText(lines[i], Qt::ElideRight,
                                                              static_cast<int>(box.width()));
        painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    painter.restore();
}

}  // namespace kandrel
