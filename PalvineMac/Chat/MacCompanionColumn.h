#pragma once

#include "PalvineKit/RoomScreen/NativeRoomNotice.h"
#include "PalvineMac/Chat/MacTextSendOwnershipNotice.h"
#include "PalvineModels/Chat/ChatMessage.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace palvine {

class MacAppModel;
class MacStageMessageField;
class MacWindowContext;
class NativeButton;
class NativeText;

// The conversation column of the companion's own window, over its stage: the window controls, the
// companion's current words as a caption, notices, and the message field with its send button.
class MacCompanionColumn : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Closes the companion window.
        std::function<void()> close;
        // Brings a main window forward, opening one when there is none.
        std::function<void()> openMainWindow;
    };

    MacCompanionColumn(MacAppModel& model, MacWindowContext& context, std::function<bool()> ownsPlayback,
                       std::function<void()> submit, Actions actions, QWidget* parent = nullptr);
    ~MacCompanionColumn() override;

    // Whether the window shows the conversation beside the stage.
    void setConversationShown(bool shown);
    // The latest message not written by the user, while the room subtitles it.
    void setSubtitleMessage(std::optional<ChatMessage> message);

    NativeButton* closeButton() const { return m_close; }
    NativeButton* keepOnTopButton() const { return m_keepOnTop; }
    NativeButton* openMainWindowButton() const { return m_openMain; }
    MacStageMessageField* messageField() const { return m_field; }
    // The caption while it shows: the streamed reply or the last-said card's text.
    NativeText* caption() const;
    MacTextSendOwnershipNotice* notice() const { return m_notice; }
    NativeRoomNotice* roomNotice() const { return m_roomNotice; }

    void refresh();

private:
    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    std::function<bool()> m_ownsPlayback;
    Actions m_actions;
    bool m_conversationShown = false;
    std::optional<ChatMessage> m_subtitle;
    QVBoxLayout* m_layout;
    NativeButton* m_close;
    NativeButton* m_keepOnTop;
    NativeButton* m_openMain;
    NativeText* m_streaming;
    QWidget* m_lastSaid;
    NativeText* m_lastSaidText;
    QPointer<MacTextSendOwnershipNotice> m_notice;
    QPointer<NativeRoomNotice> m_roomNotice;
    MacStageMessageField* m_field;
};

} // namespace palvine
