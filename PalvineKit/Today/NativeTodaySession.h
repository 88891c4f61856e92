#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/CancellationToken.h"

#include <QDate>
#include <QObject>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace palvine {

class PalvineClient;

// A companion's day as the service tells it: the today page (opener, wish, surprise) and the bond
// progress (flame, points). A copy of the day is kept on disk, so a page opened again the same day
// shows it before the service answers.
class NativeTodaySession : public QObject {
    Q_OBJECT
public:
    // The local time-zone offset in minutes west of UTC, asked afresh for each load.
    using Offset = std::function<qint64()>;

    NativeTodaySession(PalvineClient* client, QString petID, Offset offset, QObject* parent = nullptr);
    ~NativeTodaySession() override;

    const JSONValue& today() const { return m_today; }
    const JSONValue& progress() const { return m_progress; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    // Absent until the service has answered.
    const std::optional<bool>& enabled() const { return m_enabled; }
    const QString& eventID() const { return m_eventID; }

    // Returns at once while a load runs. Failures leave their notice in error(); cancellation is silent.
    QCoro::Task<void> load();
    // Stops the running load: it applies nothing more and `busy` clears.
    void cancel();

    // The file that keeps the companion's day; in the application's cache folder.
    static QString cacheFile(const QString& petID);
    // The device's offset from UTC in minutes west, for now.
    static qint64 minutesWest();
    // The day the cache is kept for: the local calendar day.
    static std::function<QDate()>& currentDay();

signals:
    void changed();

private:
    void readCache();
    void writeCache() const;

    PalvineClient* m_client;
    QString m_petID;
    Offset m_offset;
    JSONValue m_today;
    JSONValue m_progress;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<bool> m_enabled;
    QString m_eventID = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    QUuid m_epoch = QUuid::createUuid();
    CancellationSource m_cancel;
};

} // namespace palvine
