#pragma once

#include "PalvineModels/Meeting/NativeMeetingDay.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace palvine {

class PalvineClient;

// A companion's meeting day: the rare kinds found today and the envelopes waiting. Loads the day
// (the saved snapshot first, then the service), reports a discovered kind once, opens an envelope and
// lets the owner play its reaction, and keeps the found kind and a failure notice for the banner.
// Operations never throw: failures end up in `notice`. Each takes the generation (`owner`) when it
// starts and changes the model only while it is still current; reset() starts a new one.
class MeetingExperience : public QObject {
    Q_OBJECT
public:
    // Plays the reaction of a kind; answers whether it could.
    using PlayReaction = std::function<QCoro::Task<bool>(QString kind)>;

    explicit MeetingExperience(QObject* parent = nullptr);

    const std::optional<NativeMeetingDay>& day() const { return m_day; }
    const std::optional<QString>& foundKind() const { return m_foundKind; }
    const std::optional<QString>& notice() const { return m_notice; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QUuid owner() const { return m_owner; }
    const QSet<QString>& posted() const { return m_posted; }

    void reset();
    void clearFound();

    // `loaded` names the clip kinds the caller already has ready.
    QCoro::Task<void> load(PalvineClient& client, QString petID, QString scene, QSet<QString> loaded);
    QCoro::Task<void> discover(PalvineClient& client, QString petID, QString scene, QString kind);
    QCoro::Task<void> open(NativeRareEnvelope envelope, PalvineClient& client, QString petID, PlayReaction play);

signals:
    void changed();

private:
    static QCoro::Task<void> runLoad(QPointer<MeetingExperience> self, QPointer<PalvineClient> client, QString petID,
                                     QString scene, QSet<QString> loaded);
    static QCoro::Task<void> runDiscover(QPointer<MeetingExperience> self, QPointer<PalvineClient> client,
                                         QString petID, QString scene, QString kind);
    static QCoro::Task<void> runOpen(QPointer<MeetingExperience> self, QPointer<PalvineClient> client,
                                     NativeRareEnvelope envelope, QString petID, PlayReaction play);

    void setDay(std::optional<NativeMeetingDay> day);
    void setNotice(std::optional<QString> key);
    void setLoading(bool loading);
    void setBusy(bool busy);
    // True while `token` is the current generation of a living model.
    static bool current(const QPointer<MeetingExperience>& self, const QUuid& token);

    std::optional<NativeMeetingDay> m_day;
    std::optional<QString> m_foundKind;
    std::optional<QString> m_notice;
    bool m_loading = false;
    bool m_busy = false;
    QUuid m_owner = QUuid::createUuid();
    QSet<QString> m_posted;
};

} // namespace palvine
