#pragma once

#include "PalvineKit/Today/NativeTodaySession.h"
#include "PalvineKit/ViewKit/NativeDeferredRebuild.h"
#include "Platform/Async/TaskHandle.h"

#include <QWidget>

#include <functional>

class QScrollArea;

namespace palvine {

// The room's compact panel of the day: the date, the companion's day with its streak, a card with the
// line of the day, an evening card leading into goodnight and a row into focus. It owns its today
// session, loads it when it appears and hands every way out back to its host.
class NativeRoomTodayView : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    NativeRoomTodayView(PalvineClient* client, QString petID, QString name, QString kit, qint64 dayCount, Action focus,
                        Action day, Action evening, QWidget* parent = nullptr);

    NativeTodaySession* session() const { return m_session; }
    QString lineText(const JSONValue& line) const;
    // The streak shown by the flame label: the whole days of progress' flame, 0 for anything else.
    qint64 streak() const;
    void rebuildNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRebuild();

    NativeTodaySession* m_session;
    QString m_name;
    QString m_kit;
    qint64 m_dayCount;
    Action m_focus;
    Action m_day;
    Action m_evening;
    NativeDeferredRebuild m_rebuild{this, [this] { rebuildNow(); }};
    QScrollArea* m_scroll;
    TaskHandle m_appear{this};
};

} // namespace palvine
