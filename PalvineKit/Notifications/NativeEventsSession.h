#pragma once

#include "PalvineModels/Events/NativeEvent.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/TaskHandle.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace palvine {

class PalvineClient;

// The state and operations of one companion's events page: the list, the open event, the reminder
// being written and the outcome of the last action. Loads guard each other with `loading`, actions
// with `busy`; only the start run is ever cancelled.
class NativeEventsSession : public QObject {
    Q_OBJECT
public:
    using UpdateEvents = std::function<void(const NativeEventSummary&, const QString&)>;
    using OnRead = std::function<QCoro::Task<void>()>;

    static constexpr qsizetype maximumTextLength = 240;
    static constexpr qint64 defaultDueSeconds = 3600;
    static constexpr qint64 latestDueSeconds = 31'622'400;

    NativeEventsSession(PalvineClient* client, QString petID, std::optional<QString> initialEventID = std::nullopt,
                        UpdateEvents updateEvents = {}, OnRead onRead = {}, QObject* parent = nullptr);

    // Loads the list, then opens the initial event whatever the load gave. Starting again cancels the
    // former run.
    void start();
    void stop();

    QCoro::Task<void> load(CancellationToken token = {});
    QCoro::Task<void> open(QString eventID, CancellationToken token = {});
    QCoro::Task<void> save(QString id);
    QCoro::Task<void> cancel(QString taskID);
    QCoro::Task<void> markRead(QString eventID);
    bool canSave() const;
    void startComposing();
    void setText(const QString& text);
    void setDueAt(const QDateTime& dueAt);
    void setComposing(bool composing);

    const QString& petID() const { return m_petID; }
    const std::optional<NativeEventSummary>& summary() const { return m_summary; }
    const std::optional<NativeEventDetail>& selected() const { return m_selected; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    bool failed() const { return m_failed; }
    const std::optional<QString>& notice() const { return m_notice; }
    const QString& text() const { return m_text; }
    const QDateTime& dueAt() const { return m_dueAt; }
    const QString& newID() const { return m_newID; }
    bool composing() const { return m_composing; }

    // A service date with or without fractional seconds; absent when neither reads.
    static std::optional<QDateTime> readDate(const std::optional<QString>& text);
    static QString freshID();

signals:
    void changed();
    // The entry (text or due time) changed; the editors keep their widgets.
    void entryChanged();

private:
    using Step = std::function<QCoro::Task<void>()>;
    // One change at the service while the page is busy: on success `applied` runs and the list
    // reloads; a failure shows the failed-change notice; a cancellation shows nothing.
    QCoro::Task<void> change(Step request, Step applied);

    QString copy(const char* key) const;

    QPointer<PalvineClient> m_client;
    QString m_petID;
    std::optional<QString> m_initialEventID;
    UpdateEvents m_updateEvents;
    OnRead m_onRead;

    std::optional<NativeEventSummary> m_summary;
    std::optional<NativeEventDetail> m_selected;
    bool m_loading = false;
    bool m_busy = false;
    bool m_failed = false;
    std::optional<QString> m_notice;
    QString m_text;
    QDateTime m_dueAt;
    QString m_newID;
    bool m_composing = false;
    TaskHandle m_start{this};
};

} // namespace palvine
