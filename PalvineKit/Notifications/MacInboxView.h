#pragma once

#include "PalvineKit/Notifications/MacInboxPreview.h"
#include "PalvineKit/Notifications/NativeEventsSession.h"
#include "PalvineModels/JSONValue.h"
#include "Platform/Async/TaskHandle.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace palvine {

class NativeButton;
class NativeText;

// What the inbox window needs of the application model.
struct MacInboxModel {
    QPointer<PalvineClient> client;
    std::function<QList<MacInboxCompanion>()> companions;
    // Where the main window goes next (an update target as the service sent it).
    std::function<void(const JSONValue&)> setUpdateTarget;
    std::function<QCoro::Task<bool>(QString petID, QString itemID)> openNoteChat;
    std::function<QCoro::Task<void>()> refreshWidgetSnapshot;
    std::function<QCoro::Task<void>(QString petID)> refreshReplyHistory;
    NativeEventsSession::UpdateEvents widgets;
};

// The sizes of the inbox window.
struct MacInboxStyle {
    double headerHeight = 64;
    double headerLeading = 24;
    double headerTrailing = 18;
    double headerSpacing = 12;
    double titlePoints = 22;
    double listWidth = 450;
    double listInset = 10;
    double listSpacing = 2;
    double detailHorizontal = 34;
    double detailVertical = 28;
    double detailSpacing = 18;
    double detailAvatar = 56;
    double rowAvatar = 44;
    double bodyPoints = 16;
    double cardCorner = 20;
    double chipHeight = 28;
    double chipInset = 13;
};

// The inbox window, shown as a sheet over the main window: what the service sent the signed-in
// account, filtered, one row in full beside the list, marked read as it is shown; the reminders
// filter (and an account without an inbox) shows the companion's events page instead.
class MacInboxView : public QWidget {
    Q_OBJECT
public:
    enum class Filter { all, said, ready, reminders };

    MacInboxView(MacInboxModel model, QString petID, std::function<void()> close,
                 std::optional<QList<JSONValue>> seeded = std::nullopt,
                 std::optional<QList<MacInboxCompanion>> seededCompanions = std::nullopt,
                 QDateTime now = QDateTime::currentDateTimeUtc(), QWidget* parent = nullptr);

    static QString rawValue(Filter filter);
    static QString identity(const JSONValue& row);
    // The service path a row's "read_path" names, without its leading slash; absent when unusable.
    static std::optional<QString> readPath(const JSONValue& row);

    QList<JSONValue> visibleRows() const;
    std::optional<JSONValue> chosenRow() const;
    int unreadCount() const;
    std::optional<MacInboxCompanion> companion(const JSONValue& row) const;

    QCoro::Task<void> load(CancellationToken token = {});
    QCoro::Task<bool> markRead(JSONValue row);
    QCoro::Task<void> readAll();
    QCoro::Task<void> open(JSONValue row);
    void openRoom(const MacInboxCompanion& companion);
    void chooseFilter(Filter filter);
    void pick(const JSONValue& row);

    const QList<JSONValue>& rows() const { return m_rows; }
    bool loaded() const { return m_loaded; }
    bool supported() const { return m_supported; }
    bool busy() const { return m_busy; }
    bool failed() const { return m_failed; }
    Filter filter() const { return m_filter; }
    const QSet<QString>& readIDs() const { return m_readIDs; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void showDetail();
    QWidget* header();
    QWidget* list();
    QWidget* detail(const JSONValue& row);
    QWidget* rowCard(const JSONValue& row, bool picked, bool read);
    QWidget* avatar(const std::optional<MacInboxCompanion>& companion, double size);
    void run(QCoro::Task<void> task);

    MacInboxStyle m_style;
    MacInboxModel m_model;
    QString m_petID;
    std::function<void()> m_close;
    std::optional<QList<JSONValue>> m_seeded;
    std::optional<QList<MacInboxCompanion>> m_seededCompanions;
    QDateTime m_now;

    QList<JSONValue> m_rows;
    bool m_loaded = false;
    bool m_supported = true;
    bool m_busy = false;
    bool m_failed = false;
    Filter m_filter = Filter::all;
    std::optional<QString> m_chosenID;
    QSet<QString> m_readIDs;
    std::optional<QString> m_shownID;

    bool m_started = false;
    QVBoxLayout* m_outer;
    QWidget* m_content = nullptr;
    QWidget* m_headerBar = nullptr;
    TaskHandle m_start{this};
    TaskHandle m_mark{this};
};

} // namespace palvine
