#include "PalvineKit/RoomScreen/NativeMacGamesCards.h"

#include "PalvineKit/RoomScreen/NativeMacRPSCover.h"
#include "PalvineKit/RoomScreen/NativeRoomGames.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "Platform/Async/CancellationError.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr double pictureHeight = 148;

QString capitalised(const QString& game)
{
    if (game == QLatin1String("balloon"))
        return QStringLiteral("Balloon");
    if (game == QLatin1String("ducklings"))
        return QStringLiteral("Ducklings");
    return QStringLiteral("Pillows");
}

QCoro::Task<void> ready()
{
    co_return;
}

JSONValue registryInput(const QString& kit)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("kit"), JSONValue(kit)}});
}

QStringList registryGames(const JSONValue& answer)
{
    QStringList games;
    const JSONValue list = answer["games"];
    if (list.kind() != JSONValue::Kind::array)
        return games;
    for (const JSONValue& entry : list.array())
        games << (entry.kind() == JSONValue::Kind::string ? entry.string() : QString());
    return games;
}

// The small capsule on a card: the canvas colour, or a warm dark one in the dark scheme.
class Chip : public NativeText {
public:
    Chip(const QString& text, QWidget* parent) : NativeText(text, NativeTypography(NativeTextRole::footnote), parent)
    {
        setContentsMargins(8, 4, 8, 4);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        NativeShapes::fill(painter, rect(), height() / 2.0,
                           scheme == ColorScheme::dark ? NativeCreationStyle::darkFieldFill()
                                                       : NativeCreationStyle::canvas(scheme));
        painter.end();
        NativeText::paintEvent(event);
    }
};

// One game: its picture over its title, rule and chip row, on the card fill; the whole card clicks.
class GameCard : public QAbstractButton {
public:
    GameCard(const QString& game, const QString& name, QWidget* parent) : QAbstractButton(parent), m_game(game)
    {
        setObjectName(QStringLiteral("games.card.") + game);
        const QString locale = ViewEnvironment::shared().locale();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* picture = new QWidget(this);
        picture->setObjectName(QStringLiteral("games.picture"));
        picture->setFixedHeight(static_cast<int>(pictureHeight));
        auto* art = new QVBoxLayout(picture);
        if (!NativeMacGamesCards::isPixelGame(game)) {
            // Pixel games fill the picture area with their own preview.
            if (game == QLatin1String("rps")) {
                art->setContentsMargins(16, 16, 16, 16);
                art->addWidget(new NativeMacRPSCover(picture));
            } else {
                art->setContentsMargins(0, 0, 0, 0);
                art->addWidget(new NativeIllustration(game == QLatin1String("four_row")
                                                          ? NativeIllustrationName::connectFour
                                                          : NativeIllustrationName::memoryMatch,
                                                      132, false, picture),
                               0, Qt::AlignCenter);
            }
        }
        column->addWidget(picture);
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(14, 14, 14, 14);
        texts->setSpacing(5);
        const QString titleText = NativeMacGamesCards::title(game, name, locale);
        auto* title = new NativeText(titleText, NativeTypography(NativeTextRole::headline, true, 15), this);
        texts->addWidget(title);
        const QString subtitleText = NativeMacGamesCards::subtitle(game, locale);
        auto* subtitle = new NativeText(subtitleText, NativeTypography(NativeTextRole::footnote, true, 12), this);
        texts->addWidget(subtitle);
        auto* chips = new QHBoxLayout;
        chips->setContentsMargins(0, 4, 0, 0);
        chips->setSpacing(6);
        const QString chipText = NativeMacGamesCards::chipText(game, name, locale);
        chips->addWidget(new Chip(chipText, this));
        QString best;
        if (NativeMacGamesCards::isPixelGame(game)) {
            best = NativeMacGamesCards::bestText(game, 0, locale);
            chips->addWidget(new NativeText(best, NativeTypography(NativeTextRole::footnote, true, 12), this));
        }
        chips->addStretch(1);
        texts->addLayout(chips);
        column->addLayout(texts);
        // Texts keep to one line and give way to the column's width.
        column->setSizeConstraint(QLayout::SetNoConstraint);
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(titleText);
        QStringList value{subtitleText, chipText};
        if (!best.isEmpty())
            value << best;
        value.removeAll(QString());
        setAccessibleDescription(value.join(QStringLiteral(" · ")));
        ViewEnvironment::track(this);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return {10, layout()->minimumSize().height()}; }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        const QRectF box(rect());
        painter.setOpacity(isDown() ? 0.8 : 1);
        painter.setClipPath(NativeShapes::shape(box, 18));
        NativeShapes::fill(painter, box, 18, NativeCreationStyle::card(scheme));
        if (!NativeMacGamesCards::isPixelGame(m_game)) {
            const auto tint = m_game == QLatin1String("four_row")       ? NativeCreationStyle::ToolTint::weather
                              : m_game == QLatin1String("memory_match") ? NativeCreationStyle::ToolTint::focus
                                                                        : NativeCreationStyle::ToolTint::news;
            painter.fillRect(QRectF(0, 0, width(), pictureHeight), NativeCreationStyle::background(tint, scheme));
        }
        painter.setClipping(false);
        NativeShapes::strokeInside(painter, box, 18, withOpacity(NativeCreationStyle::hairline(scheme), 0.5), 0.5);
    }

private:
    QString m_game;
};

} // namespace

NativeMacGamesCards::NativeMacGamesCards(PalvineClient* client, QString petID, QString name, QString kit,
                                         std::function<void(QString)> open, LifeRuntime* runtime, QWidget* parent)
    : QWidget(parent), m_client(client), m_petID(std::move(petID)), m_name(std::move(name)), m_kit(std::move(kit)),
      m_open(std::move(open)), m_runtime(runtime ? runtime : &LifeRuntime::shared())
{
    setObjectName(QStringLiteral("games.cards"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(14);

    auto* filter = new QWidget(m_content);
    filter->setObjectName(QStringLiteral("games.filter"));
    auto* segments = new QHBoxLayout(filter);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(6);
    for (const char* id : {"all", "versus", "together"}) {
        auto* segment = new NativeButton(QString(), filter);
        segment->setObjectName(QStringLiteral("games.filter.") + QString::fromLatin1(id));
        const QString value = QString::fromLatin1(id);
        connect(segment, &NativeButton::clicked, this, [this, value] { setFilter(value); });
        segments->addWidget(segment);
        m_segments << segment;
    }
    segments->addStretch(1);
    stack->addWidget(filter);

    m_failureSlot = new QWidget(m_content);
    auto* slot = new QVBoxLayout(m_failureSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_failureSlot);
    m_skeleton = new NativeSkeleton(
        NativeCopy::text(QStringLiteral("native.loading"), ViewEnvironment::shared().locale()), 3, m_content);
    stack->addWidget(m_skeleton);

    auto* scroll = new QScrollArea(m_content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new QWidget;
    m_cells = new QGridLayout(m_grid);
    m_cells->setContentsMargins(0, 0, 0, 8);
    m_cells->setHorizontalSpacing(14);
    m_cells->setVerticalSpacing(14);
    scroll->setWidget(m_grid);
    m_grid->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    stack->addWidget(scroll, 1);
    NativeLanguageModifier::applyNow(this, [this] { refresh(); });
}

bool NativeMacGamesCards::isPixelGame(const QString& game)
{
    return NativeRoomGames::pixelGames().contains(game);
}

QString NativeMacGamesCards::title(const QString& game, const QString& name, const QString& locale)
{
    if (isPixelGame(game))
        return NativeCopy::text(QStringLiteral("native.pixel.") + game, locale);
    const QString part = game == QLatin1String("four_row")       ? QStringLiteral("gameFourRow")
                         : game == QLatin1String("memory_match") ? QStringLiteral("gameMemory")
                         : game == QLatin1String("rps")          ? QStringLiteral("gameRps")
                                                                 : QStringLiteral("play");
    // The games page's row titles name the companion; a card fills the same placeholder.
    return NativeCopy::format(QStringLiteral("space.daily_tools.") + part, {{QStringLiteral("name"), name}}, locale);
}

QString NativeMacGamesCards::subtitle(const QString& game, const QString& locale)
{
    if (isPixelGame(game))
        return NativeCopy::text(QStringLiteral("native.pixel.") + game + QStringLiteral("Sub"), locale);
    return macLocalized(QStringLiteral("mac.games.rule.") + game);
}

QString NativeMacGamesCards::chipText(const QString& game, const QString& name, const QString& locale)
{
    if (isPixelGame(game))
        return NativeCopy::text(QStringLiteral("mobile_room.categories.games"), locale);
    return macLocalized(QStringLiteral("mac.games.against")).replace(QStringLiteral("{name}"), name);
}

QString NativeMacGamesCards::bestText(const QString& game, int best, const QString& locale)
{
    const QString count = NativeCopy::format(QStringLiteral("native.pixel.count") + capitalised(game),
                                             {{QStringLiteral("n"), QLocale(locale).toString(best)}}, locale);
    return macLocalized(QStringLiteral("mac.games.best")).replace(QStringLiteral("{score}"), count);
}

bool NativeMacGamesCards::memorial() const
{
    return m_kit.contains(QLatin1String("memorial"));
}

void NativeMacGamesCards::setFilter(const QString& filter)
{
    m_filter = filter;
    refresh();
}

QStringList NativeMacGamesCards::visibleGames() const
{
    QStringList shown;
    for (const QString& game : m_games)
        if (m_filter == QLatin1String("all") || (m_filter == QLatin1String("together")) == isPixelGame(game))
            shown << game;
    return shown;
}

void NativeMacGamesCards::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_load.start([this](TaskRun run) { return loadGames(run); });
}

void NativeMacGamesCards::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
}

void NativeMacGamesCards::load()
{
    m_retry.start([this](TaskRun run) { return loadGames(run); });
}

QCoro::Task<void> NativeMacGamesCards::loadGames(TaskRun run)
{
    if (memorial()) {
        m_games.clear();
        refresh();
        co_return;
    }
    m_loading = true;
    refresh();
    const QString kit = m_kit;
    try {
        const JSONValue answer = co_await run(m_runtime->call(QString::fromLatin1("registry"), registryInput(kit)));
        m_games = NativeRoomGames::available(registryGames(answer), kit);
        m_error.reset();
    } catch (...) {
        // A cancelled run is over: its owner may already be gone.
        if (isCancellation(std::current_exception()))
            co_return;
        m_error = nativeErrorNotice(std::current_exception());
    }
    m_loading = false;
    refresh();
}

void NativeMacGamesCards::refresh()
{
    m_content->setVisible(!memorial());
    const QString locale = ViewEnvironment::shared().locale();
    const QStringList titles{macLocalized(QStringLiteral("mac.games.all")),
                             macLocalized(QStringLiteral("mac.games.versus")),
                             NativeCopy::text(QStringLiteral("mobile_room.categories.games"), locale)};
    const QStringList values{QStringLiteral("all"), QStringLiteral("versus"), QStringLiteral("together")};
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        m_segments[i]->setText(titles[i]);
        m_segments[i]->setStyle(NativeSecondaryActionStyle{false, values[i] == m_filter, std::nullopt});
    }
    while (QLayoutItem* item = m_failureSlot->layout()->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (m_error) {
        m_failureSlot->layout()->addWidget(
            new NativeInlineFailure(*m_error, std::nullopt, NativeInlineFailure::Surface::inlineSurface, [this] {
                load();
                return ready();
            }));
    }
    m_failureSlot->setVisible(m_error.has_value());
    m_skeleton->setVisible(m_loading && m_games.isEmpty());

    while (QLayoutItem* item = m_cells->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const QStringList shown = visibleGames();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto* card = new GameCard(shown[i], m_name, m_grid);
        const QString& game = shown[i];
        connect(card, &QAbstractButton::clicked, this, [this, game] {
            if (m_open)
                m_open(game);
        });
        m_cells->addWidget(card, static_cast<int>(i / 3), static_cast<int>(i % 3), Qt::AlignTop);
    }
    for (int column = 0; column < 3; ++column) {
        m_cells->setColumnStretch(column, 1);
        m_cells->setColumnMinimumWidth(column, 10);
    }
    m_cells->setRowStretch(static_cast<int>((shown.size() + 2) / 3), 1);
}

} // namespace palvine
