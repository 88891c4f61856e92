#pragma once

#include "PalvineKit/ViewKit/NativeCompanionBoard.h"

#include <QScrollArea>

namespace palvine {

// The one-line capsule on the room stage while a received change waits for the next transition.
class MacRoomWaitingNotice : public RoomChromeCapsule {
    Q_OBJECT
public:
    explicit MacRoomWaitingNotice(QWidget* parent = nullptr);
};

// A slot for notices on the room stage: as tall as its content up to `maximumHeight`, scrolling beyond.
class MacRoomNoticeSlot : public QScrollArea {
    Q_OBJECT
public:
    MacRoomNoticeSlot(double maximumHeight, QWidget* content, QWidget* parent = nullptr);

    void setMaximumSlotHeight(double maximumHeight);
    // The last measured height of the content; 0 until it is measured.
    double contentHeight() const { return m_contentHeight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void measure();

    double m_maximumHeight;
    double m_contentHeight = 0;
};

} // namespace palvine
