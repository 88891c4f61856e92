#include "PalvineKit/Places/NativeRoomLibraryContents.h"

#include "PalvineKit/Places/NativePlaceCard.h"
#include "PalvineKit/Places/NativePlaceLabel.h"
#include "PalvineKit/Places/NativePlacePill.h"
#include "PalvineKit/Places/NativePlaceRequests.h"
#include "PalvineKit/Places/NativePlaceStyle.h"
#include "PalvineKit/Places/NativeRoomGrid.h"
#include "PalvineKit/Places/NativeRoomLibraryTileModel.h"
#include "PalvineKit/Places/NativeRoomPaperStrip.h"
#include "PalvineKit/Places/NativeRoomProgress.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/LifeRuntime.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace palvine {

namespace {

constexpr double topLine = 42;
constexpr double chipMinimumHeight = 30;
constexpr double chipPadding = 13;
const QString kEnd = QStringLiteral("$end");

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

bool accessibilitySize(DynamicTypeSize size)
{
    return size >= DynamicTypeSize::accessibility1;
}

// A section chip: its name and count on a capsule, brick on rose when selected.
class SectionChip : public QAbstractButton {
public:
    SectionChip(const QString& name, qsizetype count, bool selected)
        : m_name(name), m_count(QLocale().toString(count)), m_selected(selected)
    {
        setAccessibleName(name + QStringLiteral(", ") + m_count);
        setCursor(Qt::PointingHandCursor);
        setCheckable(false);
        ViewEnvironment::track(this);
    }
    bool selected() const { return m_selected; }
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    QSize sizeHint() const override
    {
        const double width = QFontMetricsF(nameFont()).horizontalAdvance(m_name) + 6 +
                             QFontMetricsF(countFont()).horizontalAdvance(m_count) + 2 * chipPadding;
        return {static_cast<int>(std::ceil(width)),
                static_cast<int>(std::max(chipMinimumHeight, QFontMetricsF(nameFont()).height() + 8))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        const QRectF face = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        NativeShapes::fill(painter, face, std::nullopt,
                           m_selected ? NativeCreationStyle::roseFill(scheme) : NativeCreationStyle::softFill(scheme));
        if (m_selected)
            NativeShapes::strokeInside(painter, face, std::nullopt, NativeCreationStyle::coralDeep(scheme), 1.5);
        const QColor nameColor = m_selected                    ? NativeCreationStyle::brick(scheme)
                                 : scheme == ColorScheme::dark ? NativeCreationStyle::mutedInk(scheme)
                                                               : NativeCreationStyle::secondaryInk(scheme);
        double x = chipPadding;
        painter.setFont(nameFont());
        painter.setPen(nameColor);
        const double nameWidth = QFontMetricsF(nameFont()).horizontalAdvance(m_name);
        painter.drawText(QRectF(x, 0, nameWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_name);
        x += nameWidth + 6;
        painter.setFont(countFont());
        painter.setPen(NativeCreationStyle::faintInk(scheme));
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_count);
    }

private:
    QFont nameFont() const
    {
        return NativePlaceStyle::font(ViewEnvironment::values(this), NativeTextRole::footnote, 13, QFont::DemiBold);
    }
    QFont countFont() const
    {
        return NativePlaceStyle::font(ViewEnvironment::values(this), NativeTextRole::footnote, 11, QFont::Normal);
    }

    QString m_name;
    QString m_count;
    bool m_selected;
};

NativePlaceLabel* detailLine(const QString& line)
{
    auto* label = new NativePlaceLabel(
        line,
        [](const NativeEnvironmentValues& env) {
            return NativePlaceStyle::font(env, NativeTextRole::footnote, 12, QFont::Normal);
        },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); }, true);
    label->setObjectName(QStringLiteral("place.detail"));
    return label;
}

// The window's warm host, or one made for this load alone.
QCoro::Task<NativeRoomLibrary> loadWith(LifeRuntime* shared, QStringList ids, std::optional<QString> persona,
                                        JSONValue list, QStringList lived)
{
    std::unique_ptr<LifeRuntime> own;
    if (!shared) {
        own = std::make_unique<LifeRuntime>();
        shared = own.get();
    }
    co_return co_await loadRoomLibrary(ids, persona, list, lived, shared);
}

} // namespace

NativeRoomLibraryContents::NativeRoomLibraryContents(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("rooms.library.contents"));
    ViewEnvironment::track(this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 8);
    m_column->setSpacing(12);
    rebuild();
    load();
}

QStringList NativeRoomLibraryContents::shownIDs() const
{
    if (m_inputs.ids)
        return *m_inputs.ids;
    if (m_inputs.fixture) {
        QStringList ids;
        for (const auto& section : m_inputs.fixture->sections)
            ids << section.ids;
        return ids;
    }
    return roomLibraryIDs(m_inputs.list, m_inputs.lived);
}

QString NativeRoomLibraryContents::loadKey() const
{
    QStringList parts;
    for (const QString& id : shownIDs()) {
        const NativeRoomTileState state = roomTileState(id, m_inputs.list, m_inputs.lived, m_inputs.current);
        parts << id + u'=' + QString::number(int(state.kind)) + state.progress.value_or(QString()) +
                     state.fix.value_or(QString()) + (state.current ? u'*' : u'-');
    }
    parts << m_inputs.persona.value_or(QString()) << NativeCopy::locale();
    return parts.join(u'|');
}

void NativeRoomLibraryContents::setList(JSONValue list)
{
    m_inputs.list = std::move(list);
    if (loadKey() != m_loadedKey)
        load();
    else
        rebuild();
}

void NativeRoomLibraryContents::setBlocked(bool blocked)
{
    if (blocked == m_inputs.blocked)
        return;
    m_inputs.blocked = blocked;
    rebuild();
}

void NativeRoomLibraryContents::load()
{
    m_loadedKey = loadKey();
    const QStringList ids = shownIDs();
    if (m_inputs.fixture) {
        const NativeRoomLibraryFixture fixture = *m_inputs.fixture;
        apply(roomLibrarySections(fixture.sections, ids, m_inputs.list, m_inputs.lived), fixture.tiles,
              fixture.featured);
        return;
    }
    m_load.start([this, ids](TaskRun run) -> QCoro::Task<void> {
        try {
            NativeRoomLibrary library =
                co_await run(loadWith(m_inputs.runtime, ids, m_inputs.persona, m_inputs.list, m_inputs.lived));
            apply(roomLibrarySections(library.sections, ids, m_inputs.list, m_inputs.lived), library.tiles,
                  library.featured);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!isCancellation(error)) {
                m_error = nativeErrorNotice(error);
                rebuild();
            }
        }
    });
    emit changed();
}

void NativeRoomLibraryContents::apply(QList<NativeRoomLibrarySection> sections, NativeRoomLibraryTiles tiles,
                                      QSet<QString> featured)
{
    m_sections = std::move(sections);
    m_tiles = std::move(tiles);
    m_featured = std::move(featured);
    m_error.reset();
    const bool kept = m_shown && std::any_of(m_sections.begin(), m_sections.end(),
                                             [this](const auto& section) { return section.id == *m_shown; });
    if (!kept)
        m_shown = m_sections.isEmpty() ? std::nullopt : std::optional<QString>(m_sections.first().id);
    rebuild();
}

void NativeRoomLibraryContents::rebuild()
{
    if (m_body) {
        // A control of the old body may be emitting right now: detach it and delete it later.
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_sectionWidgets.clear();
    m_chips.clear();
    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    if (m_error) {
        auto* failure = new NativeInlineFailure(*m_error);
        failure->setObjectName(QStringLiteral("rooms.library.failure"));
        body->addWidget(failure);
        auto* retry = new NativePlacePill(text("native.retry"), NativePlacePill::Kind::quiet);
        retry->setObjectName(QStringLiteral("rooms.library.retry"));
        connect(retry, &QAbstractButton::clicked, this, [this] { load(); });
        body->addWidget(retry, 0, Qt::AlignLeft);
    }
    body->addWidget(chipStrip());
    for (const NativeRoomLibrarySection& section : std::as_const(m_sections)) {
        QWidget* widget = sectionBody(section);
        m_sectionWidgets.insert(section.id, widget);
        body->addWidget(widget);
    }
    m_end = new QWidget(m_body);
    m_end->setFixedHeight(1);
    body->addWidget(m_end);
    m_column->addWidget(m_body);
    emit changed();
}

QWidget* NativeRoomLibraryContents::chipStrip()
{
    auto* strip = new NativeRoomPaperStrip(NativeRoomPaperStrip::Edge::bottom);
    strip->setObjectName(QStringLiteral("rooms.library.chips"));
    auto* row = new QHBoxLayout(strip);
    const int inset = static_cast<int>(m_inputs.horizontalInset);
    row->setContentsMargins(inset, 3, inset, 3);
    row->setSpacing(6);
    for (const NativeRoomLibrarySection& section : std::as_const(m_sections)) {
        auto* chip = new SectionChip(section.name, section.ids.size(), m_shown == section.id);
        chip->setObjectName(QStringLiteral("rooms.library.chip.") + section.id);
        m_chips.insert(section.id, chip);
        const QString id = section.id;
        connect(chip, &QAbstractButton::clicked, this, [this, id] { pressChip(id); });
        row->addWidget(chip);
    }
    row->addStretch(1);
    if (m_sections.isEmpty())
        strip->setFixedHeight(1);
    return strip;
}

QWidget* NativeRoomLibraryContents::sectionBody(const NativeRoomLibrarySection& section)
{
    auto* widget = new QWidget;
    widget->setObjectName(QStringLiteral("rooms.library.section.") + section.id);
    auto* column = new QVBoxLayout(widget);
    const int inset = static_cast<int>(m_inputs.horizontalInset);
    column->setContentsMargins(inset, 0, inset, 0);
    column->setSpacing(10);
    auto* kicker = new NativePlaceLabel(
        section.name,
        [](const NativeEnvironmentValues& env) {
            QFont font = NativePlaceStyle::font(env, NativeTextRole::footnote, 11, QFont::Bold);
            font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
            return font;
        },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::faintInk(env.scheme); });
    column->addWidget(kicker);
    auto* grid = new QWidget;
    const double minimum = accessibilitySize(ViewEnvironment::values(this).typeSize) ? 240 : 180;
    auto* layout = new NativeRoomGrid(minimum, 4, 12, grid);
    for (const QString& id : section.ids)
        layout->addWidget(tile(id, section.id == QLatin1String("recommended") && m_featured.contains(id)));
    column->addWidget(grid);
    return widget;
}

QWidget* NativeRoomLibraryContents::tile(const QString& id, bool featured)
{
    using PlaceFooter = NativeRoomLibraryTileModel::PlaceFooter;
    using WalkFooter = NativeRoomLibraryTileModel::WalkFooter;
    NativeRoomLibraryTileModel::Context context{m_inputs.list, m_inputs.lived, m_inputs.current, m_tiles,
                                                m_inputs.petID.has_value()};
    const NativeRoomLibraryTileModel model = NativeRoomLibraryTileModel::make(id, featured, context);
    const bool idle = !m_inputs.blocked && !m_repairing;
    const std::optional<QString> thumb =
        m_tiles.contains(id) ? std::optional<QString>(m_tiles.value(id).thumb) : std::nullopt;
    const QString title = model.title;
    auto pick = [this, id, title, thumb] {
        if (m_inputs.pick && !m_inputs.blocked && !m_repairing)
            m_inputs.pick(id, title, thumb);
    };

    auto* footer = new QWidget;
    auto* slots_ = new QVBoxLayout(footer);
    slots_->setContentsMargins(0, 0, 0, 0);
    slots_->setSpacing(5);
    const auto fixButton = [&](std::function<QCoro::Task<void>()> request, bool enabled) {
        auto* button = new NativePlacePill(text("scene.place_fix"), NativePlacePill::Kind::outline);
        button->setObjectName(QStringLiteral("place.fix"));
        button->setEnabled(enabled);
        connect(button, &QAbstractButton::clicked, this, [this, id, request] { repair(id, request); });
        slots_->addWidget(button, 0, Qt::AlignLeft);
    };
    PalvineClient* client = m_inputs.client;
    const QString pet = m_inputs.petID.value_or(QString());
    switch (model.placeFooter) {
    case PlaceFooter::lived:
        slots_->addWidget(detailLine(text("places.lived")));
        break;
    case PlaceFooter::filming:
        slots_->addWidget(detailLine(macLocalized(QStringLiteral("mac.rooms.notify"))));
        slots_->addWidget(new NativeRoomProgress(model.placeRecord));
        break;
    case PlaceFooter::repair: {
        const QString fix = model.state.fix.value_or(QString());
        fixButton([client, pet, fix] { return repairPlace(client, pet, fix); }, idle);
        break;
    }
    case PlaceFooter::noFix:
        slots_->addWidget(detailLine(text("scene.place_fix_none")));
        break;
    case PlaceFooter::pickButton: {
        auto* button = new NativePlacePill(QString(), NativePlacePill::Kind::quiet);
        button->setSymbol(QStringLiteral("chevron.right"));
        button->setAccessibleName(title);
        button->setObjectName(QStringLiteral("place.pick"));
        button->setEnabled(idle);
        connect(button, &QAbstractButton::clicked, this, pick);
        slots_->addWidget(button, 0, Qt::AlignLeft);
        break;
    }
    case PlaceFooter::none:
        break;
    }
    switch (model.walkFooter) {
    case WalkFooter::progress:
        slots_->addWidget(new NativeRoomProgress(model.walk.value_or(JSONValue())));
        break;
    case WalkFooter::retry:
        fixButton([client, pet, id] { return requestPlaceWalk(client, pet, id); }, idle && m_inputs.petID);
        break;
    case WalkFooter::noFix:
        slots_->addWidget(detailLine(text("scene.place_fix_none")));
        break;
    case WalkFooter::none:
        break;
    }
    if (m_repairFailures.contains(id)) {
        auto* failure = new NativeInlineFailure(m_repairFailures.value(id));
        failure->setObjectName(QStringLiteral("place.failure"));
        slots_->addWidget(failure);
    }

    NativePlaceCard::Content content;
    content.image = model.image;
    if (content.image && content.image->isEmpty())
        content.image.reset();
    content.badge = model.badge;
    content.extraBadge = model.extraBadge;
    content.title = model.title;
    content.ring = model.ring;
    content.dimmed = model.dimmed;
    content.footer = footer;
    if (model.pickable) {
        content.open = pick;
        content.entryEnabled = idle;
    }
    auto* card = new NativePlaceCard(m_inputs.client, content);
    card->setObjectName(QStringLiteral("rooms.library.") + id);
    return card;
}

void NativeRoomLibraryContents::repair(const QString& id, std::function<QCoro::Task<void>()> request)
{
    if (!m_inputs.petID || m_inputs.blocked || m_repairing)
        return;
    m_repairing = true;
    m_repairFailures.clear();
    rebuild();
    m_repair.start([this, id, request](TaskRun run) -> QCoro::Task<void> {
        try {
            co_await run(request());
            if (m_inputs.refreshed)
                co_await run(m_inputs.refreshed());
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!isCancellation(error))
                m_repairFailures.insert(id, nativeErrorNotice(error));
        }
        m_repairing = false;
        rebuild();
    });
}

void NativeRoomLibraryContents::highlight(const std::optional<QString>& id)
{
    m_shown = id;
    for (auto it = m_chips.begin(); it != m_chips.end(); ++it)
        static_cast<SectionChip*>(it.value())->setSelected(it.key() == id);
    emit changed();
}

void NativeRoomLibraryContents::pressChip(const QString& id)
{
    highlight(id);
    if (!m_scroll || !m_sectionWidgets.contains(id))
        return;
    const QPoint top = m_sectionWidgets.value(id)->mapTo(m_scroll->widget(), QPoint(0, 0));
    m_scroll->verticalScrollBar()->setValue(top.y());
}

std::optional<QString> NativeRoomLibraryContents::chooseShown(const QStringList& order,
                                                              const QMap<QString, double>& positions,
                                                              double viewportHeight)
{
    const auto end = positions.constFind(kEnd);
    const bool anyAbove = std::any_of(order.begin(), order.end(), [&](const QString& id) {
        return positions.contains(id) && positions.value(id) < 0;
    });
    if (viewportHeight > 0 && end != positions.constEnd() && *end <= viewportHeight + 1 && anyAbove && !order.isEmpty())
        return order.last();
    std::optional<QString> best;
    for (const QString& id : order) {
        if (!positions.contains(id) || positions.value(id) > topLine)
            continue;
        if (!best || positions.value(id) > positions.value(*best))
            best = id;
    }
    if (best)
        return best;
    for (const QString& id : order)
        if (positions.contains(id))
            return id;
    return std::nullopt;
}

void NativeRoomLibraryContents::followScroll(const QMap<QString, double>& positions, double viewportHeight)
{
    QStringList order;
    for (const auto& section : std::as_const(m_sections))
        order << section.id;
    const std::optional<QString> chosen = chooseShown(order, positions, viewportHeight);
    if (!chosen || chosen == m_shown)
        return;
    highlight(chosen);
}

void NativeRoomLibraryContents::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    trackScroll();
}

void NativeRoomLibraryContents::trackScroll()
{
    if (m_scroll)
        return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            m_scroll = area;
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { reportPositions(); });
            return;
        }
    }
}

void NativeRoomLibraryContents::reportPositions()
{
    if (!m_scroll)
        return;
    QWidget* viewport = m_scroll->viewport();
    QMap<QString, double> positions;
    for (auto it = m_sectionWidgets.begin(); it != m_sectionWidgets.end(); ++it)
        positions.insert(it.key(), it.value()->mapTo(viewport, QPoint(0, 0)).y());
    if (m_end)
        positions.insert(kEnd, m_end->mapTo(viewport, QPoint(0, m_end->height())).y());
    followScroll(positions, viewport->height());
}

} // namespace palvine
