#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QImage>
#include <QWidget>

namespace palvine {

// The built-in picture of a room ("RoomFallback/cloud-day.webp" of the feature module's files),
// covering the plate around its centre; the canvas colour until it has loaded, and for good when it
// is missing or unreadable. It loads once each time it is shown.
class NativeDefaultRoomPlate : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumPixelSize = 4096;

    explicit NativeDefaultRoomPlate(QWidget* parent = nullptr);
    const QImage& image() const { return m_image; }

signals:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QImage m_image;
    TaskHandle m_load{this};
};

} // namespace palvine
