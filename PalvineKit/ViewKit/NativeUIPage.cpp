#include "PalvineKit/ViewKit/NativeUIPage.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>

namespace palvine {

NativeCenteredColumn::NativeCenteredColumn(QWidget* column, double maximumWidth, QWidget* parent)
    : QWidget(parent), m_column(column), m_maximumWidth(maximumWidth)
{
    column->setParent(this);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize NativeCenteredColumn::sizeHint() const
{
    const int width = std::min(static_cast<int>(m_maximumWidth), m_column->sizeHint().width());
    return {width, heightForWidth(width)};
}

QSize NativeCenteredColumn::minimumSizeHint() const
{
    return {0, 0};
}

int NativeCenteredColumn::heightForWidth(int width) const
{
    const int columnWidth = std::min(width, static_cast<int>(m_maximumWidth));
    return m_column->hasHeightForWidth() ? m_column->heightForWidth(columnWidth) : m_column->sizeHint().height();
}

bool NativeCenteredColumn::event(QEvent* event)
{
    // Content added after the first layout changes the column's height without resizing this widget.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeColumn();
    }
    return QWidget::event(event);
}

void NativeCenteredColumn::resizeEvent(QResizeEvent*)
{
    placeColumn();
}

void NativeCenteredColumn::placeColumn()
{
    const int columnWidth = std::min(width(), static_cast<int>(m_maximumWidth));
    // Top-aligned at the height the column needs; the rest of the area stays empty.
    m_column->setGeometry((width() - columnWidth) / 2, 0, columnWidth, heightForWidth(width()));
}

NativeUIPage::NativeUIPage(double compactInset, bool compactDesktop, QWidget* parent)
    : QScrollArea(parent), m_compactInset(compactInset), m_compactDesktop(compactDesktop), m_columnHost(new QWidget),
      m_column(new QVBoxLayout(m_columnHost))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    m_content = new NativeCenteredColumn(m_columnHost, maximumColumnWidth);
    m_column->setSpacing(compactDesktop ? 12 : 16);
    setWidget(m_content);
    m_content->setAutoFillBackground(false); // setWidget turns it on
    ViewEnvironment::setDefaultButtonStyle(this, NativeDefaultButtonStyle::tertiary);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, viewport(), qOverload<>(&QWidget::update));
    layoutColumn();
}

QMarginsF NativeUIPage::pageMargins() const
{
    const double width = viewport()->width();
    const double horizontal = m_compactDesktop ? 24 : width < 600 ? m_compactInset : 32;
    const double vertical = m_compactDesktop ? 16 : width < 600 ? 24 : 32;
    return {horizontal, vertical, horizontal, vertical};
}

void NativeUIPage::layoutColumn()
{
    const QMarginsF m = pageMargins();
    m_column->setContentsMargins(static_cast<int>(m.left()), static_cast<int>(m.top()), static_cast<int>(m.right()),
                                 static_cast<int>(m.bottom()));
}

void NativeUIPage::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    layoutColumn();
}

void NativeUIPage::paintEvent(QPaintEvent* event)
{
    // The page canvas behind the column.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
    painter.end();
    QScrollArea::paintEvent(event);
}

} // namespace palvine
