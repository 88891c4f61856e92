#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace palvine {

class LifeRuntime;
class NativeInlineFailure;
class PalvineClient;

// How the host opens games; an absent action is one the host does not offer.
struct NativeRoomGamesActions {
    std::function<void()> openRPS;
    std::function<void(QString)> openGame;
    // The room context's own way to open a game, when the page is shown for a room.
    std::function<void(QString)> roomOpenGame;
};

// A companion's games page. When its host can open games the page is the game cards; otherwise it is a titled list that
// loads the companion's games from the life script and leads to each game's screen, or calls the host's
// rock-paper-scissors action.
class NativeRoomGamesPage : public QWidget {
    Q_OBJECT
public:
    // Makes a game's screen for a list row; the games feature provides it. Without one a row only
    // reports gameScreenRequested().
    using GameScreens = std::function<QWidget*(const QString& game)>;

    NativeRoomGamesPage(PalvineClient* client, QString petID, QString name, QString kit, NativeRoomGamesActions actions,
                        LifeRuntime* runtime = nullptr, QWidget* parent = nullptr);

    // The kit's base: its first piece between "@"s, or the kit itself when it has none.
    static QString kitBase(const QString& kit);
    // The list's row title of a game ("name" filled in); empty for games that draw no row.
    static QString rowTitle(const QString& game, const QString& name, const QString& locale);

    const QString& kit() const { return m_kit; }
    void setKit(const QString& kit);
    bool showsCards() const { return m_cards != nullptr; }
    // The action a card's click runs: rock-paper-scissors to the host's own action when it has one.
    void openFromCard(const QString& game);

    const QStringList& games() const { return m_games; }
    const std::optional<QString>& error() const { return m_error; }
    bool loading() const { return m_load.isRunning(); }
    void setGameScreens(GameScreens screens) { m_screens = std::move(screens); }

signals:
    void gameScreenRequested(const QString& game);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::function<void(QString)> openAction() const;
    void load();
    void rebuildRows();
    void openRow(const QString& game);

    PalvineClient* m_client;
    QString m_petID;
    QString m_name;
    QString m_kit;
    NativeRoomGamesActions m_actions;
    LifeRuntime* m_runtime;
    GameScreens m_screens;
    QStringList m_games;
    std::optional<QString> m_error;
    QWidget* m_cards = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    NativeInlineFailure* m_failure = nullptr;
    TaskHandle m_load{this};
};

} // namespace palvine
