#include "PalvineMac/MainWindow/MacRoomColumns.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/MainWindow/MacMainWindowRules.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace palvine {

MacRoomColumns::MacRoomColumns(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("room.columns"));
    ViewEnvironment::track(this);
}

void MacRoomColumns::setRoom(QWidget* room)
{
    if (m_room && m_room != room) {
        m_room->hide();
        m_room->deleteLater();
    }
    m_room = room;
    if (room) {
        room->setParent(this);
        room->show();
    }
    place();
}

void MacRoomColumns::setConversation(QWidget* conversation)
{
    if (m_conversation && m_conversation != conversation)
        m_conversation->deleteLater();
    m_conversation = conversation;
    if (conversation)
        conversation->setParent(this);
    place();
}

void MacRoomColumns::setShowsConversation(bool shows)
{
    m_showsConversation = shows;
    place();
}

void MacRoomColumns::setFramed(bool framed)
{
    m_framed = framed;
    place();
    update();
}

QRect MacRoomColumns::roomGeometry() const
{
    const double conversation = MacMainWindowRules::conversationWidth(width());
    if (m_framed)
        return QRect(0, 10, width() - 10, std::max(0, height() - 20));
    const int side = m_showsConversation && m_conversation ? int(conversation) + 1 : 0;
    return QRect(0, 0, std::max(0, width() - side), height());
}

QRect MacRoomColumns::conversationGeometry() const
{
    const int conversation = int(MacMainWindowRules::conversationWidth(width()));
    if (m_framed) {
        const QRect room = roomGeometry();
        return QRect(room.right() + 1 - 12 - conversation, room.top() + 68, conversation,
                     std::max(0, room.height() - 68 - 12));
    }
    return QRect(width() - conversation, 0, conversation, height());
}

void MacRoomColumns::place()
{
    const QRect room = roomGeometry();
    if (m_room) {
        m_room->setGeometry(room);
        if (m_framed) {
            QPainterPath clip;
            clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(room.size())), 16, 16);
            m_room->setMask(QRegion(clip.toFillPolygon().toPolygon()));
        } else {
            m_room->clearMask();
        }
    }
    if (m_conversation) {
        m_conversation->setVisible(m_showsConversation);
        m_conversation->setGeometry(conversationGeometry());
        m_conversation->raise();
    }
    if (room.width() != m_lastRoomWidth) {
        m_lastRoomWidth = room.width();
        emit roomWidthChanged(room.width());
    }
    update();
}

void MacRoomColumns::resizeEvent(QResizeEvent*)
{
    place();
}

void MacRoomColumns::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_framed)
        painter.fillRect(rect(), NativeCreationStyle::canvas(env.scheme));
    if (m_showsConversation && m_conversation) {
        const QRectF column = QRectF(conversationGeometry());
        if (m_framed) {
            NativeGlassChrome{NativeGlassKind::frost, 24, false}.paint(painter, column, env);
        } else {
            painter.fillRect(QRectF(column.left() - 1, 0, 1, height()), NativeCreationStyle::divider(env.scheme));
        }
    }
}

MacRoomHeader::MacRoomHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("room.header"));
    setAttribute(Qt::WA_TranslucentBackground);
    ViewEnvironment::track(this);
}

void MacRoomHeader::setValues(QString name, QString subtitle, MacCompanionAvatar avatar, bool compact)
{
    m_name = std::move(name);
    m_subtitle = std::move(subtitle);
    m_avatar = std::move(avatar);
    m_avatar.size = 30;
    m_compact = compact;
    setAccessibleName(m_name);
    place();
}

void MacRoomHeader::setControls(QWidget* controls)
{
    if (m_controls && m_controls != controls)
        m_controls->deleteLater();
    m_controls = controls;
    if (controls && controls->parentWidget() != this) {
        controls->setParent(this);
        // The controls change their size as their content changes; the header follows.
        controls->installEventFilter(this);
    }
    if (controls)
        controls->show();
    place();
}

void MacRoomHeader::place()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    // 16 leading, 26 trailing and 24 at the top; the capsule is 42 high.
    const QRect area = rect().adjusted(16, 24, -26, 0);
    int controlsWidth = 0;
    if (m_controls) {
        const QSize hint = m_controls->sizeHint();
        controlsWidth = hint.width();
        m_controls->setGeometry(area.right() + 1 - hint.width(), area.top() + (42 - hint.height()) / 2, hint.width(),
                                hint.height());
    }
    const QFont nameFont = NativeFonts::systemFont(15, QFont::Bold, NativeFontDesign::serif, env.locale);
    const QFont subtitleFont = NativeFonts::systemFont(12, QFont::Normal, NativeFontDesign::standard, env.locale);
    double width = 6 + 30 + 8 + QFontMetricsF(nameFont).horizontalAdvance(m_name) + 14;
    if (!m_compact && !m_subtitle.isEmpty())
        width += 8 + QFontMetricsF(subtitleFont).horizontalAdvance(m_subtitle);
    const int available = std::max(0, area.width() - controlsWidth - 10);
    m_capsule = QRect(area.left(), area.top(), std::min(int(std::ceil(width)), available), 42);
    update();
}

void MacRoomHeader::resizeEvent(QResizeEvent*)
{
    place();
}

bool MacRoomHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_controls && watched->parent() == this && event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::eventFilter(watched, event);
}

void MacRoomHeader::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(m_capsule);
    NativeGlassChrome{NativeGlassKind::media, 21, false}.paint(painter, capsule, env);
    m_avatar.paint(painter, QPointF(capsule.left() + 6, capsule.center().y() - 15), env);
    double x = capsule.left() + 6 + 30 + 8;
    const double right = capsule.right() - 14;
    const QFont nameFont = NativeFonts::systemFont(15, QFont::Bold, NativeFontDesign::serif, env.locale);
    painter.setFont(nameFont);
    painter.setPen(NativeCreationStyle::white());
    const QFontMetricsF nameMetrics(nameFont);
    const QString name = nameMetrics.elidedText(m_name, Qt::ElideRight, std::max(0.0, right - x));
    painter.drawText(QRectF(x, capsule.top(), right - x, capsule.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    x += nameMetrics.horizontalAdvance(name) + 8;
    if (!m_compact && !m_subtitle.isEmpty() && x < right) {
        const QFont subtitleFont = NativeFonts::systemFont(12, QFont::Normal, NativeFontDesign::standard, env.locale);
        painter.setFont(subtitleFont);
        QColor faded = NativeCreationStyle::white();
        faded.setAlphaF(0.85F);
        painter.setPen(faded);
        painter.drawText(QRectF(x, capsule.top(), right - x, capsule.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(subtitleFont).elidedText(m_subtitle, Qt::ElideRight, right - x));
    }
}

} // namespace palvine
