#pragma once

#include "PalvineKit/Rooms/NativePlaySheetEntry.h"
#include "PalvineModels/JSONValue.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace palvine {

class MacAppModel;
class MacWindowContext;

// Where a play entry identifier leads from the room. Identifiers carry their meaning in their text;
// titles are never read.
struct RoomPlayRoute {
    enum class Kind {
        nothing,
        playTray,        // back to the room with the play tray open
        learnableSkills, // the companion's learnable skills (value: the companion)
        boardGame,       // a game on the stage (value: its key)
        playSurface,     // the window's play surface
        photo,
        voiceCall,
        focusWindow, // value: the companion
        goodnight,
        roomsPage, // value: the place preselected
        lifePage,  // value: the page
    };
    Kind kind = Kind::nothing;
    QString value;
    bool operator==(const RoomPlayRoute&) const = default;
};

// The room's play routing and the view state it sets: which board game, life page or sheet the
// room shows, the composer's play popover and the entry action waiting for it to close.
class RoomPlayRouter : public QObject {
    Q_OBJECT
public:
    enum class Chrome { room, desktop };
    // What the router hands to features outside the room view; an absent hook does nothing.
    struct Hooks {
        std::function<void(JSONValue)> setUpdateTarget;
        std::function<void()> startVoiceCall;
        std::function<void(QString)> openFocusWindow;
        std::function<void()> dismissDesktopCompanion;
        // The room's page routing, for a life page deferred until the play surface has closed.
        std::function<void(QString)> openRoomPage;
    };

    RoomPlayRouter(MacAppModel& model, MacWindowContext& context, Chrome chrome, Hooks hooks,
                   QObject* parent = nullptr);

    static RoomPlayRoute route(const QString& id, Chrome chrome, const std::optional<QString>& selectedID,
                               bool memorial);
    static const QStringList& boardGames();
    static bool isStageKind(const QString& id);
    // The navigation target that opens a companion's learnable skills.
    static JSONValue learnableTarget(const QString& petID);

    void openPlayItem(const QString& id);
    // The catalogue's life callback.
    void openLife(const QString& id);
    // The play surface went away: a page kept for it opens now. Runs when the window's play
    // surface closes.
    void playSheetDismissed();

    // The composer's play popover.
    bool composerPlay() const { return m_composerPlay; }
    void setComposerPlay(bool shown);
    void choose(const NativePlaySheetEntry& entry);
    void closePopover() { setComposerPlay(false); }
    // The popover has gone: the chosen action runs after one turn of the event loop.
    void popoverDidClose();
    bool hasWaitingRun() const { return bool(m_composerPlayRun); }

    // The play tray shows while the window asks for it, except under the camera game.
    bool trayShown() const;
    // The tray is compact in a room column shorter than 660 points.
    static bool trayCompact(double columnHeight) { return columnHeight < 660; }

    // The tray's close action and the window's exit command.
    void closePlayTray();
    void handleExitCommand();
    void closeCameraBoard();

    const std::optional<QString>& boardGame() const { return m_boardGame; }
    void setBoardGame(std::optional<QString> game);
    bool goodnight() const { return m_goodnight; }
    void setGoodnight(bool on);
    bool photoPresented() const { return m_photoPresented; }
    void setPhotoPresented(bool presented);
    const std::optional<QString>& lifePage() const { return m_lifePage; }
    void setLifePage(std::optional<QString> page);
    const std::optional<QString>& roomsPicked() const { return m_roomsPicked; }
    const std::optional<QString>& nextLifePage() const { return m_nextLifePage; }

signals:
    void changed();

private:
    void goodnightNow();
    template <typename T> void assign(T& field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        emit changed();
    }

    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    Chrome m_chrome;
    Hooks m_hooks;
    bool m_composerPlay = false;
    std::function<void()> m_composerPlayRun;
    std::optional<QString> m_boardGame;
    bool m_goodnight = false;
    bool m_photoPresented = false;
    std::optional<QString> m_lifePage;
    std::optional<QString> m_roomsPicked;
    std::optional<QString> m_nextLifePage;
    bool m_playPresented;
};

} // namespace palvine
