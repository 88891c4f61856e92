#pragma once

#include "PalvineMedia/Sound/CuePlayback.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/TaskGroup.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace palvine {

// The room's background sound as an endless loop, sounding only while the user allows it and the
// playback may sound; a new room's loop cross-fades with the old one over 0.6 s.
class RoomAmbience final : public QObject {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<QByteArray>(QString)>;

    RoomAmbience(CuePlaybackFactory makePlayback, std::shared_ptr<Clock> clock = Clock::shared(),
                 QObject* parent = nullptr);
    ~RoomAmbience() override;

    bool isPlaying() const { return m_isPlaying; }
    bool failed() const { return m_failed; }
    std::optional<QString> source() const { return m_source; }
    float volume() const { return m_volume; }
    bool isEnabled() const { return m_enabled; }
    bool isActive() const { return m_active; }

    void setEnabled(bool enabled);
    void setActive(bool active);
    void setVolume(double volume);
    void configure(std::optional<QString> source, Loader load);
    void clear();
    void adopt(const RoomAmbience& other, bool crossfade);
    void stop();
    void start(bool fadeIn);

signals:
    void changed();

private:
    void setPlaying(bool playing);
    void setFailed(bool failed);

    bool m_isPlaying = false;
    bool m_failed = false;
    std::optional<QString> m_source;
    float m_volume = 0.3f;
    bool m_enabled = false;
    bool m_active = false;
    QUuid m_generation = QUuid::createUuid();
    std::unique_ptr<CuePlayback> m_player;
    std::unique_ptr<CuePlayback> m_retiring;
    std::optional<CancellationSource> m_fadeTask;
    std::optional<CancellationSource> m_task;
    Loader m_load;
    CuePlaybackFactory m_makePlayback;
    std::shared_ptr<Clock> m_clock;
    CancellationSource m_life;
    TaskGroup m_tasks;
};

} // namespace palvine
