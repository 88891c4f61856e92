#include "PalvineKit/Places/NativeRoomGrid.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace palvine {

NativeRoomGrid::NativeRoomGrid(double minimum, int maximumColumns, double spacing, QWidget* parent)
    : QLayout(parent), m_minimum(minimum), m_maximumColumns(maximumColumns), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

NativeRoomGrid::~NativeRoomGrid()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

NativeRoomGrid::Plan NativeRoomGrid::plan(std::optional<double> width, qsizetype count,
                                          const std::function<double(qsizetype, double)>& height, double minimum,
                                          int maximumColumns, double spacing)
{
    Plan result;
    result.width = std::max(width.value_or(minimum), 1.0);
    const double fit = std::floor((result.width + spacing) / (minimum + spacing));
    const double columns = std::max(1.0, std::min(double(maximumColumns), std::isfinite(fit) ? fit : 1.0));
    result.columns = static_cast<int>(columns);
    result.columnWidth = std::max(1.0, (result.width - spacing * (result.columns - 1)) / result.columns);
    for (qsizetype i = 0; i < count; ++i) {
        const double itemHeight = height(i, result.columnWidth);
        if (i % result.columns == 0)
            result.rowHeights << itemHeight;
        else
            result.rowHeights.last() = std::max(result.rowHeights.last(), itemHeight);
    }
    for (const double row : std::as_const(result.rowHeights))
        result.height += row;
    if (!result.rowHeights.isEmpty())
        result.height += spacing * double(result.rowHeights.size() - 1);
    return result;
}

QRectF NativeRoomGrid::place(const Plan& plan, qsizetype index, const QPointF& origin, double spacing)
{
    const qsizetype row = index / plan.columns;
    const qsizetype column = index % plan.columns;
    double y = origin.y();
    for (qsizetype r = 0; r < row; ++r)
        y += plan.rowHeights.value(r) + spacing;
    return {origin.x() + double(column) * (plan.columnWidth + spacing), y, plan.columnWidth,
            plan.rowHeights.value(row)};
}

NativeRoomGrid::Plan NativeRoomGrid::planFor(std::optional<double> width) const
{
    const auto height = [this](qsizetype index, double columnWidth) {
        QLayoutItem* item = m_items.at(index);
        const int w = static_cast<int>(columnWidth);
        return double(item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height());
    };
    return plan(width, m_items.size(), height, m_minimum, m_maximumColumns, m_spacing);
}

void NativeRoomGrid::addItem(QLayoutItem* item)
{
    m_items << item;
    invalidate();
}

QLayoutItem* NativeRoomGrid::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* NativeRoomGrid::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

QSize NativeRoomGrid::sizeHint() const
{
    const Plan p = planFor(std::nullopt);
    return {static_cast<int>(p.width), static_cast<int>(std::ceil(p.height))};
}

QSize NativeRoomGrid::minimumSize() const
{
    return {static_cast<int>(std::min(m_minimum, 1.0)), 0};
}

int NativeRoomGrid::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(planFor(double(width)).height));
}

void NativeRoomGrid::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const Plan p = planFor(double(rect.width()));
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setGeometry(place(p, i, rect.topLeft(), m_spacing).toRect());
}

} // namespace palvine
