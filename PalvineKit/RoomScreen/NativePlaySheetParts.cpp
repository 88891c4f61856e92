#include "PalvineKit/RoomScreen/NativePlaySheetParts.h"

#include "PalvineKit/ChatThread/NativeChipStyle.h"
#include "PalvineKit/RoomScreen/NativePlaySheetArrangement.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeRows.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLocale>
#include <QPainter>

namespace palvine {

namespace {

constexpr double disabledOpacity = 0.55;
constexpr double tileCorner = 22;
constexpr double cardCorner = 20;
constexpr double dividerIndent = 58;

void dimWhenDisabled(QWidget* widget, bool disabled)
{
    if (!disabled)
        return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(disabledOpacity);
    widget->setGraphicsEffect(effect);
}

void passClicksThrough(QWidget* owner)
{
    for (QWidget* child : owner->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

std::function<QColor(const NativeEnvironmentValues&)> ink()
{
    return [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); };
}

std::function<QColor(const NativeEnvironmentValues&)> mutedInk()
{
    return [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); };
}

NativeText* titleColumnText(const QString& text, NativeTypography typography, int lines, QWidget* parent)
{
    auto* label = new NativeText(text, typography, parent);
    label->setWraps(lines > 1);
    return label;
}

// The symbol of an entry tinted like its channel's tile; a fixed size in a fixed frame.
class ThemedSymbol : public NativeSymbolView {
public:
    ThemedSymbol(const QString& symbol, double size, double frame, bool coral, QWidget* parent)
        : NativeSymbolView(symbol, size, QSizeF(frame, frame), parent), m_coral(coral)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        setColor(m_coral ? NativeCreationStyle::coral(scheme) : NativeCreationStyle::ink(scheme));
        NativeSymbolView::paintEvent(event);
    }

private:
    bool m_coral;
};

// One line of text cut at its tail when the room is short.
class OneLineText : public NativeText {
public:
    OneLineText(const QString& text, NativeTypography typography, QWidget* parent)
        : NativeText(text, std::move(typography), parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(foregroundColor());
        const QRect box = contentsRect();
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, box.width()));
    }
};

} // namespace

// ---- tile

NativePlaySheetTile::NativePlaySheetTile(const NativePlaySheetEntry& entry, const NativePlaySheetMetrics& metrics,
                                         bool horizontal, NativePlaySheetActivate activate, QWidget* parent)
    : QAbstractButton(parent), m_horizontal(horizontal && !metrics.accessibility)
{
    setObjectName(QStringLiteral("play.tile.") + entry.id);
    setText(entry.title);
    setAccessibleName(entry.title);
    setEnabled(!entry.disabled);
    setCursor(Qt::PointingHandCursor);
    QBoxLayout* box = m_horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    const int padding = int(metrics.tilePadding());
    box->setContentsMargins(padding, padding, padding, padding);
    box->setSpacing(m_horizontal ? 16 : 8);
    if (const auto illustration = NativePlaySheetArrangement::illustration(entry.id))
        box->addWidget(new NativeIllustration(*illustration, 40, true, this), 0,
                       m_horizontal ? Qt::AlignVCenter : Qt::AlignLeft);
    else
        box->addWidget(new NativeUISymbolTile(entry.symbol, entry.channel, this), 0,
                       m_horizontal ? Qt::AlignVCenter : Qt::AlignLeft);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = titleColumnText(entry.title, NativeTypography(NativeTextRole::section, true, 12), 2, this);
    title->setForeground(ink());
    column->addWidget(title);
    if (!metrics.compact() && entry.detail) {
        const NativeTypography metadata(NativeTextRole::metadata, true, 12);
        m_detail = metrics.accessibility ? titleColumnText(*entry.detail, metadata, 2, this)
                                         : new OneLineText(*entry.detail, metadata, this);
        column->addWidget(m_detail);
    }
    if (!m_horizontal)
        column->addStretch(1);
    box->addLayout(column, 1);
    if (!m_horizontal)
        box->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    passClicksThrough(this);
    connect(this, &QAbstractButton::clicked, this, [entry, activate] { activate(entry); });
    ViewEnvironment::track(this);
}

QSize NativePlaySheetTile::sizeHint() const
{
    return layout()->sizeHint();
}

bool NativePlaySheetTile::hitButton(const QPoint& pos) const
{
    return NativeShapes::shape(QRectF(rect()), tileCorner).contains(pos);
}

void NativePlaySheetTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    if (isDown())
        painter.setOpacity(0.8);
    const QRectF box(rect());
    NativeShapes::fill(painter, box, tileCorner, NativeCreationStyle::card(env.scheme));
    NativeShapes::strokeInside(painter, box, tileCorner, withOpacity(NativeCreationStyle::hairline(env.scheme), 0.6),
                               0.5);
}

// ---- tile grid

NativePlaySheetTileGrid::NativePlaySheetTileGrid(const QList<NativePlaySheetEntry>& entries,
                                                 const NativePlaySheetMetrics& metrics, bool horizontalTiles,
                                                 NativePlaySheetActivate activate, QWidget* parent)
    : QWidget(parent), m_columns(entries.size() == 1 || metrics.accessibility ? 1 : 2), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const int row = int(index / m_columns);
        const int column = int(index % m_columns);
        const qsizetype chunkSize = std::min<qsizetype>(m_columns, entries.size() - qsizetype(row) * m_columns);
        auto* tile = new NativePlaySheetTile(entries[index], metrics, horizontalTiles, activate, this);
        m_grid->addWidget(tile, row, column, 1, chunkSize < m_columns ? m_columns : 1);
    }
    for (int column = 0; column < m_columns; ++column)
        m_grid->setColumnStretch(column, 1);
}

// ---- row

NativePlaySheetRow::NativePlaySheetRow(const NativePlaySheetEntry& entry, const NativePlaySheetMetrics& metrics,
                                       NativePlaySheetActivate activate, QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("play.row.") + entry.id);
    setText(entry.title);
    setAccessibleName(entry.title);
    setEnabled(!entry.disabled);
    setCursor(Qt::PointingHandCursor);
    const QString locale = ViewEnvironment::shared().locale();
    if (entry.end.kind == NativePlaySheetEntry::End::Kind::state)
        m_value = NativeCopy::text(entry.end.on ? QStringLiteral("d1.on") : QStringLiteral("d1.off"), locale);
    setAccessibleDescription(m_value);

    auto* row = new QHBoxLayout(this);
    const int vertical = int(metrics.rowVerticalPadding());
    row->setContentsMargins(12, vertical, 12, vertical);
    row->setSpacing(12);
    const double art = metrics.rowArt();
    if (const auto illustration = NativePlaySheetArrangement::illustration(entry.id))
        row->addWidget(new NativeIllustration(*illustration, art, false, this));
    else
        row->addWidget(new ThemedSymbol(
            entry.symbol,
            NativeTypography::scaledSize(NativeTextRole::headline, 15, ViewEnvironment::values(this).typeSize), art,
            false, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* title = titleColumnText(entry.title, NativeTypography(NativeTextRole::body, true, 14), 2, this);
    column->addWidget(title);
    if (entry.detail) {
        auto* detail = new OneLineText(*entry.detail, NativeTypography(NativeTextRole::metadata, true, 12), this);
        detail->setObjectName(QStringLiteral("play.row.detail"));
        column->addWidget(detail);
    }
    row->addLayout(column, 1);
    switch (entry.end.kind) {
    case NativePlaySheetEntry::End::Kind::chevron: {
        if (entry.end.count) {
            m_count = new NativeText(QLocale(locale).toString(*entry.end.count),
                                     NativeTypography(NativeTextRole::metadata, true, 12), this);
            m_count->setObjectName(QStringLiteral("play.row.count"));
            row->addWidget(m_count);
        }
        auto* chevron = new NativeSymbolView(QStringLiteral("chevron.right"), 12, QSizeF(12, 14), this);
        chevron->setColor(mutedInk()(ViewEnvironment::values(this)));
        chevron->setObjectName(QStringLiteral("play.row.chevron"));
        row->addWidget(chevron);
        break;
    }
    case NativePlaySheetEntry::End::Kind::state: {
        auto* mark = new ThemedSymbol(
            entry.end.on ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
            NativeTypography::scaledSize(NativeTextRole::body, 14, ViewEnvironment::values(this).typeSize), 20,
            entry.end.on, this);
        mark->setObjectName(QStringLiteral("play.row.state"));
        if (!entry.end.on)
            mark->setColor(mutedInk()(ViewEnvironment::values(this)));
        row->addWidget(mark);
        break;
    }
    case NativePlaySheetEntry::End::Kind::none:
        break;
    }
    setMinimumHeight(int(metrics.rowMinimumHeight()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    dimWhenDisabled(this, entry.disabled);
    passClicksThrough(this);
    connect(this, &QAbstractButton::clicked, this, [entry, activate] { activate(entry); });
}

QSize NativePlaySheetRow::sizeHint() const
{
    const QSize hint = layout()->sizeHint();
    return {hint.width(), std::max(hint.height(), minimumHeight())};
}

// ---- rows card

NativePlaySheetRowsCard::NativePlaySheetRowsCard(const QList<NativePlaySheetEntry>& entries,
                                                 const NativePlaySheetMetrics& metrics,
                                                 NativePlaySheetActivate activate, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        if (index > 0) {
            auto* divider = new QWidget(this);
            divider->setFixedHeight(1);
            divider->setProperty("divider", true);
            auto* line = new QHBoxLayout;
            line->setContentsMargins(int(dividerIndent), 0, 0, 0);
            line->addWidget(divider);
            column->addLayout(line);
        }
        column->addWidget(new NativePlaySheetRow(entries[index], metrics, activate, this));
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

void NativePlaySheetRowsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    NativeReadingSurface{cardCorner, true}.paintSurface(painter, QRectF(rect()), env);
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property("divider").toBool())
            painter.fillRect(child->geometry(), NativeCreationStyle::divider(env.scheme));
}

// ---- chips and headers

NativeButton* nativePlaySheetMoveChip(const NativePlaySheetEntry& entry, NativePlaySheetActivate activate,
                                      QWidget* parent)
{
    auto* chip = new NativeButton(entry.title, parent);
    chip->setObjectName(QStringLiteral("play.move.") + entry.id);
    chip->setStyle(NativeChipStyle{});
    chip->setEnabled(!entry.disabled);
    dimWhenDisabled(chip, entry.disabled);
    QObject::connect(chip, &QAbstractButton::clicked, chip, [entry, activate] { activate(entry); });
    return chip;
}

NativeText* nativePlaySheetSectionHeader(const QString& title, QWidget* parent)
{
    auto* header = new NativeText(title, NativeTypography(NativeTextRole::section, true, 12), parent);
    header->setContentsMargins(4, 0, 0, 0);
    header->setAccessibleDescription(QStringLiteral("heading"));
    return header;
}

} // namespace palvine
