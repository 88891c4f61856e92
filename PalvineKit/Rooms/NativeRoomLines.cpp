#include "PalvineKit/Rooms/NativeRoomLines.h"

#include "PalvineMedia/Sound/PCMPlayer.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/RoomEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTimeZone>

namespace palvine {
namespace {

QString latin(const char* text)
{
    return QString::fromLatin1(text);
}

std::optional<QString> nonEmpty(const JSONValue& value)
{
    const QString text = value.string();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QMap<QString, QString> tableQuery()
{
    return {{latin("category"), latin("proactive")}, {latin("locale"), NativeCopy::locale()}};
}

JSONValue prepareBody()
{
    return JSONValue(JSONValue::Object{{latin("category"), JSONValue(latin("proactive"))},
                                       {latin("locale"), JSONValue(NativeCopy::locale())}});
}

JSONValue warmBody()
{
    return JSONValue(JSONValue::Object{{latin("locale"), JSONValue(NativeCopy::locale())}});
}

std::optional<QDateTime> readInternetDate(const QString& text)
{
    QDateTime read = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!read.isValid())
        read = QDateTime::fromString(text, Qt::ISODate);
    if (!read.isValid())
        return std::nullopt;
    return read;
}

} // namespace

NativeRoomLines::NativeRoomLines(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock::shared())
{
    connect(&m_voice, &WelcomeVoicePlayback::changed, this, &NativeRoomLines::changed);
}

NativeRoomLines::~NativeRoomLines() = default;

std::optional<QString> NativeRoomLines::displayNotice() const
{
    return m_notice ? m_notice : m_voice.notice();
}

QString NativeRoomLines::species(const CompanionSummary& companion)
{
    const QStringList pieces = companion.kitId().split(QLatin1Char('@'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

QString NativeRoomLines::scopeOf(const CompanionSummary& companion, const QDateTime& now)
{
    QString settings;
    try {
        settings = QString::fromUtf8(companion.settings.data());
    } catch (...) {
        settings.clear();
    }
    return QStringList{companion.id, QString::number(companion.identityVersion.value_or(0)), NativeCopy::locale(),
                       now.toUTC().date().toString(Qt::ISODate), settings}
        .join(QLatin1Char('/'));
}

QList<NativeRoomLines::Line> NativeRoomLines::entries(const JSONValue& lines, const QString& key)
{
    QList<Line> found;
    const JSONValue list = lines[key];
    if (list.kind() != JSONValue::Kind::array)
        return found;
    for (const JSONValue& entry : list.array()) {
        const JSONValue hasAudio = entry[latin("has_audio")];
        found.append(
            {entry[latin("text")].string(), hasAudio.kind() == JSONValue::Kind::boolean && hasAudio.boolean()});
    }
    return found;
}

void NativeRoomLines::stampOpenedSeenAt(const std::optional<QString>& seenAt)
{
    if (!m_openedSeenAt)
        assign(m_openedSeenAt, seenAt);
}

QCoro::Task<void> NativeRoomLines::warm(PalvineClient* client, QString companionID, CancellationToken token)
{
    const QDateTime now = m_clock->wallNow();
    if (!client || (m_lastWarm && m_lastWarm->secsTo(now) < warmSpacingSeconds))
        co_return;
    m_lastWarm = now;
    const QUuid copy = m_generation;
    const QPointer<NativeRoomLines> self(this);
    try {
        const NativeCapabilities capabilities = co_await client->capabilities(token);
        if (!self || !capabilities.features.bond || !holds(copy, token))
            co_return;
        const JSONValue body = warmBody();
        co_await client->life().request(companionID, latin("warm"), latin("POST"), body, {}, token);
    } catch (...) {
        // A warm-up is a hint to the service; its failure changes nothing here.
    }
}

QCoro::Task<bool> NativeRoomLines::greet(PalvineClient* client, QString companionID, QDateTime now,
                                         CancellationToken token)
{
    const int hour = now.toLocalTime().time().hour();
    if (!client || hour < 5 || hour > 21 || m_greeted)
        co_return false;
    if (m_openedSeenAt) {
        const std::optional<QDateTime> seen = readInternetDate(*m_openedSeenAt);
        if (seen && now < seen->addSecs(greetingSpacingSeconds))
            co_return false;
    }
    assign(m_greeted, true);
    const QUuid copy = m_generation;
    QMap<QString, QString> query;
    query.insert(latin("hour"), QString::number(hour));
    query.insert(latin("tz"), QString::number(m_clock->wallNow().toLocalTime().offsetFromUtc() / 60));
    query.insert(latin("locale"), NativeCopy::locale());
    if (m_openedSeenAt)
        query.insert(latin("seen"), *m_openedSeenAt);
    const QPointer<NativeRoomLines> self(this);
    try {
        const NativeCapabilities capabilities = co_await client->capabilities(token);
        if (!self || !capabilities.features.bond || !holds(copy, token))
            co_return false;
        const JSONValue answer =
            co_await client->life().request(companionID, latin("greeting"), latin("GET"), std::nullopt, query, token);
        if (!self || !holds(copy, token))
            co_return false;
        const std::optional<QString> say = nonEmpty(answer[latin("say")]);
        if (!say)
            co_return false;
        m_text = say;
        m_shownGreeting = NativeGreeting{say, std::nullopt, nonEmpty(answer[latin("message_id")])};
        m_greeting = true;
        m_greetingReceipt = nonEmpty(answer[latin("voice_receipt")]);
        m_hasAudio = m_greetingReceipt.has_value();
        emit changed();
        co_return true;
    } catch (...) {
        co_return false;
    }
}

void NativeRoomLines::takeVoice()
{
    m_voice.cancel();
    m_voice.setNotice(std::nullopt);
    m_voice.setFinished(false);
}

void NativeRoomLines::failLoad(const QUuid& copy, const std::exception_ptr& error)
{
    if (isCancellation(error) || m_generation != copy)
        return;
    assign(m_notice, std::optional<QString>(NativeCopy::text("native.soundUnavailable")));
}

QCoro::Task<void> NativeRoomLines::load(QString key, PalvineClient* client, CompanionSummary companion, bool voiced,
                                        CancellationToken token)
{
    if (!key.startsWith(QLatin1String("lines.")) || key == QLatin1String("lines.meeting.seen"))
        co_return;
    takeVoice();
    m_generation = QUuid::createUuid();
    const QUuid copy = m_generation;
    m_hasAudio = false;
    m_notice.reset();
    m_key = key;
    m_greetingReceipt.reset();
    m_recording.reset();
    m_greeting = false;
    m_shownGreeting.reset();

    const QString kind = species(companion);
    const QString locale = NativeCopy::locale();
    const bool person =
        kind == QLatin1String("human") || kind == QLatin1String("memorial") || kind == QLatin1String("human_memorial");
    const QString personKey = latin("space.") + key + latin("_person");
    const QString textKey = person && NativeCopy::contains(personKey, locale) ? personKey : latin("space.") + key;
    if (NativeCopy::contains(textKey, locale)) {
        QMap<QString, QString> values;
        values.insert(latin("name"), companion.name);
        m_text = NativeCopy::format(textKey, values, locale);
    } else {
        m_text.reset();
    }
    emit changed();
    if (!voiced || kind != QLatin1String("human") || !client)
        co_return;

    const QString scope = scopeOf(companion, m_clock->wallNow());
    if (scope != m_scope) {
        m_scope = scope;
        m_lines = JSONValue();
    }
    const QPointer<NativeRoomLines> self(this);
    const QString petID = companion.id;
    try {
        const NativeCapabilities capabilities = co_await client->capabilities(token);
        if (!self || !capabilities.features.bond || !holds(copy, token))
            co_return;
        if (m_lines.isNull()) {
            const JSONValue table =
                co_await client->life().request(petID, latin("lines"), latin("GET"), std::nullopt, tableQuery(), token);
            if (!self || !holds(copy, token))
                co_return;
            m_lines = table[latin("lines")];
        }
        const QList<Line> picked = entries(m_lines, key);
        if (!picked.isEmpty()) {
            m_index = QRandomGenerator::system()->bounded(qint64(picked.size()));
            m_text = picked[m_index].text;
            m_hasAudio = picked[m_index].hasAudio;
            emit changed();
        }
        if (m_hasAudio || m_generation != copy)
            co_return;
        const JSONValue body = prepareBody();
        co_await client->life().request(petID, latin("lines"), latin("POST"), body, {}, token);
        if (!self)
            co_return;
        const JSONValue again =
            co_await client->life().request(petID, latin("lines"), latin("GET"), std::nullopt, tableQuery(), token);
        if (!self || !holds(copy, token))
            co_return;
        m_lines = again[latin("lines")];
        const QList<Line> reread = entries(m_lines, key);
        if (m_index >= 0 && m_index < reread.size()) {
            m_text = reread[m_index].text;
            m_hasAudio = reread[m_index].hasAudio;
        }
        emit changed();
    } catch (...) {
        if (self)
            failLoad(copy, std::current_exception());
    }
}

void NativeRoomLines::show(const QString& text, const std::optional<QString>& recording)
{
    silence();
    takeVoice();
    m_text = text;
    m_greeting = false;
    m_shownGreeting.reset();
    m_greetingReceipt.reset();
    m_recording = recording && !recording->isEmpty() ? recording : std::nullopt;
    m_hasAudio = m_recording.has_value();
    m_notice.reset();
    emit changed();
}

void NativeRoomLines::playAudio(PalvineClient* client, const QString& companionID, std::shared_ptr<PCMPlayer> player,
                                WelcomeVoicePlayback::Hooks hooks)
{
    if (!m_hasAudio || !m_text || !client)
        return;
    takeVoice();
    WelcomeVoicePlayback::Fetch loader;
    if (m_recording) {
        const QString reference = *m_recording;
        loader = [client, reference](CancellationToken token) { return client->protectedMedia(reference, token); };
    } else if (!m_greetingReceipt) {
        const QString key = m_key;
        const qint64 index = m_index;
        loader = [client, companionID, key, index](CancellationToken token) {
            return client->lineMedia(companionID, key, index, latin("proactive"), token);
        };
    } else {
        const QString text = *m_text;
        const std::optional<QString> receipt = m_greetingReceipt;
        loader = [client, companionID, text, receipt](CancellationToken token) {
            return client->room().welcomeVoice(companionID, text, receipt, token);
        };
    }
    // Only the caller's two hooks: the line has nothing of its own to prepare.
    hooks.prepare = nullptr;
    m_voice.play(client, companionID, *m_text, std::move(player), std::move(hooks), std::move(loader));
}

void NativeRoomLines::dismissGreeting()
{
    if (!m_greeting)
        return;
    m_voice.cancel();
    m_text.reset();
    m_greeting = false;
    m_shownGreeting.reset();
    m_hasAudio = false;
    m_greetingReceipt.reset();
    m_recording.reset();
    emit changed();
}

void NativeRoomLines::silence()
{
    m_generation = QUuid::createUuid();
    m_voice.cancel();
    assign(m_hasAudio, false);
}

void NativeRoomLines::reset()
{
    m_generation = QUuid::createUuid();
    takeVoice();
    m_text.reset();
    m_greeting = false;
    m_shownGreeting.reset();
    m_hasAudio = false;
    m_notice.reset();
    m_scope.clear();
    m_lines = JSONValue();
    m_greeted = false;
    m_openedSeenAt.reset();
    m_greetingReceipt.reset();
    m_recording.reset();
    m_lastWarm.reset();
    emit changed();
}

} // namespace palvine
