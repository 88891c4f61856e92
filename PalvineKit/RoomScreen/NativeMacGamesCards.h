#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;

namespace palvine {

class LifeRuntime;
class NativeButton;
class NativeInlineFailure;
class PalvineClient;

// A companion's games as cards, filtered to all, the games against the companion or the ones
// played together; a click opens the game. A memorial companion has no cards. The pixel games'
// previews, best scores and the continuation of an unfinished game come from the games
// themselves: their places are the card's picture area and its chip row.
class NativeMacGamesCards : public QWidget {
    Q_OBJECT
public:
    NativeMacGamesCards(PalvineClient* client, QString petID, QString name, QString kit,
                        std::function<void(QString)> open, LifeRuntime* runtime = nullptr, QWidget* parent = nullptr);

    static bool isPixelGame(const QString& game);
    static QString title(const QString& game, const QString& name, const QString& locale);
    static QString subtitle(const QString& game, const QString& locale);
    static QString chipText(const QString& game, const QString& name, const QString& locale);
    // A pixel game's best: "mac.games.best" with its count text.
    static QString bestText(const QString& game, int best, const QString& locale);

    QString filter() const { return m_filter; }
    void setFilter(const QString& filter);
    QStringList visibleGames() const;
    const QStringList& games() const { return m_games; }
    bool loading() const { return m_loading; }
    const std::optional<QString>& error() const { return m_error; }
    // Loads the offered games again, beside the view's own load.
    void load();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool memorial() const;
    QCoro::Task<void> loadGames(TaskRun run);
    void refresh();

    PalvineClient* m_client;
    QString m_petID;
    QString m_name;
    QString m_kit;
    std::function<void(QString)> m_open;
    LifeRuntime* m_runtime;
    QString m_filter = QStringLiteral("all");
    bool m_loading = true;
    QStringList m_games;
    std::optional<QString> m_error;
    QWidget* m_content;
    QList<NativeButton*> m_segments;
    QWidget* m_failureSlot;
    QWidget* m_skeleton;
    QWidget* m_grid;
    QGridLayout* m_cells;
    TaskHandle m_load{this};
    TaskHandle m_retry{this};
};

} // namespace palvine
