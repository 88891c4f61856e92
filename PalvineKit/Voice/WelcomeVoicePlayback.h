#pragma once

#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/TaskHandle.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

class PCMPlayer;
class PalvineClient;

// Speaks one line of a companion aloud, once: obtains the line's audio, lets the caller bring the
// speaking picture on screen, and plays it on the shared voice player. Further plays are refused
// until reset(). Observed through changed().
class WelcomeVoicePlayback final : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Awaited first, before anything is obtained.
        std::function<QCoro::Task<void>()> prepare;
        // The player's presentation step: brings the speaking picture on screen; false refuses the line.
        std::function<QCoro::Task<bool>()> present;
        // Called once the audio has started.
        std::function<void()> played;
    };
    // Obtains the audio instead of the service's voice of the line.
    using Fetch = std::function<QCoro::Task<QByteArray>(CancellationToken)>;

    explicit WelcomeVoicePlayback(QObject* parent = nullptr);
    ~WelcomeVoicePlayback() override;

    // Starts one attempt; nothing while busy or finished.
    void play(PalvineClient* client, QString companionID, QString text, std::shared_ptr<PCMPlayer> player, Hooks hooks,
              Fetch fetch = {});
    // Abandons the current attempt; the player and the notice stay as they are.
    void cancel();
    // Abandons the current attempt and allows the next play.
    void reset();

    bool busy() const { return m_busy; }
    const std::optional<QString>& notice() const { return m_notice; }
    bool finished() const { return m_finished; }
    bool hasTask() const { return m_task.isRunning(); }
    QUuid generation() const { return m_generation; }
    // The room lines clear these directly when they take the voice for a new line.
    void setNotice(std::optional<QString> notice);
    void setFinished(bool finished);

signals:
    void changed();

private:
    void setBusy(bool busy);
    void fail(const QUuid& token, const std::shared_ptr<PCMPlayer>& player, const std::exception_ptr& error);

    bool m_busy = false;
    std::optional<QString> m_notice;
    bool m_finished = false;
    QUuid m_generation = QUuid::createUuid();
    TaskHandle m_task{this};
};

} // namespace palvine
