#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QAbstractButton>

namespace palvine {

class NativeRoomClockFace;
class NativeWeatherSession;
class PalvineClient;

// The clock over the companion's room: a click opens it to the sky, temperature and place and closes
// it again. While shown it loads the companion's weather at once and every 30 minutes.
class NativeRoomClock : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int reloadSeconds = 1800;

    NativeRoomClock(PalvineClient* client, QString petID, QWidget* parent = nullptr);

    NativeWeatherSession* session() const { return m_session; }
    NativeRoomClockFace* face() const { return m_face; }
    bool open() const { return m_open; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    NativeWeatherSession* m_session;
    NativeRoomClockFace* m_face;
    bool m_open = false;
    TaskHandle m_refresh{this};
};

} // namespace palvine
