#include "PalvineKit/ViewKit/NativePageTemplates.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeUIPage.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace palvine {

// ---- settings page

NativeSettingsPage::NativeSettingsPage(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_host = new QWidget;
    m_column = new QVBoxLayout(m_host);
    m_column->setSpacing(24);
    m_column->setContentsMargins(32, 32, 32, 32);
    auto* content = new NativeCenteredColumn(m_host, maximumWidth);
    setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on
    viewport()->setAutoFillBackground(false);
    ViewEnvironment::setDefaultButtonStyle(this, NativeDefaultButtonStyle::secondary);
    ViewEnvironment::setDefaultToggleStyle(this, NativeDefaultToggleStyle::native);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, viewport(), qOverload<>(&QWidget::update));
}

void NativeSettingsPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
    painter.end();
    QScrollArea::paintEvent(event);
}

// ---- content page

NativeContentPage::NativeContentPage(const QString& title, std::optional<QString> eyebrow,
                                     std::optional<QString> subtitle, QWidget* content, QWidget* parent)
    : QWidget(parent), m_page(new NativeUIPage(16, false, this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);
    if (eyebrow) // present but empty still takes its row
        m_page->addSection(new NativeText(*eyebrow, NativeTypography(NativeTextRole::footnote, true)));
    auto* heading = new NativeText(title, NativeTypography(NativeTextRole::display, true));
    heading->setWraps(true);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    m_page->addSection(heading);
    if (subtitle) {
        auto* line = new NativeText(*subtitle, NativeTypography(NativeTextRole::body, true));
        line->setWraps(true);
        m_page->addSection(line);
    }
    if (content)
        m_page->addSection(content);
}

// ---- tool window

namespace {

// Clips what the stage draws to 20-point rounded corners.
class StageClip : public QWidget {
public:
    explicit StageClip(QWidget* stage)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (stage)
            layout->addWidget(stage);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QPainterPath path = NativeShapes::shape(QRectF(rect()), 20);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

} // namespace

NativeToolWindow::NativeToolWindow(bool scrollsContent, QWidget* stage, QWidget* content, QWidget* actions,
                                   QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(24);
    outer->setContentsMargins(24, 24, 24, 24);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(24);
    column->addWidget(new StageClip(stage));
    if (content) {
        content->setSizePolicy(content->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        column->addWidget(content);
    }
    if (scrollsContent) {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(inner);
        inner->setAutoFillBackground(false);
        scroll->viewport()->setAutoFillBackground(false);
        outer->addWidget(scroll, 1);
    } else {
        column->addStretch(1);
        outer->addWidget(inner, 1);
    }
    if (actions)
        outer->addWidget(actions, 0, Qt::AlignHCenter);
    ViewEnvironment::track(this);
}

void NativeToolWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
