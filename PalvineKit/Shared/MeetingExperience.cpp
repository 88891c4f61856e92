#include "PalvineKit/Shared/MeetingExperience.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/MeetingEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/SnapshotEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/ObservableValue.h"

namespace palvine {

namespace {

QString meetingUnavailable()
{
    return QStringLiteral("native.meetingUnavailable");
}

QString reactionUnavailable()
{
    return QStringLiteral("native.reactionUnavailable");
}

QString discoverOperation()
{
    return QStringLiteral("discover");
}

QString openOperation()
{
    return QStringLiteral("open");
}

} // namespace

MeetingExperience::MeetingExperience(QObject* parent) : QObject(parent) {}

bool MeetingExperience::current(const QPointer<MeetingExperience>& self, const QUuid& token)
{
    return self && self->m_owner == token;
}

void MeetingExperience::setDay(std::optional<NativeMeetingDay> day)
{
    // A new day always announces itself, even when it reads the same.
    m_day = std::move(day);
    emit changed();
}

void MeetingExperience::setNotice(std::optional<QString> key)
{
    std::optional<QString> text;
    if (key)
        text = NativeCopy::text(*key, NativeCopy::locale());
    if (setIfDifferent(m_notice, std::move(text)))
        emit changed();
}

void MeetingExperience::setLoading(bool loading)
{
    if (setIfDifferent(m_loading, loading))
        emit changed();
}

void MeetingExperience::setBusy(bool busy)
{
    if (setIfDifferent(m_busy, busy))
        emit changed();
}

void MeetingExperience::reset()
{
    m_owner = QUuid::createUuid();
    m_day.reset();
    m_foundKind.reset();
    m_notice.reset();
    m_posted.clear();
    m_loading = false;
    m_busy = false;
    emit changed();
}

void MeetingExperience::clearFound()
{
    if (setIfDifferent(m_foundKind, std::optional<QString>()))
        emit changed();
}

QCoro::Task<void> MeetingExperience::load(PalvineClient& client, QString petID, QString scene, QSet<QString> loaded)
{
    return runLoad(QPointer(this), QPointer(&client), std::move(petID), std::move(scene), std::move(loaded));
}

QCoro::Task<void> MeetingExperience::discover(PalvineClient& client, QString petID, QString scene, QString kind)
{
    return runDiscover(QPointer(this), QPointer(&client), std::move(petID), std::move(scene), std::move(kind));
}

QCoro::Task<void> MeetingExperience::open(NativeRareEnvelope envelope, PalvineClient& client, QString petID,
                                          PlayReaction play)
{
    return runOpen(QPointer(this), QPointer(&client), std::move(envelope), std::move(petID), std::move(play));
}

QCoro::Task<void> MeetingExperience::runLoad(QPointer<MeetingExperience> self, QPointer<PalvineClient> client,
                                             QString petID, QString scene, QSet<QString> loaded)
{
    if (!self || !client || self->m_loading)
        co_return;
    self->setLoading(true);
    const QUuid token = self->m_owner;
    try {
        if (!self->m_day) {
            std::optional<NativeMeetingDay> snapshot = co_await client->cached().meetingDay(petID, scene);
            if (snapshot && current(self, token))
                self->setDay(std::move(snapshot));
        }
        if (!client)
            throw CancellationError();
        NativeMeetingDay day = co_await client->meeting().day(petID, scene, loaded);
        if (current(self, token)) {
            self->setDay(std::move(day));
            self->setNotice(std::nullopt);
        }
    } catch (...) {
        if (!isCancellation(std::current_exception()) && current(self, token))
            self->setNotice(meetingUnavailable()); // a day shown from the snapshot stays
    }
    if (current(self, token))
        self->setLoading(false);
}

QCoro::Task<void> MeetingExperience::runDiscover(QPointer<MeetingExperience> self, QPointer<PalvineClient> client,
                                                 QString petID, QString scene, QString kind)
{
    if (!self || !client || self->m_posted.contains(kind))
        co_return;
    if (self->m_day && self->m_day->discovered.contains(kind))
        co_return;
    self->m_posted.insert(kind);
    emit self->changed();
    const QUuid token = self->m_owner;
    try {
        const QString operation = discoverOperation();
        const std::optional<QString> reported = kind;
        const std::optional<QString> where = scene;
        const std::optional<QString> noSurprise;
        const std::optional<bool> first =
            co_await client->meeting().postAction(petID, operation, reported, where, noSurprise);
        if (!current(self, token))
            co_return; // the kind stays posted for the old generation
        if (first.value_or(false) && setIfDifferent(self->m_foundKind, std::optional<QString>(kind)))
            emit self->changed();
        if (self->m_day && !self->m_day->discovered.contains(kind)) {
            NativeMeetingDay day = *self->m_day;
            day.discovered.prepend(kind);
            self->setDay(std::move(day));
        }
    } catch (...) {
        if (current(self, token)) {
            self->m_posted.remove(kind);
            if (!isCancellation(std::current_exception()))
                self->setNotice(meetingUnavailable());
            emit self->changed();
        }
    }
}

QCoro::Task<void> MeetingExperience::runOpen(QPointer<MeetingExperience> self, QPointer<PalvineClient> client,
                                             NativeRareEnvelope envelope, QString petID, PlayReaction play)
{
    if (!self || !client || self->m_busy || !envelope.kind)
        co_return;
    self->setBusy(true);
    const QUuid token = self->m_owner;
    try {
        const QString operation = openOperation();
        const std::optional<QString> none;
        const std::optional<QString> surprise = envelope.id;
        co_await client->meeting().postAction(petID, operation, none, none, surprise);
        if (current(self, token) && play) {
            const bool played = co_await play(*envelope.kind);
            // The reaction's notice holds for any generation of a living model.
            if (!played && self)
                self->setNotice(reactionUnavailable());
        }
    } catch (...) {
        if (!isCancellation(std::current_exception()) && current(self, token))
            self->setNotice(meetingUnavailable());
    }
    if (current(self, token))
        self->setBusy(false);
}

} // namespace palvine
