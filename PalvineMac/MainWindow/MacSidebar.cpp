#include "PalvineMac/MainWindow/MacSidebar.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/MainWindow/MacCompanionAvatar.h"
#include "PalvineMac/MainWindow/MacMainWindowRules.h"
#include "PalvineMac/MainWindow/MacMainWindowText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace palvine {

namespace {

constexpr double cardCorner = 16;

QColor symbolColor(ColorScheme scheme)
{
    return NativeCreationStyle::sidebarSymbol(scheme);
}

QColor tileColor(ColorScheme scheme, bool highlighted)
{
    if (highlighted)
        return NativeCreationStyle::card(scheme);
    return NativeCreationStyle::sidebarTile(scheme);
}

QFont roleFont(NativeTextRole role, const NativeEnvironmentValues& env, std::optional<QFont::Weight> weight = {})
{
    return NativeTypography(role, true, std::nullopt, weight).font(env);
}

} // namespace

MacSidebarCard::MacSidebarCard(bool selected, QWidget* parent) : QAbstractButton(parent), m_selected(selected)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

void MacSidebarCard::paintCard(QPainter& painter) const
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QRectF card = QRectF(rect()).adjusted(1, 1, -1, -2);
    if (isDown() && !env.reduceMotion) {
        const QPointF centre = card.center();
        card.setSize(card.size() * 0.97);
        card.moveCenter(centre);
    }
    painter.setPen(Qt::NoPen);
    if (m_selected) {
        painter.setBrush(withOpacity(NativeCreationStyle::shadowInk(), 0.06));
        painter.drawRoundedRect(card.translated(0, 1), cardCorner, cardCorner);
        painter.setBrush(NativeCreationStyle::card(env.scheme));
    } else if (m_hovered || isDown()) {
        QColor faint = NativeCreationStyle::card(env.scheme);
        faint.setAlphaF(0.55F);
        painter.setBrush(faint);
    } else {
        return;
    }
    painter.drawRoundedRect(card, cardCorner, cardCorner);
}

void MacSidebarCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    hoverChanged(true);
    update();
    QAbstractButton::enterEvent(event);
}

void MacSidebarCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    hoverChanged(false);
    update();
    QAbstractButton::leaveEvent(event);
}

MacSidebarCompanionRow::MacSidebarCompanionRow(MacSidebarRow row, bool selected,
                                               std::function<void(QString, bool)> hover, QWidget* parent)
    : MacSidebarCard(selected, parent), m_row(std::move(row)), m_hover(std::move(hover))
{
    setObjectName(QStringLiteral("sidebar.companion.") + m_row.id);
    setAccessibleName(m_row.name);
}

MacSidebarCompanionRow::~MacSidebarCompanionRow()
{
    if (hovered() && m_hover)
        m_hover(m_row.id, false);
}

void MacSidebarCompanionRow::hoverChanged(bool hovering)
{
    if (m_hover)
        m_hover(m_row.id, hovering);
}

QSize MacSidebarCompanionRow::sizeHint() const
{
    return {216, m_row.status.isEmpty() ? 52 : 60};
}

void MacSidebarCompanionRow::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter);
    const QRectF content = QRectF(rect()).adjusted(8, 8, -8, -8);
    const double avatarSize = 36;
    const QPointF avatarAt(content.left(), content.center().y() - avatarSize / 2);
    MacCompanionAvatar{m_row.cover, m_row.person, avatarSize, m_row.name}.paint(painter, avatarAt, env);
    const bool home = selected() && m_row.atHome;
    if (home) {
        const QRectF dot(avatarAt + QPointF(avatarSize - 10, avatarSize - 10), QSizeF(10, 10));
        painter.setPen(QPen(NativeCreationStyle::blush(env.scheme), 2));
        painter.setBrush(NativeCreationStyle::presenceGreen());
        painter.drawEllipse(dot.adjusted(1, 1, -1, -1));
    }
    // Trailing: the unread badge when not selected, then the chevron.
    double trailing = content.right();
    const QString chevron = selected() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
    QColor chevronColor = NativeCreationStyle::faintInk(env.scheme);
    if (!selected())
        chevronColor.setAlphaF(0.6F);
    NativeSymbols::paint(painter, chevron, QRectF(trailing - 12, content.center().y() - 6, 12, 12), chevronColor);
    trailing -= 12 + 8;
    const QString badge = selected() ? QString() : MacMainWindowRules::badgeText(m_row.unread);
    if (!badge.isEmpty()) {
        const QFont font = NativeFonts::systemFont(11, QFont::Bold, NativeFontDesign::standard, env.locale);
        const double width = std::max(18.0, QFontMetricsF(font).horizontalAdvance(badge) + 10);
        const QRectF badgeRect(trailing - width, content.center().y() - 9, width, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(NativeCreationStyle::coral(env.scheme));
        painter.drawRoundedRect(badgeRect, 9, 9);
        painter.setPen(NativeCreationStyle::white());
        painter.setFont(font);
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
        trailing = badgeRect.left() - 6;
    }
    const double textLeft = content.left() + avatarSize + 10;
    const double textWidth = std::max(0.0, trailing - textLeft);
    const QFont nameFont = roleFont(NativeTextRole::headline, env, QFont::Bold);
    const QFont statusFont = roleFont(NativeTextRole::footnote, env);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF statusMetrics(statusFont);
    QString status = m_row.status;
    if (home && !status.isEmpty())
        status = NativeCopy::text(QStringLiteral("r2.home"), env.locale) + QStringLiteral(" · ") + status;
    const double blockHeight = nameMetrics.height() + (status.isEmpty() ? 0 : 2 + statusMetrics.height());
    double y = content.center().y() - blockHeight / 2;
    painter.setFont(nameFont);
    painter.setPen(NativeCreationStyle::ink(env.scheme));
    painter.drawText(QRectF(textLeft, y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_row.name, Qt::ElideMiddle, textWidth));
    if (!status.isEmpty()) {
        y += nameMetrics.height() + 2;
        painter.setFont(statusFont);
        painter.setPen(NativeCreationStyle::mutedInk(env.scheme));
        painter.drawText(QRectF(textLeft, y, textWidth, statusMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         statusMetrics.elidedText(status, Qt::ElideRight, textWidth));
    }
}

MacSidebarEntry::MacSidebarEntry(QString symbol, QString title, bool selected, bool headline, QWidget* parent)
    : MacSidebarCard(selected, parent), m_symbol(std::move(symbol)), m_title(std::move(title)), m_headline(headline)
{
    setAccessibleName(m_title);
}

QSize MacSidebarEntry::sizeHint() const
{
    return {200, 44};
}

void MacSidebarEntry::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCard(painter);
    const QRectF tile(8, (height() - 30) / 2.0, 30, 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tileColor(env.scheme, selected()));
    painter.drawRoundedRect(tile, 9, 9);
    NativeSymbols::paint(painter, m_symbol, tile.adjusted(6, 6, -6, -6), symbolColor(env.scheme));
    const QFont font =
        m_headline ? roleFont(NativeTextRole::headline, env) : roleFont(NativeTextRole::body, env, QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(NativeCreationStyle::ink(env.scheme));
    const QRectF text(tile.right() + 9, 0, width() - tile.right() - 9 - 8, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_title);
}

MacSidebarFooter::MacSidebarFooter(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sidebar.footer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(74);
    ViewEnvironment::track(this);
}

void MacSidebarFooter::setValues(std::optional<CompanionCapacity> capacity, QString name)
{
    m_capacity = std::move(capacity);
    m_name = std::move(name);
    const QString text = summary(m_capacity, m_name);
    setToolTip(text);
    setAccessibleName(text);
    update();
}

QString MacSidebarFooter::summary(const std::optional<CompanionCapacity>& capacity, const QString& name)
{
    QStringList parts;
    if (!name.isEmpty())
        parts.append(name);
    if (capacity) {
        const QString adoptMax = capacity->adopt.limit ? QString::number(*capacity->adopt.limit) : QStringLiteral("∞");
        parts.append(NativeCopy::format(QStringLiteral("d1.capacity"),
                                        {{QStringLiteral("studio"), QString::number(capacity->studio.used)},
                                         {QStringLiteral("studioMax"), QString::number(capacity->studio.limit)},
                                         {QStringLiteral("adopt"), QString::number(capacity->adopt.used)},
                                         {QStringLiteral("adoptMax"), adoptMax}},
                                        NativeCopy::locale()));
    }
    return parts.join(QStringLiteral(" · "));
}

void MacSidebarFooter::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0, 12, 0, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(NativeCreationStyle::shadowInk(), 0.06));
    painter.drawRoundedRect(card.translated(0, 1), 16, 16);
    painter.setBrush(NativeCreationStyle::card(env.scheme));
    painter.drawRoundedRect(card, 16, 16);
    const QRectF disc(card.left() + 10, card.center().y() - 16, 32, 32);
    painter.setBrush(NativeCreationStyle::blush(env.scheme));
    painter.drawEllipse(disc);
    if (m_name.isEmpty()) {
        NativeSymbols::paint(painter, QStringLiteral("person.fill"), disc.adjusted(8, 8, -8, -8),
                             NativeCreationStyle::warmRed(env.scheme));
    } else {
        MacCompanionAvatar{std::nullopt, true, 32, m_name}.paint(painter, disc.topLeft(), env);
    }
    const double left = disc.right() + 10;
    const double width = card.right() - 10 - left;
    const QFont nameFont = roleFont(NativeTextRole::headline, env);
    const QFont lineFont = roleFont(NativeTextRole::footnote, env);
    QString capacity;
    if (m_capacity)
        capacity = summary(m_capacity, QString());
    const double nameHeight = m_name.isEmpty() ? 0 : QFontMetricsF(nameFont).height();
    const double lineHeight = capacity.isEmpty() ? 0 : QFontMetricsF(lineFont).height();
    double y = card.center().y() - (nameHeight + lineHeight) / 2;
    if (!m_name.isEmpty()) {
        painter.setFont(nameFont);
        painter.setPen(NativeCreationStyle::ink(env.scheme));
        painter.drawText(QRectF(left, y, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(nameFont).elidedText(m_name, Qt::ElideRight, width));
        y += nameHeight;
    }
    if (!capacity.isEmpty()) {
        painter.setFont(lineFont);
        painter.setPen(NativeCreationStyle::mutedInk(env.scheme));
        painter.drawText(QRectF(left, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(lineFont).elidedText(capacity, Qt::ElideRight, width));
    }
}

MacSidebar::MacSidebar(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_search(new QLineEdit(this)), m_scroll(new QScrollArea(this)),
      m_list(new QWidget), m_listLayout(new QVBoxLayout(m_list)), m_discover(new QWidget(this)),
      m_discoverLayout(new QVBoxLayout(m_discover)), m_footer(new MacSidebarFooter(this))
{
    setObjectName(QStringLiteral("sidebar"));
    setMinimumWidth(int(MacMainWindowRules::sidebarMinimumWidth));
    ViewEnvironment::track(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);

    auto* searchRow = new QWidget(this);
    searchRow->setObjectName(QStringLiteral("sidebar.search"));
    searchRow->setMinimumHeight(38);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(12, 0, 12, 0);
    searchLayout->setSpacing(8);
    m_glass = new NativeSymbolView(QStringLiteral("magnifyingglass"), 14, QSizeF(16, 16), searchRow);
    searchLayout->addWidget(m_glass);
    m_search->setObjectName(QStringLiteral("sidebar.searchField"));
    m_search->setPlaceholderText(NativeCopy::text(QStringLiteral("native.macFindCompanion"), NativeCopy::locale()));
    m_search->setFrame(false);
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_search->installEventFilter(this);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    searchLayout->addWidget(m_search, 1);
    searchRow->installEventFilter(this);
    layout->addWidget(searchRow);
    layout->addSpacing(6);

    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(4);
    m_scroll->setObjectName(QStringLiteral("sidebar.companionList"));
    m_scroll->setWidget(m_list);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Grows up to its content's height and shrinks (scrolling) when the column is short.
    layout->addWidget(m_scroll, 100);

    m_discoverLayout->setContentsMargins(0, 12, 0, 0);
    m_discoverLayout->setSpacing(4);
    layout->addWidget(m_discover);
    layout->addStretch(1);
    layout->addWidget(m_footer);

    connect(m_search, &QLineEdit::textChanged, this, [this] { rebuildList(); });
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &MacSidebar::applyEnvironment);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        const QList<MacSidebarRow> rows = MacSidebarRow::filtered(m_values.rows, m_search->text());
        if (!rows.isEmpty() && m_actions.select)
            m_actions.select(rows.first().id);
    });
}

QString MacSidebar::filter() const
{
    return m_search->text();
}

void MacSidebar::setFilter(const QString& filter)
{
    m_search->setText(filter);
}

void MacSidebar::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPalette palette = m_search->palette();
    palette.setColor(QPalette::Text, NativeCreationStyle::ink(env.scheme));
    palette.setColor(QPalette::PlaceholderText, NativeCreationStyle::mutedInk(env.scheme));
    m_search->setPalette(palette);
    m_search->setFont(NativeTypography(NativeTextRole::body).font(env));
    m_glass->setColor(NativeCreationStyle::mutedInk(env.scheme));
    if (m_built)
        rebuildDiscover();
}

void MacSidebar::setValues(Values values)
{
    applyEnvironment();
    const bool searchAsked = m_built && values.searchRequest != m_values.searchRequest;
    m_values = std::move(values);
    m_built = true;
    m_footer->setValues(m_values.capacity, m_values.accountName);
    rebuildList();
    rebuildDiscover();
    if (searchAsked)
        m_search->setFocus(Qt::OtherFocusReason);
}

void MacSidebar::rebuildList()
{
    while (QLayoutItem* item = m_listLayout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            for (QObject* child : old->findChildren<QObject*>())
                child->setObjectName(QString());
            old->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    const QList<MacSidebarRow> rows = MacSidebarRow::filtered(m_values.rows, m_search->text());
    MacSidebarCompanionRow* selectedRow = nullptr;
    for (const MacSidebarRow& row : rows) {
        const bool selected = m_values.selectedID == row.id;
        auto* entry = new MacSidebarCompanionRow(row, selected, m_actions.hover, m_list);
        entry->setFixedHeight(entry->sizeHint().height());
        connect(entry, &QAbstractButton::clicked, this, [this, id = row.id] {
            if (m_actions.select)
                m_actions.select(id);
        });
        entry->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(entry, &QWidget::customContextMenuRequested, this,
                [this, entry, row](QPoint at) { showMenu(row, entry->mapToGlobal(at)); });
        m_listLayout->addWidget(entry);
        if (!selected)
            continue;
        selectedRow = entry;
        auto* sections = new QWidget(m_list);
        sections->setObjectName(QStringLiteral("sidebar.sections"));
        auto* sectionLayout = new QVBoxLayout(sections);
        sectionLayout->setContentsMargins(14, 2, 0, 6);
        sectionLayout->setSpacing(4);
        using Destination = MacWindowContext::Destination;
        for (const Destination destination : {Destination::companions, Destination::memories, Destination::wardrobe,
                                              Destination::skills, Destination::about}) {
            auto* section = new MacSidebarEntry(MacWindowContext::destinationSymbol(destination),
                                                MacWindowContext::destinationTitle(destination),
                                                m_values.destination == destination, false, sections);
            section->setObjectName(QStringLiteral("sidebar.section.") + MacWindowContext::destinationName(destination));
            section->setFixedHeight(section->sizeHint().height());
            connect(section, &QAbstractButton::clicked, this, [this, destination] {
                if (m_actions.go)
                    m_actions.go(destination);
            });
            sectionLayout->addWidget(section);
            section->show();
        }
        const int count = sectionLayout->count();
        sections->setFixedHeight(2 + 6 + count * 44 + (count - 1) * sectionLayout->spacing());
        m_listLayout->addWidget(sections);
    }
    if (m_search->text().isEmpty()) {
        auto* meet = new MacSidebarEntry(QStringLiteral("plus"), localizedMacText(QStringLiteral("mac.sidebar.meet")),
                                         false, true, m_list);
        meet->setObjectName(QStringLiteral("sidebar.meet"));
        meet->setFixedHeight(meet->sizeHint().height());
        connect(meet, &QAbstractButton::clicked, this, [this] {
            if (m_actions.meet)
                m_actions.meet();
        });
        m_listLayout->addWidget(meet);
    }
    // The list is never taller than its content; the discovery section follows right below it.
    int height = 0;
    for (int index = 0; index < m_listLayout->count(); ++index) {
        QWidget* entry = m_listLayout->itemAt(index)->widget();
        entry->show();
        height += (index > 0 ? m_listLayout->spacing() : 0) + entry->maximumHeight();
    }
    m_list->setMinimumHeight(height);
    m_scroll->setMaximumHeight(height + 2);
    if (selectedRow)
        m_scroll->ensureWidgetVisible(selectedRow, 0, 0);
}

void MacSidebar::rebuildDiscover()
{
    while (QLayoutItem* item = m_discoverLayout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    auto* header = new QLabel(NativeCopy::text(QStringLiteral("r3.discover"), NativeCopy::locale()), m_discover);
    header->setTextFormat(Qt::PlainText);
    QFont headerFont = NativeTypography(NativeTextRole::footnote, false, std::nullopt, QFont::Bold).font(env);
    headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.96);
    header->setFont(headerFont);
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, NativeCreationStyle::faintInk(env.scheme));
    header->setPalette(palette);
    header->setContentsMargins(10, 0, 10, 4);
    m_discoverLayout->addWidget(header);
    auto* official = new MacSidebarEntry(
        QStringLiteral("person.2"), localizedMacText(QStringLiteral("mac.sidebar.official")), false, true, m_discover);
    official->setObjectName(QStringLiteral("sidebar.official"));
    official->setFixedHeight(official->sizeHint().height());
    connect(official, &QAbstractButton::clicked, this, [this] {
        if (m_actions.official)
            m_actions.official();
    });
    m_discoverLayout->addWidget(official);
    if (m_values.plazaOpen) {
        using Destination = MacWindowContext::Destination;
        auto* plaza = new MacSidebarEntry(MacWindowContext::destinationSymbol(Destination::plaza),
                                          MacWindowContext::destinationTitle(Destination::plaza),
                                          m_values.destination == Destination::plaza, false, m_discover);
        plaza->setObjectName(QStringLiteral("sidebar.section.plaza"));
        plaza->setFixedHeight(plaza->sizeHint().height());
        connect(plaza, &QAbstractButton::clicked, this, [this] {
            if (m_actions.go)
                m_actions.go(MacWindowContext::Destination::plaza);
        });
        m_discoverLayout->addWidget(plaza);
    }
}

void MacSidebar::showMenu(const MacSidebarRow& row, QPoint at)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString locale = NativeCopy::locale();
    if (m_values.plazaOpen) {
        menu->addAction(NativeCopy::text(QStringLiteral("plaza.share.menu"), locale), this, [this, row] {
            if (m_actions.share)
                m_actions.share(row);
        });
    }
    menu->addAction(NativeCopy::text(QStringLiteral("shell.parity_goodbye"), locale), this, [this, row] {
        if (m_actions.goodbye)
            m_actions.goodbye(row);
    });
    menu->popup(at);
}

bool MacSidebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_search->clear();
        m_search->clearFocus();
        return true;
    }
    if (watched == m_search->parentWidget() && event->type() == QEvent::Paint) {
        auto* row = m_search->parentWidget();
        QPainter painter(row);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = NativeCreationStyle::ink(ViewEnvironment::values(this).scheme);
        fill.setAlphaF(0.06F);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(row->rect()), 12, 12);
    }
    return QWidget::eventFilter(watched, event);
}

void MacSidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
}

} // namespace palvine
