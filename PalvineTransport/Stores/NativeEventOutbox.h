#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace palvine {

// Holds the activity events the features report (games, focus sessions, timers, breathing, workouts)
// until the service has accepted them: one small JSON file per event, in one folder per service
// address, account and companion. Each file is written atomically and synced to disk, so an event
// that was queued survives a failed upload, a closed application and a crash.
class NativeEventOutbox {
public:
    // A queue folder holds at most this many entries.
    static constexpr qsizetype maximumEntries = 64;

    // Touches no file.
    explicit NativeEventOutbox(QString root);

    // The one outbox of the process, in "Palvine/EventOutbox" under the user's data folder.
    static NativeEventOutbox& shared();

    const QString& root() const { return m_root; }

    // The queue folder of one service address, account and companion; touches no file.
    QString directory(const QString& account, const QUrl& origin, const QString& companionID) const;

    // Throws PalvineError::invalidResponse for an invalid event, an empty account or a different event
    // already queued under the same id; PalvineError::oversizedStream when the queue is full; the file
    // system's failure as PlatformError. Queuing the same event twice is harmless.
    void enqueue(const JSONValue& event, const QString& account, const QUrl& origin, const QString& companionID);

    // The queued events in upload order (by file name). A file that no longer reads as a valid event
    // of its own name is dropped (and logged) so that it cannot hold up the events behind it; a file
    // that cannot be read at all fails the call.
    QList<JSONValue> pending(const QString& account, const QUrl& origin, const QString& companionID);

    // Deletes the event's file when there is one.
    void remove(const JSONValue& event, const QString& account, const QUrl& origin, const QString& companionID);

    // The rules of an activity event.
    static bool isValid(const JSONValue& event);

private:
    QString m_root;
};

} // namespace palvine
