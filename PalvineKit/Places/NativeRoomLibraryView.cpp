#include "PalvineKit/Places/NativeRoomLibraryView.h"

#include "PalvineKit/Places/NativePlaceLabel.h"
#include "PalvineKit/Places/NativePlacePill.h"
#include "PalvineKit/Places/NativePlaceStyle.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace palvine {

NativeRoomLibraryView::NativeRoomLibraryView(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("rooms.library"));
    ViewEnvironment::track(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 0);
    column->setSpacing(12);

    const QString locale = NativeCopy::locale();
    auto* back = new NativePlacePill(
        NativeCopy::format(QStringLiteral("places.title"), {{QStringLiteral("name"), m_inputs.name}}, locale),
        NativePlacePill::Kind::quiet);
    back->setSymbol(QStringLiteral("chevron.left"));
    back->setObjectName(QStringLiteral("rooms.library.back"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (m_inputs.back)
            m_inputs.back();
    });
    m_back = back;

    m_title = new QWidget;
    auto* titleRow = new QHBoxLayout(m_title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(10);
    auto* title = new NativePlaceLabel(
        NativeCopy::text(QStringLiteral("places.more"), locale),
        [](const NativeEnvironmentValues& env) {
            return NativePlaceStyle::fixedFont(env, 22, QFont::Bold, NativeFontDesign::serif);
        },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
    auto* subtitle = new NativePlaceLabel(
        NativeCopy::text(QStringLiteral("places.subtitle"), locale),
        [](const NativeEnvironmentValues& env) { return NativePlaceStyle::fixedFont(env, 13, QFont::Normal); },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); });
    titleRow->addWidget(title, 0, Qt::AlignBaseline);
    titleRow->addWidget(subtitle, 0, Qt::AlignBaseline);
    titleRow->addStretch(1);

    auto* header = new QWidget;
    m_header = new QBoxLayout(QBoxLayout::LeftToRight, header);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->addWidget(m_back, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_header->addWidget(m_title, 1);
    column->addWidget(header);

    NativeRoomLibraryContents::Inputs contents;
    contents.client = m_inputs.client;
    contents.petID = m_inputs.petID;
    contents.list = m_inputs.list;
    contents.lived = m_inputs.lived;
    contents.current = m_inputs.current;
    contents.persona = m_inputs.persona;
    contents.horizontalInset = 0;
    contents.blocked = false;
    contents.fixture = m_inputs.fixture;
    contents.refreshed = m_inputs.refreshed;
    contents.pick = m_inputs.pick;
    contents.runtime = m_inputs.runtime;
    m_contents = new NativeRoomLibraryContents(contents);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("rooms.scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->setWidget(m_contents);
    m_contents->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
}

void NativeRoomLibraryView::arrangeHeader()
{
    // The back pill beside the title when both fit, else above it.
    const int needed = m_back->sizeHint().width() + 10 + m_title->sizeHint().width();
    const bool row = needed <= width() - 40;
    m_header->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_header->setSpacing(row ? 10 : 8);
}

void NativeRoomLibraryView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeHeader();
}

void NativeRoomLibraryView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
