#include "PalvineKit/RoomScreen/NativePlaySheet.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeNavigationStack.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr double sheetCorner = 36;
constexpr int sheetWidth = 440;

QString text(const char* key)
{
    return ViewEnvironment::text(key);
}

// The header's round close button: an ink cross on a canvas circle, the whole 44-point square
// pressable.
class CloseCircle : public QAbstractButton {
public:
    explicit CloseCircle(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("play.close"));
        const QString title = ViewEnvironment::text("adopt.detail.close");
        setAccessibleName(title);
        setToolTip(title);
        setFixedSize(44, 44);
        setCursor(Qt::PointingHandCursor);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        if (isDown())
            painter.setOpacity(0.8);
        const QRectF circle(4, 4, 36, 36);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::canvas(env.scheme));
        painter.drawEllipse(circle);
        const double glyph = NativeTypography::scaledSize(NativeTextRole::headline, 15, env.typeSize) * 0.8;
        NativeSymbols::paint(painter, QStringLiteral("xmark"),
                             QRectF(circle.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                             NativeCreationStyle::ink(env.scheme));
    }
};

QScrollArea* scrollPage(QWidget* content, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // The sheet's paper shows through: the scroll area fills its widget unless told otherwise.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QVBoxLayout* block(QWidget* owner, int spacing)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    Q_UNUSED(owner);
    return column;
}

} // namespace

NativePlaySheet::NativePlaySheet(QString name, QString subtitle, QList<NativePlaySheetEntry> candidates,
                                 QList<NativePlaySheetEntry> stage, QList<NativePlaySheetGroup> groups,
                                 std::optional<QString> initialPage, bool expandGroups, bool board,
                                 PageHeader pageHeader, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_subtitle(std::move(subtitle)),
      m_arrangement{std::move(candidates), std::move(stage), std::move(groups), expandGroups,
                    ViewEnvironment::shared().locale()},
      m_board(board), m_pageHeader(std::move(pageHeader))
{
    setObjectName(QStringLiteral("play.sheet"));
    if (initialPage)
        m_path << *initialPage;
    m_metrics.accessibility = isAccessibilitySize(ViewEnvironment::values(this).typeSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        const bool accessibility = isAccessibilitySize(ViewEnvironment::values(this).typeSize);
        if (accessibility == m_metrics.accessibility)
            return;
        m_metrics.accessibility = accessibility;
        rebuild();
        updateGeometry();
    });
    ViewEnvironment::track(this);
}

NativeSheetHost* NativePlaySheet::present(QWidget* window, NativePlaySheet* sheet)
{
    return NativeSheetHost::present(window, sheet, false, [sheet] { emit sheet->dismissed(); });
}

QSize NativePlaySheet::sizeHint() const
{
    return {sheetWidth, int(detentHeight(m_metrics.accessibility))};
}

NativePlaySheetActivate NativePlaySheet::activator()
{
    return [this](const NativePlaySheetEntry& entry) { activate(entry); };
}

void NativePlaySheet::activate(const NativePlaySheetEntry& entry)
{
    if (entry.disabled)
        return;
    if (entry.run) {
        const std::function<void()> run = entry.run;
        if (!entry.keepsOpen)
            dismiss();
        run();
        return;
    }
    if (!entry.page.isEmpty())
        push(entry.id);
}

void NativePlaySheet::push(const QString& pageID)
{
    m_path << pageID;
    m_stack->push(buildPage(pageID));
}

bool NativePlaySheet::back()
{
    if (m_path.isEmpty())
        return false;
    m_path.removeLast();
    return m_stack->pop();
}

void NativePlaySheet::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* host = qobject_cast<NativeSheetHost*>(ancestor)) {
            host->dismiss();
            break;
        }
    }
    emit dismissed();
}

void NativePlaySheet::rebuild()
{
    const QStringList path = m_path;
    delete m_stack;
    m_stack = new NativeNavigationStack(buildRoot(), this);
    layout()->addWidget(m_stack);
    for (const QString& pageID : path)
        m_stack->push(buildPage(pageID));
}

QWidget* NativePlaySheet::buildHeader()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("play.header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    const double titleSize = NativeTypography::scaledMetric(22, ViewEnvironment::values(this).typeSize);
    auto* title = new NativeText(text("e1.playTitle"),
                                 NativeTypography(NativeTextRole::title, false, titleSize, QFont::DemiBold), header);
    title->setObjectName(QStringLiteral("play.title"));
    title->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
    title->setWraps(true);
    title->setAccessibleDescription(QStringLiteral("heading"));
    titles->addWidget(title);
    QStringList names;
    for (const QString& part : {m_name, m_subtitle})
        if (!part.isEmpty())
            names << part;
    auto* namesLine =
        new NativeText(names.join(QStringLiteral(" · ")), NativeTypography(NativeTextRole::detail, true, 13), header);
    namesLine->setObjectName(QStringLiteral("play.names"));
    namesLine->setWraps(true);
    namesLine->setMaximumHeight(namesLine->fontMetrics().lineSpacing() * 2 + 2);
    titles->addWidget(namesLine);
    row->addLayout(titles, 1);
    auto* close = new CloseCircle(header);
    connect(close, &QAbstractButton::clicked, this, &NativePlaySheet::dismiss);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* NativePlaySheet::buildRoot()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("play.root"));
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("play.content"));
    auto* stackColumn = new QVBoxLayout(content);
    stackColumn->setSpacing(m_board ? 20 : 12);
    stackColumn->setContentsMargins(16, 12, 16, 16);
    const NativePlaySheetActivate activate = activator();
    if (m_board) {
        for (const NativePlaySheetGroup& group : m_arrangement.groups) {
            QVBoxLayout* groupBlock = block(content, 8);
            groupBlock->addWidget(nativePlaySheetSectionHeader(group.title, content));
            groupBlock->addWidget(new NativePlaySheetTileGrid(group.entries, m_metrics,
                                                              m_arrangement.topPicks().size() == 1, activate, content));
            stackColumn->addLayout(groupBlock);
        }
        if (!m_arrangement.stage.isEmpty()) {
            QVBoxLayout* moves = block(content, 8);
            auto* header = nativePlaySheetSectionHeader(text("play.group_moves"), content);
            header->setObjectName(QStringLiteral("play.moves"));
            moves->addWidget(header);
            auto* chips = new QWidget;
            auto* chipRow = new QHBoxLayout(chips);
            chipRow->setContentsMargins(4, 0, 4, 0);
            chipRow->setSpacing(8);
            for (const NativePlaySheetEntry& entry : m_arrangement.stage)
                chipRow->addWidget(nativePlaySheetMoveChip(entry, activate, chips), 0, Qt::AlignVCenter);
            chipRow->addStretch(1);
            auto* scroll = scrollPage(chips, content);
            scroll->setWidgetResizable(false);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            chips->adjustSize();
            scroll->setFixedHeight(chips->sizeHint().height());
            moves->addWidget(scroll);
            stackColumn->addLayout(moves);
        }
    } else {
        const QList<NativePlaySheetEntry> top = m_arrangement.topPicks();
        if (!top.isEmpty()) {
            auto* grid = new NativePlaySheetTileGrid(top, m_metrics, top.size() == 1, activate, content);
            grid->setObjectName(QStringLiteral("play.top"));
            stackColumn->addWidget(grid);
        }
        for (const NativePlaySheetGroup& section : m_arrangement.sections()) {
            QVBoxLayout* sectionBlock = block(content, 8);
            if (!section.title.isEmpty())
                sectionBlock->addWidget(nativePlaySheetSectionHeader(section.title, content));
            auto* card = new NativePlaySheetRowsCard(section.entries, m_metrics, activate, content);
            card->setObjectName(QStringLiteral("play.section.") + section.id);
            sectionBlock->addWidget(card);
            stackColumn->addLayout(sectionBlock);
        }
    }
    stackColumn->addStretch(1);
    column->addWidget(scrollPage(content, root), 1);
    return root;
}

QWidget* NativePlaySheet::buildPage(const QString& pageID)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("play.page.") + pageID);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QHash<QString, NativePlaySheetEntry> table = m_arrangement.pageTable();
    const auto found = table.find(pageID);

    auto* bar = new QWidget(page);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 12, 8);
    auto* backButton = new NativeButton(text("ui.back"), bar);
    backButton->setObjectName(QStringLiteral("play.page.back"));
    backButton->setStyle(NativeRoomPressStyle{});
    backButton->setSymbol(QStringLiteral("chevron.left"));
    backButton->setIconOnly(true);
    connect(backButton, &QAbstractButton::clicked, this, [this] { back(); });
    barRow->addWidget(backButton);
    auto* title = new NativeText(found != table.end() ? found->title : QString(),
                                 NativeTypography(NativeTextRole::headline, true, 15), bar);
    title->setObjectName(QStringLiteral("play.page.title"));
    title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(title, 1);
    if (found != table.end()) {
        auto* close = new NativeButton(text("adopt.detail.close"), bar);
        close->setObjectName(QStringLiteral("play.page.close"));
        close->setStyle(NativeQuietButtonStyle{});
        connect(close, &QAbstractButton::clicked, this, &NativePlaySheet::dismiss);
        barRow->addWidget(close);
    }
    column->addWidget(bar);
    if (found == table.end()) {
        column->addStretch(1);
        return page;
    }

    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(20, 16, 20, 16);
    rows->setSpacing(16);
    if (m_pageHeader)
        if (QWidget* header = m_pageHeader(pageID))
            rows->addWidget(header);
    rows->addWidget(new NativePlaySheetRowsCard(found->page, m_metrics, activator(), content));
    rows->addStretch(1);
    column->addWidget(scrollPage(content, page), 1);
    return page;
}

void NativePlaySheet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool wasCompact = m_metrics.compact();
    m_metrics.viewportWidth = event->size().width();
    if (m_metrics.compact() != wasCompact)
        rebuild();
}

void NativePlaySheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    NativeShapes::fill(painter, QRectF(rect()), sheetCorner,
                       NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
