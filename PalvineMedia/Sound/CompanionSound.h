#pragma once

#include "PalvineMedia/Sound/CuePlayback.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Sound/CompanionSoundCue.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/TaskGroup.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>

namespace palvine {

// Plays the short sounds that go with the companion's clips, in step with the clip's playhead: a
// bank of named sounds fetched ahead of time, a 20 ms cue clock, one player per sounding cue.
class CompanionSound final : public QObject {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<QByteArray>(QString)>;
    using Position = std::function<std::optional<double>()>;
    using Mute = std::function<void(double)>;

    CompanionSound(CuePlaybackFactory makePlayback, std::shared_ptr<Clock> clock = Clock::shared(),
                   QObject* parent = nullptr);
    ~CompanionSound() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSpeaking() const { return m_speaking; }
    void setSpeaking(bool speaking);
    float volume() const { return m_volume; }
    void setVolume(double volume);
    bool failed() const { return m_failed; }
    const QHash<QString, QString>& bank() const { return m_bank; }
    int livePlayers() const { return int(m_players.size()); }

    void install(std::optional<JSONValue> settings, Loader load);
    // A sound plan could not be made for a clip: the room view shows sound as unavailable.
    void markFailed() { setFailed(true); }
    void adopt(const CompanionSound& other);
    void clear();
    void suspend();
    void schedule(QList<CompanionSoundCue> cues, Position position, Mute mute);
    void stopClock();
    void stopPlayers();

signals:
    void changed();

private:
    struct Live {
        std::unique_ptr<CuePlayback> player;
        float gain = 1;
    };

    void setFailed(bool failed);
    void warm();
    QCoro::Task<void> runClock(QUuid epoch, QList<CompanionSoundCue> cues, Position position, Mute mute,
                               CancellationToken token);
    QCoro::Task<void> startCue(QString address, QUuid epoch, Position position, CompanionSoundCue cue, int index,
                               CancellationToken token);

    CuePlaybackFactory m_makePlayback;
    std::shared_ptr<Clock> m_clock;
    bool m_enabled = false;
    float m_volume = 0.9f;
    bool m_speaking = false;
    bool m_failed = false;
    QHash<QString, QString> m_bank;
    Loader m_load;
    std::optional<CancellationSource> m_clockRun;
    std::map<int, CancellationSource> m_downloads;
    std::map<int, Live> m_players;
    QUuid m_epoch = QUuid::createUuid();
    QUuid m_bankEpoch = QUuid::createUuid();
    QHash<QString, QByteArray> m_warmed;
    QList<CancellationSource> m_warming;
    CancellationSource m_life;
    TaskGroup m_tasks;
};

} // namespace palvine
