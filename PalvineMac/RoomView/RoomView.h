#pragma once

#include "PalvineKit/Rooms/NativeRoomList.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineMac/RoomView/NativeTouchHoverThrottle.h"
#include "PalvineMac/RoomView/RoomConversation.h"
#include "PalvineMac/RoomView/RoomStagePredicates.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/TimeYear/TouchSample.h"
#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <chrono>
#include <optional>

namespace palvine {

class CompanionPlaybackCore;
class CompanionStage;
class MacAppModel;
class MacWindowContext;
class NativeRoomArrival;
class NativeRoomBackdrop;
class RoomConversation;
class RoomPlayRouter;
class NativeMacPlayTray;
struct MacRoomPlayCatalog;
class NativeStageExchange;
class RoomLowerColumn;
class UserDefaults;
class RoomTouchLayer;

// The companion's room in a main window. Its room half is this widget: the playback core's stage
// filling the room, the room backdrop over it while no clip of this window shows, the arrival picture
// while the companion arrives, the bottom shade, the touch surface and the welcome layer's place. Its
// conversation half (`conversation()`) is the history with the field and send button that the window
// places in its conversation column.
//
// While on screen the view holds the companion's playback for its window when nobody else does, and
// it installs the window's submit; it gives both back when it leaves the screen.
class RoomView : public QWidget {
    Q_OBJECT
public:
    RoomView(MacAppModel& model, MacWindowContext& context, QWidget* parent = nullptr);
    ~RoomView() override;

    // The conversation half; the window's conversation column takes it over.
    RoomConversation* conversation() const { return m_conversation; }

    // The playback core is held by this window.
    bool ownsPlayback() const;
    // Away on a trip or travelling: by the core's flags, else by the open companion's "trip" setting.
    bool tripActive() const;
    // Whether the touch surface takes presses now.
    bool touchEnabled() const { return !touchBlocked(); }
    // Horizontal centre of the filmed scene's head zone, else the middle.
    double mediaFocalX() const;
    RoomStagePredicates::Facts stageFacts() const;
    bool stageBusy() const { return RoomStagePredicates::stageBusy(stageFacts()); }
    bool touchBlocked() const { return RoomStagePredicates::touchBlocked(stageFacts()); }
    QList<QUrl> scenePosterURLs() const;
    QList<QUrl> companionCoverURLs() const;

    // The pointer over the companion (RoomViewHover.cpp): the touch zone under it is looked up,
    // paced, and applied only while that look-up is the newest and the pointer still hovers.
    void handleStageHover(std::optional<QPointF> at);
    const std::optional<QPointF>& hoverPoint() const { return m_hoverPoint; }
    const std::optional<QString>& hoverZone() const { return m_hoverZone; }

    // Routing of the pages other parts of the window ask for (RoomViewRouting.cpp). Unknown names
    // are ignored.
    void requestRoomPage(const QString& page);
    void openRoomPage(const QString& page);
    void playSheetDismissed();
    const std::optional<QString>& lifePage() const { return m_lifePage; }
    void setLifePage(std::optional<QString> page);
    const std::optional<QString>& roomsPicked() const { return m_roomsPicked; }
    const std::optional<QString>& nextLifePage() const { return m_nextLifePage; }
    const std::optional<QString>& boardGame() const { return m_boardGame; }
    bool goodnight() const { return m_goodnight; }
    bool photoPresented() const { return m_photoPresented; }
    // The life sheet while one is up.
    NativeSheetHost* lifeSheet() const { return m_lifeSheet; }
    // A sheet's size in a window that has `presenting` for sheets: 16 points kept free on each side.
    static QSize sheetSize(QSize presenting, int idealWidth, int idealHeight, int minWidth);
    static QSize lifePageSheetSize(const std::optional<QString>& page, QSize presenting);
    // Why a room cannot be entered now; none when it can (RoomViewLifeSheet.cpp).
    std::optional<QString> roomEntryBlockText() const;
    // The companion's rooms, loaded for its pack.
    const NativeRoomList& roomList() const { return m_roomList; }

    // The subtitle and the stage exchange (RoomViewExchange.cpp).
    static constexpr std::chrono::seconds subtitleDuration{8};
    const std::optional<QString>& subtitleID() const { return m_subtitleID; }
    std::optional<ChatMessage> subtitleMessage() const;
    // The user's message directly before `message` in `messages`, when there is one.
    static std::optional<QString> userLine(const ChatMessage& message, const QList<ChatMessage>& messages);
    NativeStageExchange* stageExchange() const { return m_exchange; }
    RoomLowerColumn* lowerColumn() const { return m_lower; }
    // The height of the window's header row laid over the top of the room; the room's overlays
    // start below it.
    void setHeaderHeight(int height);

    // The keyed tasks of the room (RoomViewTasks.cpp): each restarts when its key changes.
    static bool allReady(const QStringList& kinds, const QSet<QString>& ready);
    QString tripKey() const;

    // The first-day introduction (RoomViewActions.cpp): none once introduced or after day one.
    struct FirstIntroCard {
        QString companionID;
        QString name;
        std::optional<QUrl> cover;
        std::optional<QString> kicker;
        QString about;
        std::optional<std::pair<int, int>> moving; // ready, total
    };
    std::optional<FirstIntroCard> firstIntroCard() const;

    // Small actions of the room (RoomViewActions.cpp).
    std::optional<QUrl> serviceURL(const QString& path) const;
    void markIntroduced(const QString& companionID);
    void openBoardGame(const QString& game);
    void closeBoardGame() { m_boardGame.reset(); }
    void presentPhoto() { m_photoPresented = true; }
    // Back from the night to the resting loop.
    void wake();
    // Plays a clip kind the companion has ready, in this window only; false when refused or failed.
    QCoro::Task<bool> playReadyClip(QString kind);
    // The window's submit: sends the trimmed draft for the selected companion when this window holds
    // the playback and nothing is being sent; otherwise it marks the window as blocked from sending.
    void submitDraft();
    bool sendBlocked() const;
    // The backdrop covers the stage now.
    bool showsBackdrop() const;
    bool showsArrival() const { return m_arrival != nullptr; }
    // The room's play routing and the board game, life page and sheets it opens.
    RoomPlayRouter* playRouter() const { return m_playRouter; }
    // The room's play catalogue, built fresh from the model and the window.
    MacRoomPlayCatalog playCatalog();
    // The play tray under the stage, while the window asks for it.
    NativeMacPlayTray* playTray() const { return m_playTray; }

signals:
    // A finished touch was answered by the room engine (with or without an answer).
    void touchAnswered(const QString& pressID);
    // A room feature that lives outside this view was asked for ("rps", "game:...", "games",
    // "chatPhoto", "voiceCall", "focus", "goodnight", "skills.learnable"); the window opens it.
    void roomFeatureRequested(const QString& name);
    // The life workspace was asked to show a page; it is not part of the room view.
    void lifeWorkspaceRequested(const QString& page);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void appear();
    void disappear();
    void refresh();
    void layoutLayers();
    void updatePlayTray();
    void layoutPlayTray();
    void updateBackdrop();
    void updateArrival();
    void submitTouch(QList<TouchSample> samples, QPointF point, QString pressID);
    void startSend(const QString& text, const QString& petID);
    void contextChanged();
    void modelChanged();
    void takeRoomPage();
    void takeRoomTool();
    void selectionChanged();
    void accountChanged();
    void lifePageChanged(const std::optional<QString>& old);
    void presentLifeSheet();
    QWidget* roomsPage();
    void loadRoomList();
    QCoro::Task<void> enterRoom(QString roomID, QString petID, std::optional<QString> accountID);
    void lastMessageChanged();
    void updateExchange();
    void layoutExchange();
    void runTasks();
    void cancelTasks();
    UserDefaults& defaults() const;

    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    QPointer<CompanionPlaybackCore> m_core;
    CompanionStage* m_stage = nullptr;
    NativeRoomBackdrop* m_backdrop = nullptr;
    QString m_backdropKey;
    NativeRoomArrival* m_arrival = nullptr;
    QWidget* m_shade;
    RoomTouchLayer* m_touch;
    QWidget* m_welcome;
    RoomLowerColumn* m_lower;
    QPointer<RoomConversation> m_conversation;
    RoomPlayRouter* m_playRouter = nullptr;
    NativeMacPlayTray* m_playTray = nullptr;
    bool m_onScreen = false;
    int m_headerHeight = 0;
    bool m_sendBlocked = false;

    // View-local state of the room.
    std::optional<QString> m_boardGame;
    bool m_goodnight = false;
    std::optional<JSONValue> m_gymExercise;
    std::optional<QString> m_lifePage;
    std::optional<QString> m_nextLifePage;
    std::optional<QString> m_roomsPicked;
    bool m_composerPlay = false;
    bool m_photoPresented = false;
    std::optional<QString> m_subtitleID;
    QPointer<NativeSheetHost> m_lifeSheet;
    NativeStageExchange* m_exchange = nullptr;
    NativeRoomList m_roomList;
    QString m_roomListKey;
    TaskHandle m_roomListTask{this};
    QString m_tripKey;
    TaskHandle m_tripTask{this};
    std::optional<QString> m_introKey;
    TaskHandle m_introTask{this};
    QString m_exchangeKey;

    // What the change handlers compare against.
    std::optional<QString> m_seenSelection;
    std::optional<QString> m_seenAccount;
    std::optional<QString> m_seenLastMessage;
    bool m_seenPlayPresented = false;
    bool m_seenReduceMotion = false;
    TaskHandle m_subtitleTask{this};
    std::optional<QPointF> m_hoverPoint;
    std::optional<QString> m_hoverZone;
    NativeTouchHoverThrottle m_hoverThrottle;
    QUuid m_hoverQuery;
    TaskHandle m_hoverTask{this};
    TaskHandle m_touchTask{this};
    TaskHandle m_sendTask{this};
};

} // namespace palvine
