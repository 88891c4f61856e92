#include "PalvineKit/ViewKit/NativeUIPage.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>

namespace palvine {

NativeUIPage::NativeUIPage(double compactInset, bool compactDesktop, QWidget* parent)
    : QScrollArea(parent), m_compactInset(compactInset), m_compactDesktop(compactDesktop), m_content(new QWidget),
      m_columnHost(new QWidget(m_content)), m_column(new QVBoxLayout(m_columnHost))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(m_columnHost, 100);
    row->addStretch(1);
    m_columnHost->setMaximumWidth(static_cast<int>(maximumColumnWidth));
    m_column->setSpacing(compactDesktop ? 12 : 16);
    m_column->setAlignment(Qt::AlignTop);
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
