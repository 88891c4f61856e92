#pragma once

#include "PalvineKit/Voice/WelcomeVoicePlayback.h"
#include "PalvineModels/Account/CompanionSummary.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Meeting/NativeGreeting.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace palvine {

class PCMPlayer;
class PalvineClient;

// What the companion says in a room outside the chat: one short line at a time (a local text, a line
// of the service's table for the companion, the greeting of the day or an engine line), whether it can
// be heard, and its voice. Every new line replaces the generation, so older work drops its result.
// Observed through changed().
class NativeRoomLines final : public QObject {
    Q_OBJECT
public:
    // Seconds between two warm-up requests, and after the last visit before a greeting.
    static constexpr qint64 warmSpacingSeconds = 240;
    static constexpr qint64 greetingSpacingSeconds = 300;

    explicit NativeRoomLines(std::shared_ptr<Clock> clock = Clock::shared(), QObject* parent = nullptr);
    ~NativeRoomLines() override;

    // The first stamp after a reset wins.
    void stampOpenedSeenAt(const std::optional<QString>& seenAt);
    // Asks the service to get the companion's lines ready; at most once every 240 seconds.
    QCoro::Task<void> warm(PalvineClient* client, QString companionID, CancellationToken token = {});
    // The greeting of the day, between 05:00 and 21:59 local time, once per reset; true when shown.
    QCoro::Task<bool> greet(PalvineClient* client, QString companionID, QDateTime now, CancellationToken token = {});
    // Shows the line of `key`: the local text, and for a voiced human companion the service's line.
    QCoro::Task<void> load(QString key, PalvineClient* client, CompanionSummary companion, bool voiced,
                           CancellationToken token = {});
    // A line the room engine produced, with the media reference of its recorded voice if it has one.
    void show(const QString& text, const std::optional<QString>& recording);
    // Plays the voice of the line shown, if it has one; `hooks` go to the voice unchanged.
    void playAudio(PalvineClient* client, const QString& companionID, std::shared_ptr<PCMPlayer> player,
                   WelcomeVoicePlayback::Hooks hooks);
    void dismissGreeting();
    // Stops the line's voice; the text stays.
    void silence();
    // Forgets everything about the current companion's lines.
    void reset();
    // Drops the work in flight without touching what is shown.
    void renewGeneration() { m_generation = QUuid::createUuid(); }

    const std::optional<QString>& text() const { return m_text; }
    bool hasAudio() const { return m_hasAudio; }
    bool greeting() const { return m_greeting; }
    const std::optional<NativeGreeting>& shownGreeting() const { return m_shownGreeting; }
    const std::optional<QString>& notice() const { return m_notice; }
    // The load's notice, else the voice's.
    std::optional<QString> displayNotice() const;
    WelcomeVoicePlayback& voice() { return m_voice; }
    const WelcomeVoicePlayback& voice() const { return m_voice; }
    QUuid generation() const { return m_generation; }
    const QString& scope() const { return m_scope; }
    const JSONValue& lines() const { return m_lines; }
    const QString& key() const { return m_key; }
    qint64 index() const { return m_index; }
    bool greeted() const { return m_greeted; }
    const std::optional<QString>& openedSeenAt() const { return m_openedSeenAt; }
    const std::optional<QString>& recording() const { return m_recording; }
    const std::optional<QString>& greetingReceipt() const { return m_greetingReceipt; }

    // The companion's kind: the first non-empty piece of its kit identifier at "@".
    static QString species(const CompanionSummary& companion);
    // Identity of a line table: companion, identity version, language, UTC day and settings.
    static QString scopeOf(const CompanionSummary& companion, const QDateTime& now);
    // The entries of `key` in a line table, read leniently: text and whether it has a voice.
    struct Line {
        QString text;
        bool hasAudio = false;
    };
    static QList<Line> entries(const JSONValue& lines, const QString& key);

signals:
    void changed();

private:
    template <typename T> void assign(T& field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        emit changed();
    }
    void takeVoice();
    bool holds(const QUuid& copy, const CancellationToken& token) const
    {
        return m_generation == copy && !token.isCancelled();
    }
    void failLoad(const QUuid& copy, const std::exception_ptr& error);

    std::shared_ptr<Clock> m_clock;
    std::optional<QString> m_text;
    bool m_hasAudio = false;
    bool m_greeting = false;
    std::optional<NativeGreeting> m_shownGreeting;
    std::optional<QString> m_notice;
    WelcomeVoicePlayback m_voice;
    QUuid m_generation = QUuid::createUuid();
    QString m_scope;
    JSONValue m_lines;
    QString m_key;
    qint64 m_index = 0;
    bool m_greeted = false;
    std::optional<QString> m_openedSeenAt;
    std::optional<QString> m_recording;
    std::optional<QString> m_greetingReceipt;
    std::optional<QDateTime> m_lastWarm;
};

} // namespace palvine
