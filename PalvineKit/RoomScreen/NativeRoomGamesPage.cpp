#include "PalvineKit/RoomScreen/NativeRoomGamesPage.h"

#include "PalvineKit/RoomScreen/NativeMacGamesCards.h"
#include "PalvineKit/RoomScreen/NativeRoomGames.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeNavigationStack.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "Platform/Async/CancellationError.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace palvine {

namespace {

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

JSONValue registryInput(const QString& kit)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("kit"), JSONValue(kit)}});
}

// A row that leads to a game: the game's symbol in the tool colour, its title, and a chevron on
// links.
class GameRow : public QAbstractButton {
public:
    GameRow(const QString& title, const QString& symbol, bool link, QWidget* parent) : QAbstractButton(parent)
    {
        setText(title);
        setAccessibleName(title);
        setProperty("symbol", symbol);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 6, 0, 6);
        row->setSpacing(12);
        auto* icon = new NativeSymbolView(symbol, 18, QSizeF(24, 24), this);
        icon->setColor(
            NativeCreationStyle::color(NativeCreationStyle::ToolTint::play, ViewEnvironment::values(this).scheme));
        row->addWidget(icon);
        auto* label = new NativeText(title, NativeTypography(NativeTextRole::headline, true), this);
        label->setWraps(true);
        row->addWidget(label, 1);
        if (link) {
            auto* chevron = new NativeSymbolView(QStringLiteral("chevron.right"), 13, QSizeF(16, 16), this);
            chevron->setColor(NativeCreationStyle::mutedInk(ViewEnvironment::values(this).scheme));
            row->addWidget(chevron);
        }
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace

NativeRoomGamesPage::NativeRoomGamesPage(PalvineClient* client, QString petID, QString name, QString kit,
                                         NativeRoomGamesActions actions, LifeRuntime* runtime, QWidget* parent)
    : QWidget(parent), m_client(client), m_petID(std::move(petID)), m_name(std::move(name)), m_kit(kitBase(kit)),
      m_actions(std::move(actions)), m_runtime(runtime ? runtime : &LifeRuntime::shared())
{
    setObjectName(QStringLiteral("games.page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (openAction()) {
        m_cards = new NativeMacGamesCards(
            m_client, m_petID, m_name, m_kit, [this](const QString& game) { openFromCard(game); }, m_runtime, this);
        column->addWidget(m_cards);
        return;
    }
    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("games.list"));
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(16, 16, 16, 16);
    m_rows->setSpacing(10);
    column->addWidget(m_list);
    column->addStretch(1);
    NativeLanguageModifier::applyNow(this, [this] { rebuildRows(); });
}

QString NativeRoomGamesPage::kitBase(const QString& kit)
{
    const QStringList pieces = kit.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? kit : pieces.first();
}

QString NativeRoomGamesPage::rowTitle(const QString& game, const QString& name, const QString& locale)
{
    QString key;
    if (game == QLatin1String("four_row"))
        key = QStringLiteral("space.daily_tools.gameFourRow");
    else if (game == QLatin1String("memory_match"))
        key = QStringLiteral("space.daily_tools.gameMemory");
    else if (game == QLatin1String("rps"))
        key = QStringLiteral("space.daily_tools.gameRps");
    else
        return {};
    return NativeCopy::format(key, {{QStringLiteral("name"), name}}, locale);
}

std::function<void(QString)> NativeRoomGamesPage::openAction() const
{
    if (m_actions.openGame)
        return m_actions.openGame;
    return m_actions.roomOpenGame;
}

void NativeRoomGamesPage::openFromCard(const QString& game)
{
    if (game == QLatin1String("rps") && m_actions.openRPS) {
        m_actions.openRPS();
        return;
    }
    if (const auto open = openAction())
        open(game);
}

void NativeRoomGamesPage::setKit(const QString& kit)
{
    const QString base = kitBase(kit);
    if (base == m_kit)
        return;
    m_kit = base;
    if (m_list && isVisible())
        load();
}

void NativeRoomGamesPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_list)
        load();
}

void NativeRoomGamesPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
}

void NativeRoomGamesPage::load()
{
    if (m_kit.isEmpty()) {
        m_load.cancel();
        return;
    }
    m_load.start([this, kit = m_kit](TaskRun run) -> QCoro::Task<void> {
        try {
            const JSONValue answer = co_await run(m_runtime->call(QString::fromLatin1("registry"), registryInput(kit)));
            m_games = NativeRoomGames::available(registryGames(answer), kit);
        } catch (...) {
            if (isCancellation(std::current_exception()))
                co_return;
            m_error = nativeErrorNotice(std::current_exception());
        }
        rebuildRows();
    });
}

void NativeRoomGamesPage::rebuildRows()
{
    if (!m_rows)
        return;
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_failure = nullptr;
    const QString locale = ViewEnvironment::shared().locale();
    auto* title = new NativeText(NativeCopy::text(QStringLiteral("mobile_room.categories.games"), locale),
                                 NativeTypography(NativeTextRole::title, true, 22), m_list);
    title->setObjectName(QStringLiteral("games.title"));
    m_rows->addWidget(title);
    if (m_error) {
        m_failure =
            new NativeInlineFailure(*m_error, std::nullopt, NativeInlineFailure::Surface::inlineSurface, {}, m_list);
        m_rows->addWidget(m_failure);
    }
    for (const QString& game : m_games) {
        if (NativeRoomGames::pixelGames().contains(game))
            continue; // played together, from the cards only
        const bool button = game == QLatin1String("rps") && m_actions.openRPS;
        auto* row = new GameRow(
            rowTitle(game, m_name, locale),
            button ? QStringLiteral("hand.raised.fingers.spread") : QStringLiteral("gamecontroller"), !button, m_list);
        row->setObjectName(game);
        connect(row, &QAbstractButton::clicked, this, [this, game] { openRow(game); });
        m_rows->addWidget(row);
    }
    updateGeometry();
}

void NativeRoomGamesPage::openRow(const QString& game)
{
    if (game == QLatin1String("rps") && m_actions.openRPS) {
        m_actions.openRPS();
        return;
    }
    emit gameScreenRequested(game);
    if (!m_screens)
        return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* stack = qobject_cast<NativeNavigationStack*>(up)) {
            if (QWidget* screen = m_screens(game))
                stack->push(screen);
            return;
        }
    }
}

} // namespace palvine
