#pragma once

#include "PalvineMac/Chat/MacTextSendOwnershipNotice.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace palvine {

class CompanionPlaybackCore;
class MacAppModel;
class MacConversationComposer;
class MacWindowContext;

// The composer area under the room's conversation: the ownership notice while this window may not
// send, then the composer over the window's draft for the open companion. Sending goes through the
// room's `send`, which decides whether this window may send at all.
class MacRoomComposer : public QWidget {
    Q_OBJECT
public:
    MacRoomComposer(MacAppModel& model, MacWindowContext& context, std::function<void()> send,
                    QWidget* parent = nullptr);
    ~MacRoomComposer() override;

    // The companion's playback is held by this window.
    bool ownsPlayback() const;
    MacConversationComposer* composer() const { return m_composer; }
    // The ownership notice while it shows.
    MacTextSendOwnershipNotice* notice() const { return m_notice; }

private:
    void refresh();
    void editDraft(const QString& text);

    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    QPointer<CompanionPlaybackCore> m_core;
    std::function<void()> m_send;
    QVBoxLayout* m_layout;
    QPointer<MacTextSendOwnershipNotice> m_notice;
    MacConversationComposer* m_composer;
    bool m_owned = false;
};

} // namespace palvine
