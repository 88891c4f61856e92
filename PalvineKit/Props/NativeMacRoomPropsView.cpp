#include "PalvineKit/Props/NativeMacRoomPropsView.h"

#include "PalvineKit/ChatThread/NativeChipFlow.h"
#include "PalvineKit/Places/NativePlaceLabel.h"
#include "PalvineKit/Places/NativePlacePill.h"
#include "PalvineKit/Props/NativeB2Keepsake.h"
#include "PalvineKit/Props/NativeGiftPicture.h"
#include "PalvineKit/Props/NativePropsTileCell.h"
#include "PalvineKit/Props/NativeToolPillStyle.h"
#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace palvine {

namespace {

using namespace NativePropsShelf;

QFont systemFont(const NativeEnvironmentValues& env, double size, QFont::Weight weight,
                 NativeFontDesign design = NativeFontDesign::standard)
{
    return NativeFonts::systemFont(size, weight, design, env.locale);
}

NativePlaceLabel* label(const QString& text, double size, QFont::Weight weight,
                        std::function<QColor(const NativeEnvironmentValues&)> color, bool wraps = false,
                        NativeFontDesign design = NativeFontDesign::standard)
{
    auto* result = new NativePlaceLabel(
        text,
        [size, weight, design](const NativeEnvironmentValues& env) { return systemFont(env, size, weight, design); },
        std::move(color), wraps);
    result->setTextFormat(Qt::PlainText);
    return result;
}

QColor ink(const NativeEnvironmentValues& env)
{
    return NativeCreationStyle::ink(env.scheme);
}
QColor muted(const NativeEnvironmentValues& env)
{
    return NativeCreationStyle::mutedInk(env.scheme);
}

QString copy(const QString& key)
{
    return NativeCopy::text(key, NativeCopy::locale());
}

// A widget that paints a rounded fill behind its children.
class Surface : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&, const NativeEnvironmentValues&)>;
    Surface(Paint paint, QWidget* parent = nullptr) : QWidget(parent), m_paint(std::move(paint))
    {
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, rect(), ViewEnvironment::values(this));
    }

private:
    Paint m_paint;
};

Surface::Paint rounded(double radius, std::function<QColor(const NativeEnvironmentValues&)> color)
{
    return [radius, color](QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        painter.fillPath(path, color(env));
    };
}

// The gift symbol standing in for a prop without a picture.
class GiftSymbol : public QWidget {
public:
    explicit GiftSymbol(double size) : m_size(size) { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QRectF symbol(0, 0, m_size, m_size);
        symbol.moveCenter(QRectF(rect()).center());
        NativeSymbols::paint(painter, QStringLiteral("gift"), symbol,
                             NativeCreationStyle::warmRed(ViewEnvironment::values(this).scheme));
    }

private:
    double m_size;
};

// Lays tiles out in as many columns of at least 88 points as fit, 8 apart, rows 16 apart.
class TileGrid : public QWidget {
public:
    static constexpr int minimumColumn = 88;
    static constexpr int columnGap = 8;
    static constexpr int rowGap = 16;

    void add(QWidget* cell)
    {
        cell->setParent(this);
        m_cells.append(cell);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return {minimumColumn * 3, heightForWidth(minimumColumn * 3 + columnGap * 2)}; }
    QSize minimumSizeHint() const override { return {minimumColumn, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    int place(int width, bool apply) const
    {
        if (m_cells.isEmpty())
            return 0;
        const int columns = std::max(1, (width + columnGap) / (minimumColumn + columnGap));
        const double column = double(width - columnGap * (columns - 1)) / columns;
        int y = 0;
        int rowHeight = 0;
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            const int c = int(i % columns);
            if (c == 0 && i > 0) {
                y += rowHeight + rowGap;
                rowHeight = 0;
            }
            const int height = m_cells[i]->sizeHint().height();
            rowHeight = std::max(rowHeight, height);
            if (apply)
                m_cells[i]->setGeometry(int(c * (column + columnGap)), y, int(column), height);
        }
        return y + rowHeight;
    }

    QList<QWidget*> m_cells;
};

// A shelf chip: a capsule, ink-filled for the current shelf.
class ShelfChip : public QAbstractButton {
public:
    ShelfChip(const QString& title, bool current) : m_current(current)
    {
        ViewEnvironment::track(this);
        setText(title);
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        // The current shelf's chip carries the selected state.
        setCheckable(true);
        setChecked(current);
    }
    bool current() const { return m_current; }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(text()) + 24)), 28};
    }
    QFont font() const
    {
        return systemFont(ViewEnvironment::values(this), 12, m_current ? QFont::Bold : QFont::Medium);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        const bool dark = scheme == ColorScheme::dark;
        QColor fill = NativeCreationStyle::ink(scheme);
        QColor text = dark ? NativeCreationStyle::deepInk() : NativeCreationStyle::paper(scheme);
        if (!m_current) {
            fill.setAlphaF(dark ? 0.14 : 0.07);
            text = NativeCreationStyle::ink(scheme);
        }
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, fill);
        painter.setFont(font());
        painter.setPen(text);
        painter.drawText(rect(), Qt::AlignCenter, this->text());
    }

private:
    bool m_current;
};

// A plain full-width button around a content widget.
class PlainButton : public QAbstractButton {
public:
    explicit PlainButton(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

class Divider : public QWidget {
public:
    Divider()
    {
        setFixedHeight(1);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::hairline(ViewEnvironment::values(this).scheme));
    }
};

QString shelfTitle(Shelf shelf)
{
    switch (shelf) {
    case Shelf::box:
        return macLocalized(QStringLiteral("mac.gifts.shelf.box"));
    case Shelf::room:
        return macLocalized(QStringLiteral("mac.gifts.shelf.room"));
    case Shelf::stored:
        return macLocalized(QStringLiteral("mac.gifts.shelf.stored"));
    case Shelf::book:
        return copy(QStringLiteral("b2.gift_book"));
    }
    return {};
}

QString spotName(const QString& id)
{
    return copy(QStringLiteral("b2.spot_") + id);
}

} // namespace

NativeMacRoomPropsView::NativeMacRoomPropsView(PalvineClient* client, QString petID, QString name, Changed changed,
                                               QWidget* parent)
    : QWidget(parent), m_session(new NativePropsSession(client, std::move(petID), this)), m_name(std::move(name)),
      m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("gifts.page"));
    ViewEnvironment::track(this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_header = new QWidget;
    m_layout->addWidget(m_header);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_layout->addWidget(m_scroll, 1);
    m_footer = new QWidget;
    m_layout->addWidget(m_footer);
    connect(m_session, &NativePropsSession::changed, this, &NativeMacRoomPropsView::sessionChanged);
    rebuildNow();
}

NativeMacRoomPropsView::~NativeMacRoomPropsView()
{
    if (m_sheet)
        m_sheet->dismiss();
}

void NativeMacRoomPropsView::setRoomPage(std::function<void(QString)> roomPage)
{
    m_roomPage = std::move(roomPage);
    scheduleRebuild();
}

QList<NativeMacRoomPropsView::Tile> NativeMacRoomPropsView::tiles() const
{
    return NativePropsShelf::tiles(m_session->data(), m_shelf, m_session->room());
}

void NativeMacRoomPropsView::setShelf(Shelf shelf)
{
    if (shelf == m_shelf)
        return;
    m_shelf = shelf;
    m_chosen.reset();
    m_lockedNotice = false;
    scheduleRebuild();
}

void NativeMacRoomPropsView::tap(const Tile& tile)
{
    if (m_session->busy() || !m_session->pending().isNull())
        return;
    if (tile.locked()) {
        m_chosen.reset();
        m_lockedNotice = true;
    } else if (m_chosen == tile.id) {
        m_chosen.reset();
        m_lockedNotice = false;
    } else {
        m_chosen = tile.id;
        m_lockedNotice = false;
    }
    scheduleRebuild();
}

void NativeMacRoomPropsView::notePicture(bool failed, const QString& prop)
{
    const qsizetype before = m_failedPictures.size();
    if (failed)
        m_failedPictures.insert(prop);
    else
        m_failedPictures.remove(prop);
    if (m_failedPictures.size() != before)
        scheduleRebuild();
}

void NativeMacRoomPropsView::sessionChanged()
{
    if (!(m_session->data() == m_lastData)) {
        m_lastData = m_session->data();
        const QList<Tile> current = tiles();
        if (m_chosen &&
            std::none_of(current.cbegin(), current.cend(), [&](const Tile& tile) { return tile.id == *m_chosen; }))
            m_chosen.reset();
        m_lockedNotice = false;
        const QList<QString> defined = definedProps(m_session->data());
        m_failedPictures.intersect(QSet<QString>(defined.cbegin(), defined.cend()));
    }
    scheduleRebuild();
}

void NativeMacRoomPropsView::scheduleRebuild()
{
    m_rebuild.schedule();
}

void NativeMacRoomPropsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loads)
        return;
    NativePropsSession* session = m_session;
    m_appear.start([session](CancellationToken) { return session->load(false); });
}

void NativeMacRoomPropsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_appear.cancel();
    m_session->stop();
}

void NativeMacRoomPropsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_titleFits != titleFits(width()))
        scheduleRebuild();
}

bool NativeMacRoomPropsView::titleFits(int width) const
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QFontMetricsF title(systemFont(env, 18, QFont::Bold, NativeFontDesign::serif));
    const QFontMetricsF free(systemFont(env, 11, QFont::DemiBold));
    const double needed = title.horizontalAdvance(macLocalized(QStringLiteral("mac.gifts.title")).arg(m_name)) + 6 +
                          free.horizontalAdvance(macLocalized(QStringLiteral("mac.gifts.free")));
    return width <= 0 || needed <= width - 32;
}

void NativeMacRoomPropsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
}

void NativeMacRoomPropsView::startAction(std::function<QCoro::Task<void>()> action)
{
    m_action.start([action](CancellationToken) { return action(); });
}

void NativeMacRoomPropsView::rebuildNow()
{
    m_rebuild.done();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    const bool enabled = m_session->enabled();
    const JSONValue& data = m_session->data();

    // Header.
    QWidget* header = this->header();
    delete m_layout->replaceWidget(m_header, header); // the old item is ours to delete
    m_header->hide();
    m_header->deleteLater();
    m_header = header;

    // Sections.
    auto* content = new Surface([](QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) {
        painter.fillRect(rect, NativeCreationStyle::canvas(env.scheme));
    });
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(14, 0, 14, 12);
    sections->setSpacing(12);
    if (m_session->busy() && data.isNull()) {
        auto* skeleton = new NativeSkeleton(copy(QStringLiteral("native.loading")), 3);
        skeleton->setObjectName(QStringLiteral("gifts.loading"));
        sections->addWidget(skeleton);
    }
    if (m_session->loadFailed() || !m_failedPictures.isEmpty())
        sections->addWidget(failureNotice());
    if (m_session->error() && !m_session->loadFailed()) {
        NativePropsSession* session = m_session;
        const Changed changed = m_changed;
        auto* failure =
            new NativeInlineFailure(*m_session->error(), std::nullopt, NativeInlineFailure::Surface::inlineSurface,
                                    [session, changed]() -> QCoro::Task<void> {
                                        if (session->pending().isNull())
                                            co_await session->load(false);
                                        else
                                            co_await session->retryPending(changed);
                                    });
        failure->setObjectName(QStringLiteral("gifts.error"));
        sections->addWidget(failure);
    }
    if (m_lockedNotice) {
        auto* notice = new NativeText(macLocalized(QStringLiteral("mac.gifts.waitNotice")),
                                      NativeTypography(NativeTextRole::callout, true, 13));
        notice->setWraps(true);
        notice->setObjectName(QStringLiteral("gifts.lockedNotice"));
        sections->addWidget(notice);
    }
    if (enabled) {
        if (m_shelf == Shelf::book) {
            sections->addWidget(book());
        } else {
            const QList<Tile> shelfTiles = tiles();
            sections->addWidget(tileGrid(shelfTiles));
            if (shelfTiles.isEmpty()) {
                auto* empty = new NativeEmptyState(
                    NativeIllustrationName::gifts,
                    copy(m_shelf == Shelf::room ? QStringLiteral("b2.no_spot") : QStringLiteral("b2.gift_note")));
                empty->setObjectName(QStringLiteral("gifts.empty"));
                sections->addWidget(empty);
            }
        }
        auto* note = label(copy(QStringLiteral("b2.gift_note")), 11, QFont::Normal, muted, true);
        note->setObjectName(QStringLiteral("gifts.note"));
        sections->addWidget(note);
    } else if (!m_session->busy() && !m_session->error()) {
        NativePropsSession* session = m_session;
        QPointer<NativeMacRoomPropsView> self(this);
        auto* unavailable = new NativeBondUnavailable([self, session] {
            if (self)
                self->m_retry.start([session](CancellationToken) { return session->load(false); });
        });
        unavailable->setObjectName(QStringLiteral("gifts.unavailable"));
        sections->addWidget(unavailable);
    }
    sections->addStretch(1);
    if (QWidget* previous = m_scroll->takeWidget()) {
        previous->hide();
        previous->deleteLater();
    }
    m_scroll->setWidget(content);
    QTimer::singleShot(0, m_scroll, [scroll = QPointer<QScrollArea>(m_scroll), scrolled] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scrolled);
    });

    // Chosen row and banner.
    auto* footer = new QWidget;
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(0);
    if (enabled && m_chosen) {
        const QList<Tile> shelfTiles = tiles();
        const auto chosen = std::find_if(shelfTiles.cbegin(), shelfTiles.cend(),
                                         [&](const Tile& tile) { return tile.id == *m_chosen; });
        if (chosen != shelfTiles.cend()) {
            auto* glass = new Surface([](QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) {
                NativeGlassChrome{NativeGlassKind::frost, 20, false}.paint(painter, rect, env);
            });
            glass->setObjectName(QStringLiteral("gifts.chosen"));
            auto* row = new QHBoxLayout(glass);
            row->setContentsMargins(10, 8, 8, 8);
            row->setSpacing(10);
            row->addWidget(actionRow(*chosen));
            auto* padded = new QWidget;
            auto* padding = new QVBoxLayout(padded);
            padding->setContentsMargins(12, 12, 12, 12);
            padding->addWidget(glass);
            footerLayout->addWidget(padded);
        }
    }
    if (enabled && m_shelf == Shelf::book)
        if (QWidget* banner = keepsakeBanner())
            footerLayout->addWidget(banner);
    delete m_layout->replaceWidget(m_footer, footer);
    m_footer->hide();
    m_footer->deleteLater();
    m_footer = footer;
}

QWidget* NativeMacRoomPropsView::header()
{
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(16, 6, 16, 10);
    layout->setSpacing(10);

    const QString titleText = macLocalized(QStringLiteral("mac.gifts.title")).arg(m_name);
    const QString freeText = macLocalized(QStringLiteral("mac.gifts.free"));
    auto* title = label(titleText, 18, QFont::Bold, ink, false, NativeFontDesign::serif);
    title->setObjectName(QStringLiteral("gifts.title"));
    auto* free = label(freeText, 11, QFont::DemiBold, muted);
    free->setObjectName(QStringLiteral("gifts.free"));
    // Beside each other when both fit on one line at their natural size, else the note below.
    const bool fits = titleFits(width());
    m_titleFits = fits;
    auto* titleRow = new QWidget;
    QBoxLayout* rowLayout = fits ? static_cast<QBoxLayout*>(new QHBoxLayout(titleRow))
                                 : static_cast<QBoxLayout*>(new QVBoxLayout(titleRow));
    rowLayout->setContentsMargins(0, 0, 0, 0);
    if (fits) {
        rowLayout->setSpacing(6);
        rowLayout->addWidget(title, 0, Qt::AlignBaseline);
        rowLayout->addStretch(1);
        rowLayout->addWidget(free, 0, Qt::AlignBaseline);
    } else {
        rowLayout->setSpacing(2);
        title->setWordWrap(true);
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        rowLayout->addWidget(title);
        rowLayout->addWidget(free);
    }
    layout->addWidget(titleRow);

    auto* chips = new QWidget;
    auto* flow = new NativeChipFlow(6, chips);
    for (Shelf shelf : allShelves()) {
        QString text = shelfTitle(shelf);
        if (shelf == Shelf::room) {
            const qsizetype count = roomCount(m_session->data(), m_session->room());
            if (count >= 1)
                text += QStringLiteral(" · ") + QLocale(NativeCopy::locale()).toString(qint64(count));
        }
        auto* chip = new ShelfChip(text, shelf == m_shelf);
        chip->setObjectName(QStringLiteral("gifts.shelf.") + rawValue(shelf));
        connect(chip, &QAbstractButton::clicked, this, [this, shelf] { setShelf(shelf); });
        flow->addWidget(chip);
    }
    layout->addWidget(chips);
    return header;
}

QWidget* NativeMacRoomPropsView::picture(const QString& prop)
{
    const QString reference = pictureReference(m_session->data(), prop);
    if (reference.isEmpty())
        return new GiftSymbol(22);
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, 8, 8, 8);
    QPointer<NativeMacRoomPropsView> self(this);
    auto* gift = new NativeGiftPicture(m_session->client(), reference, m_pictureAttempt, [self, prop](bool failed) {
        if (self)
            self->notePicture(failed, prop);
    });
    gift->setObjectName(QStringLiteral("gifts.picture.") + prop);
    layout->addWidget(gift);
    return frame;
}

QWidget* NativeMacRoomPropsView::tileGrid(const QList<Tile>& shelfTiles)
{
    auto* grid = new TileGrid;
    grid->setObjectName(QStringLiteral("gifts.grid"));
    const JSONValue& data = m_session->data();
    const bool blocked = m_session->busy() || !m_session->pending().isNull();
    for (const Tile& tile : shelfTiles) {
        NativePropsTileCell::Look look;
        look.name = m_session->displayName(tile.prop);
        look.locked = tile.locked();
        look.selected = m_chosen == tile.id;
        const bool given = givenByUser(data, tile.prop);
        look.badge = look.locked ? NativePropsTileCell::Badge::lock
                     : given     ? NativePropsTileCell::Badge::given
                                 : NativePropsTileCell::Badge::none;
        look.status = macLocalized(look.locked ? QStringLiteral("mac.gifts.wait")
                                   : given     ? QStringLiteral("mac.gifts.given")
                                               : QStringLiteral("mac.gifts.canGive"));
        if (const std::optional<qint64> step = levelStep(look.locked, boxEntry(data, tile.prop)))
            look.level = macFormat(QStringLiteral("mac.gifts.level"), {{QStringLiteral("n"), QString::number(*step)}});
        auto* cell = new NativePropsTileCell(look, picture(tile.prop));
        cell->setObjectName(QStringLiteral("gifts.tile.") + tile.id);
        cell->setEnabled(!blocked);
        connect(cell, &QAbstractButton::clicked, this, [this, tile] { tap(tile); });
        grid->add(cell);
    }
    return grid;
}

QWidget* NativeMacRoomPropsView::failureNotice()
{
    const QString text = m_failedPictures.isEmpty()
                             ? macLocalized(QStringLiteral("mac.gifts.loadFailure"))
                             : macFormat(QStringLiteral("mac.gifts.missing"),
                                         {{QStringLiteral("n"), QString::number(m_failedPictures.size())}});
    auto* notice = new Surface(
        rounded(12, [](const NativeEnvironmentValues& env) { return NativeCreationStyle::cream(env.scheme); }));
    notice->setObjectName(QStringLiteral("gifts.failure"));
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    auto* symbol = new NativeSymbolView(QStringLiteral("exclamationmark.circle"), 14, QSizeF(16, 16));
    symbol->setColor(NativeCreationStyle::gold(ViewEnvironment::values(this).scheme));
    row->addWidget(symbol);
    auto* message = label(
        text, 12, QFont::Normal,
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::gold(env.scheme); }, true);
    message->setObjectName(QStringLiteral("gifts.failure.text"));
    row->addWidget(message, 1);
    auto* retry = new NativeButton(macLocalized(QStringLiteral("mac.gifts.retry")));
    retry->setStyle(NativeToolPillStyle{false, 32});
    retry->setObjectName(QStringLiteral("gifts.retry"));
    retry->setEnabled(!m_session->busy());
    connect(retry, &QAbstractButton::clicked, this, &NativeMacRoomPropsView::retryFailure);
    row->addWidget(retry);
    return notice;
}

void NativeMacRoomPropsView::retryFailure()
{
    NativePropsSession* session = m_session;
    QPointer<NativeMacRoomPropsView> self(this);
    m_retry.start([session](CancellationToken) { return session->load(false); },
                  [self](bool applied) {
                      if (!self || !applied)
                          return;
                      self->m_failedPictures.clear();
                      ++self->m_pictureAttempt;
                      self->scheduleRebuild();
                  });
}

QWidget* NativeMacRoomPropsView::actionRow(const Tile& tile)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* thumb = new Surface(rounded(12, [](const NativeEnvironmentValues& env) {
        QColor wash = NativeCreationStyle::warmRed(env.scheme);
        wash.setAlphaF(0.08);
        return wash;
    }));
    thumb->setFixedSize(40, 40);
    auto* thumbLayout = new QVBoxLayout(thumb);
    thumbLayout->setContentsMargins(0, 0, 0, 0);
    thumbLayout->addWidget(picture(tile.prop));
    layout->addWidget(thumb);

    auto* texts = new QWidget;
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(2);
    auto* name = label(m_session->displayName(tile.prop), 13, QFont::Bold, ink);
    name->setObjectName(QStringLiteral("gifts.chosen.name"));
    textLayout->addWidget(name);
    const bool spots = !m_session->spots().isEmpty();
    if (tile.kind == Tile::Kind::locked || tile.kind == Tile::Kind::unfilmed || !spots) {
        const QString key = tile.kind == Tile::Kind::locked     ? QStringLiteral("b2.gift_locked")
                            : tile.kind == Tile::Kind::unfilmed ? QStringLiteral("b2.gift_unfilmed")
                                                                : QStringLiteral("b2.no_spot");
        auto* status = label(copy(key), 11, QFont::Normal, muted, true);
        status->setObjectName(QStringLiteral("gifts.chosen.status"));
        textLayout->addWidget(status);
    } else {
        const QString spot = m_session->spot();
        const QString text = tile.kind == Tile::Kind::standing
                                 ? copy(QStringLiteral("b2.move_gift"))
                                 : macLocalized(QStringLiteral("mac.gifts.placeAt"))
                                       .arg(spot.isEmpty() ? QString(QChar(0x2014)) : spotName(spot));
        auto* menuButton = new QToolButton;
        menuButton->setObjectName(QStringLiteral("gifts.position"));
        menuButton->setText(text);
        menuButton->setAccessibleName(copy(QStringLiteral("b2.position")));
        menuButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        menuButton->setLayoutDirection(Qt::RightToLeft);
        menuButton->setAutoRaise(true);
        menuButton->setPopupMode(QToolButton::InstantPopup);
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        menuButton->setFont(systemFont(env, 11, QFont::Medium));
        menuButton->setIcon(QIcon(NativeSymbols::pixmap(
            QStringLiteral("chevron.down"), 8, NativeCreationStyle::mutedInk(env.scheme), devicePixelRatioF())));
        menuButton->setIconSize(QSize(8, 8));
        QPalette palette = menuButton->palette();
        palette.setColor(QPalette::ButtonText, NativeCreationStyle::mutedInk(env.scheme));
        menuButton->setPalette(palette);
        menuButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"
                                                 "QToolButton::menu-indicator { image: none; }"));
        auto* menu = new QMenu(menuButton);
        menu->setObjectName(QStringLiteral("gifts.position.menu"));
        for (const JSONValue& spotRecord : m_session->spots()) {
            const QString id = spotRecord["id"].string();
            QAction* action = menu->addAction(spotName(id));
            action->setObjectName(QStringLiteral("gifts.spot.") + id);
            connect(action, &QAction::triggered, this, [this, tile, id] {
                if (tile.kind == Tile::Kind::standing) {
                    NativePropsSession* session = m_session;
                    const JSONValue item = tile.item;
                    const Changed changed = m_changed;
                    startAction([session, item, id, changed] { return session->move(item, id, changed); });
                } else {
                    m_session->setSpot(id);
                }
            });
        }
        menuButton->setMenu(menu);
        textLayout->addWidget(menuButton, 0, Qt::AlignLeft | Qt::AlignAbsolute);
    }
    layout->addWidget(texts, 1);
    layout->addSpacing(6);

    NativePropsSession* session = m_session;
    const Changed changed = m_changed;
    NativePlacePill* button = nullptr;
    switch (tile.kind) {
    case Tile::Kind::standing: {
        button = new NativePlacePill(copy(QStringLiteral("b2.store_gift")), NativePlacePill::Kind::quiet, true);
        button->setObjectName(QStringLiteral("gifts.store"));
        const JSONValue item = tile.item;
        connect(button, &QAbstractButton::clicked, this, [this, session, item, changed] {
            startAction([session, item, changed] { return session->move(item, std::nullopt, changed); });
        });
        break;
    }
    case Tile::Kind::place: {
        button = new NativePlacePill(copy(QStringLiteral("b2.place_gift")), NativePlacePill::Kind::primary, true);
        button->setObjectName(QStringLiteral("gifts.place"));
        button->setEnabled(!m_session->spot().isEmpty());
        const QString prop = tile.prop;
        const std::optional<QString> gift = tile.gift;
        connect(button, &QAbstractButton::clicked, this, [this, session, prop, gift, changed] {
            startAction([session, prop, gift, changed] { return session->place(prop, gift, changed); });
        });
        break;
    }
    case Tile::Kind::give: {
        button = new NativePlacePill(macLocalized(QStringLiteral("mac.gifts.give")).arg(m_name),
                                     NativePlacePill::Kind::primary, true);
        button->setObjectName(QStringLiteral("gifts.give"));
        button->setEnabled(!m_session->spot().isEmpty());
        const QString prop = tile.prop;
        connect(button, &QAbstractButton::clicked, this, [this, session, prop, changed] {
            startAction([session, prop, changed] { return session->place(prop, std::nullopt, changed); });
        });
        break;
    }
    case Tile::Kind::locked:
    case Tile::Kind::unfilmed:
        break;
    }
    if (button)
        layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

QWidget* NativeMacRoomPropsView::book()
{
    auto* book = new QWidget;
    book->setObjectName(QStringLiteral("gifts.book"));
    auto* layout = new QVBoxLayout(book);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const JSONValue::Array sorted = bookGifts(m_session->data());
    for (const QString& month : bookMonths(sorted)) {
        auto* section = new QWidget;
        section->setObjectName(QStringLiteral("gifts.month.") + month);
        auto* sectionLayout = new QVBoxLayout(section);
        sectionLayout->setContentsMargins(0, 6, 0, 0);
        sectionLayout->setSpacing(0);
        auto* heading = new NativeText(monthTitle(month, NativeCopy::locale()),
                                       NativeTypography(NativeTextRole::footnote, true, 12, QFont::DemiBold));
        heading->setObjectName(QStringLiteral("gifts.month.title"));
        sectionLayout->addWidget(heading);
        for (const JSONValue& gift : monthGifts(sorted, month)) {
            sectionLayout->addWidget(bookRow(gift, true));
            sectionLayout->addWidget(new Divider);
        }
        layout->addWidget(section);
    }
    return book;
}

QWidget* NativeMacRoomPropsView::bookRow(const JSONValue& gift, bool clickable)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(10);
    auto* thumb = new Surface(
        rounded(10, [](const NativeEnvironmentValues& env) { return NativeCreationStyle::card(env.scheme); }));
    thumb->setFixedSize(36, 36);
    auto* thumbLayout = new QVBoxLayout(thumb);
    thumbLayout->setContentsMargins(0, 0, 0, 0);
    const QString prop = gift["propId"].string();
    const QString url = gift["keepsake"]["url"].string();
    if (prop.isEmpty() && !url.isEmpty()) {
        QPointer<NativeMacRoomPropsView> self(this);
        thumbLayout->addWidget(new NativeGiftPicture(m_session->client(), url, m_pictureAttempt, {}));
    } else {
        thumbLayout->addWidget(picture(prop));
    }
    row->addWidget(thumb);

    auto* texts = new QWidget;
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(2);
    const QString title = prop.isEmpty() ? gift["keepsake"]["title"].string() : m_session->displayName(prop);
    auto* titleText = new NativeText(title, NativeTypography(NativeTextRole::callout, true, 13, QFont::DemiBold));
    titleText->setObjectName(QStringLiteral("gifts.row.title"));
    textLayout->addWidget(titleText);
    auto* detail = new NativeText(giftDetail(gift, QLocale::system().name()),
                                  NativeTypography(NativeTextRole::footnote, true, 12));
    detail->setObjectName(QStringLiteral("gifts.row.detail"));
    detail->setWraps(true);
    detail->setMaximumHeight(detail->fontMetrics().lineSpacing() * 2 + 2);
    textLayout->addWidget(detail);
    row->addWidget(texts, 1);
    auto* where = new NativeText(whereabouts(m_session->data(), m_session->room(), gift),
                                 NativeTypography(NativeTextRole::footnote, true, 12));
    where->setObjectName(QStringLiteral("gifts.row.where"));
    row->addWidget(where);
    if (!clickable)
        return content;
    auto* button = new PlainButton(content);
    button->setObjectName(QStringLiteral("gifts.row.") + gift.lifeID());
    button->setAccessibleName(title);
    connect(button, &QAbstractButton::clicked, this, [this, gift] { openGift(gift); });
    return button;
}

QWidget* NativeMacRoomPropsView::keepsakeBanner()
{
    const JSONValue::Array gifts = m_session->data()["gifts"].array();
    if (std::none_of(gifts.cbegin(), gifts.cend(), [](const JSONValue& gift) { return !gift["keepsake"].isNull(); }))
        return nullptr;
    auto* card = new Surface(
        rounded(14, [](const NativeEnvironmentValues& env) { return NativeCreationStyle::card(env.scheme); }));
    card->setObjectName(QStringLiteral("gifts.banner"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    layout->addWidget(label(copy(QStringLiteral("trip_card.keepsake_kept")), 12, QFont::Normal, ink, true));
    if (m_roomPage) {
        auto* board = new NativeButton(copy(QStringLiteral("ui.board")));
        board->setObjectName(QStringLiteral("gifts.board"));
        ViewEnvironment::setTint(board, NativeCreationStyle::primaryFace());
        const std::function<void(QString)> roomPage = m_roomPage;
        connect(board, &QAbstractButton::clicked, this, [roomPage] { roomPage(QStringLiteral("board")); });
        layout->addWidget(board, 0, Qt::AlignLeft);
    }
    auto* padded = new QWidget;
    auto* padding = new QVBoxLayout(padded);
    padding->setContentsMargins(12, 12, 12, 12);
    padding->addWidget(card);
    return padded;
}

void NativeMacRoomPropsView::openGift(const JSONValue& gift)
{
    closeGift();
    m_openedGift = gift;
    QPointer<NativeMacRoomPropsView> self(this);
    m_sheet = NativeSheetHost::present(window(), keepsakeSheet(gift), false, [self] {
        if (self) {
            self->m_sheet = nullptr;
            self->m_openedGift.reset();
        }
    });
}

void NativeMacRoomPropsView::closeGift()
{
    m_openedGift.reset();
    if (m_sheet) {
        NativeSheetHost* sheet = m_sheet;
        m_sheet = nullptr;
        sheet->dismiss();
    }
}

QWidget* NativeMacRoomPropsView::keepsakeSheet(const JSONValue& gift)
{
    auto* sheet = new Surface(
        rounded(18, [](const NativeEnvironmentValues& env) { return NativeCreationStyle::paper(env.scheme); }));
    sheet->setObjectName(QStringLiteral("gifts.sheet"));
    sheet->setMinimumWidth(320);
    sheet->resize(460, sheet->height());
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(bookRow(gift, false));
    const JSONValue keepsake = gift["keepsake"];
    if (keepsake.isNull()) {
        const QString line = keepsakeLine(gift);
        if (!line.isEmpty()) {
            auto* body = new NativeText(line, NativeTypography(NativeTextRole::body, true, 14));
            body->setWraps(true);
            body->setObjectName(QStringLiteral("gifts.sheet.line"));
            layout->addWidget(body);
        }
    } else {
        layout->addWidget(new NativeB2Keepsake(m_session->client(), keepsake, m_pictureAttempt));
    }
    auto* done = new NativeButton(copy(QStringLiteral("shell.done")));
    done->setStyle(NativeToolPillStyle{false, 32});
    done->setObjectName(QStringLiteral("gifts.sheet.done"));
    connect(done, &QAbstractButton::clicked, this, &NativeMacRoomPropsView::closeGift);
    layout->addWidget(done, 0, Qt::AlignLeft);
    return sheet;
}

} // namespace palvine
