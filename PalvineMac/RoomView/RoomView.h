#pragma once

#include "PalvineModels/TimeYear/TouchSample.h"
#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QWidget>

namespace palvine {

class CompanionPlaybackCore;
class CompanionStage;
class MacAppModel;
class MacWindowContext;
class NativeRoomArrival;
class NativeRoomBackdrop;
class RoomConversation;
class RoomPlayRouter;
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
    bool touchEnabled() const;
    // Horizontal centre of the filmed scene's head zone, else the middle.
    double mediaFocalX() const;
    // The window's submit: sends the trimmed draft for the selected companion when this window holds
    // the playback and nothing is being sent; otherwise it marks the window as blocked from sending.
    void submitDraft();
    bool sendBlocked() const;
    // The backdrop covers the stage now.
    bool showsBackdrop() const;
    bool showsArrival() const { return m_arrival != nullptr; }
    // The room's play routing and the board game, life page and sheets it opens.
    RoomPlayRouter* playRouter() const { return m_playRouter; }

signals:
    // A finished touch was answered by the room engine (with or without an answer).
    void touchAnswered(const QString& pressID);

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
    void updateBackdrop();
    void updateArrival();
    void submitTouch(QList<TouchSample> samples, QPointF point, QString pressID);
    void startSend(const QString& text, const QString& petID);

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
    QPointer<RoomConversation> m_conversation;
    RoomPlayRouter* m_playRouter = nullptr;
    bool m_onScreen = false;
    TaskHandle m_touchTask{this};
    TaskHandle m_sendTask{this};
};

} // namespace palvine
