#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace palvine {

class CompanionPlayback;
class MacWindowContext;
class NativeButton;

// Shown in a room window that may not send to the companion: audio and interaction are in another
// window, and one button brings them here. Its host decides when it shows.
class MacTextSendOwnershipNotice : public QWidget {
    Q_OBJECT
public:
    // `actionKey` names the button's text; the room's own stage says it in fewer words.
    MacTextSendOwnershipNotice(std::shared_ptr<CompanionPlayback> playback, MacWindowContext& context,
                               QWidget* parent = nullptr,
                               const QString& actionKey = QStringLiteral("shell.spend_time_in_this_window"));

    NativeButton* claimButton() const { return m_claim; }
    // Makes this window the companion's playback owner and clears its refused send.
    void claim();

private:
    std::weak_ptr<CompanionPlayback> m_playback;
    QPointer<MacWindowContext> m_context;
    NativeButton* m_claim;
};

} // namespace palvine
