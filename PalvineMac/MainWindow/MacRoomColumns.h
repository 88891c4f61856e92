#pragma once

#include "PalvineMac/MainWindow/MacCompanionAvatar.h"

#include <QPointer>
#include <QWidget>

namespace palvine {

// The detail area: the room (whatever the window shows) and the conversation column beside it, or
// floating over a framed room.
class MacRoomColumns : public QWidget {
    Q_OBJECT
public:
    explicit MacRoomColumns(QWidget* parent = nullptr);

    void setRoom(QWidget* room);
    QWidget* room() const { return m_room; }
    void setConversation(QWidget* conversation);
    QWidget* conversation() const { return m_conversation; }
    void setShowsConversation(bool shows);
    void setFramed(bool framed);
    bool framed() const { return m_framed; }
    bool showsConversation() const { return m_showsConversation; }
    QRect roomGeometry() const;
    QRect conversationGeometry() const;

signals:
    void roomWidthChanged(double width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_room;
    QPointer<QWidget> m_conversation;
    bool m_showsConversation = false;
    bool m_framed = false;
    double m_lastRoomWidth = -1;
};

// The capsule over the top of the room naming the companion, followed by the window's controls.
class MacRoomHeader : public QWidget {
    Q_OBJECT
public:
    explicit MacRoomHeader(QWidget* parent = nullptr);
    void setValues(QString name, QString subtitle, MacCompanionAvatar avatar, bool compact);
    void setControls(QWidget* controls);
    QRect capsuleGeometry() const { return m_capsule; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QString m_name;
    QString m_subtitle;
    MacCompanionAvatar m_avatar;
    bool m_compact = false;
    QPointer<QWidget> m_controls;
    QRect m_capsule;
};

} // namespace palvine
