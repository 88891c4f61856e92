#include "PalvineKit/ChatThread/NativeChipFlow.h"

#include <QWidget>
#include <algorithm>

namespace palvine {

NativeChipFlow::NativeChipFlow(int spacing, QWidget* parent) : QLayout(parent), m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

NativeChipFlow::~NativeChipFlow()
{
    qDeleteAll(m_items);
}

void NativeChipFlow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int NativeChipFlow::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* NativeChipFlow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* NativeChipFlow::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int NativeChipFlow::heightForWidth(int width) const
{
    return place(QRect(0, 0, width, 0), false);
}

QSize NativeChipFlow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : m_items) {
        width += item->sizeHint().width() + (width > 0 ? m_gap : 0);
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

QSize NativeChipFlow::minimumSize() const
{
    QSize size;
    for (QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

void NativeChipFlow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int NativeChipFlow::place(const QRect& rect, bool apply) const
{
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        const QSize size = item->sizeHint().boundedTo(QSize(rect.width(), QWIDGETSIZE_MAX));
        if (x > rect.x() && x + size.width() > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight - rect.y();
}

} // namespace palvine
