#pragma once

#include "PalvineKit/Today/NativeTodaySession.h"
#include "PalvineKit/ViewKit/NativeDeferredRebuild.h"
#include "Platform/Async/TaskHandle.h"

#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace palvine {

// The room inspector's today page: the date and the companion's day, its opening line, the streak
// flame, the bond meter, its wish (with a way to where it leads), today's surprise, and rows to the
// reminders and to goodnight. It owns its today session and loads it whenever it comes on screen.
class NativeMacRoomTodayView : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    NativeMacRoomTodayView(PalvineClient* client, QString petID, QString name, QString kit, qint64 dayCount, Action day,
                           Action evening, Action reminders, QWidget* parent = nullptr);

    // Opens a room page by name; without one the wish has no go button.
    void setRoomPage(std::function<void(QString)> roomPage);

    NativeTodaySession* session() const { return m_session; }
    bool showsBond() const;
    QString lineText(const JSONValue& line) const;
    void rebuildNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRebuild();
    QWidget* header() const;
    QWidget* dayContent();
    QWidget* row(const QString& symbol, int tint, const QString& title, const QString& name, Action action) const;

    NativeTodaySession* m_session;
    QString m_name;
    QString m_kit;
    qint64 m_dayCount;
    Action m_day;
    Action m_evening;
    Action m_reminders;
    std::function<void(QString)> m_roomPage;
    NativeDeferredRebuild m_rebuild{this, [this] { rebuildNow(); }};
    QScrollArea* m_scroll;
    TaskHandle m_appear{this};
    TaskHandle m_retry{this};
};

} // namespace palvine
