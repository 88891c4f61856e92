#include "PalvineKit/RoomScreen/NativeRoomBoard.h"

#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Board/NativeBoardGeometry.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <QCryptographicHash>
#include <QJsonValue>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace palvine {

// The board's clickable square: a press that moves 5 points or more is a drag, shorter ones click.
class NativeRoomBoard::BoardButton : public QAbstractButton {
public:
    explicit BoardButton(NativeRoomBoard* board) : QAbstractButton(board), m_board(board)
    {
        setObjectName(QStringLiteral("room.board"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_start = event->globalPosition();
        m_dragging = false;
        QAbstractButton::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPointF moved = event->globalPosition() - m_start;
        if (!m_dragging && std::hypot(moved.x(), moved.y()) >= dragThreshold) {
            m_dragging = true;
            setDown(false);
        }
        if (m_dragging)
            m_board->dragMoved(moved);
        else
            QAbstractButton::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_dragging) {
            m_dragging = false;
            m_board->dragEnded();
            return;
        }
        QAbstractButton::mouseReleaseEvent(event);
    }

private:
    NativeRoomBoard* m_board;
    QPointF m_start;
    bool m_dragging = false;
};

NativeRoomBoard::NativeRoomBoard(PalvineClient* client, QString petID, QString kit, JSONValue decor,
                                 NativeRoomBoardOptions options, UserDefaults* defaults, QWidget* parent)
    : QWidget(parent), m_client(client), m_petID(std::move(petID)), m_kit(std::move(kit)), m_decor(std::move(decor)),
      m_options(std::move(options)), m_defaults(defaults ? defaults : &UserDefaults::standard())
{
    setObjectName(QStringLiteral("room.boardLayer"));
    m_button = new BoardButton(this);
    m_button->setAccessibleName(NativeCopy::text(QStringLiteral("c2.boardHang"), ViewEnvironment::shared().locale()));
    m_button->hide();
    connect(m_button, &QAbstractButton::clicked, this, [this] { setEditing(true); });
    NotificationCenter::shared().observe(
        QStringLiteral("Palvine.board.changed"), this, [this](const QVariantMap& payload) {
            const QVariant object = payload.value(QStringLiteral("object"));
            if (object.typeId() != QMetaType::QString || object.toString() != m_petID)
                return;
            if (payload.contains(QStringLiteral("decor")))
                m_latest = JSONValue(QJsonValue::fromVariant(payload.value(QStringLiteral("decor"))));
            readHung();
        });
}

QString NativeRoomBoard::scope(const QString& account, const QString& origin)
{
    const QByteArray text = (origin + QLatin1Char('\n') + account).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

QString NativeRoomBoard::hungKey(const PalvineClient& client, const QString& petID)
{
    const auto& user = client.auth().user();
    const QString account = user ? user->id : QString();
    const QString origin = client.configuration().baseURL().toString();
    return QStringLiteral("palvine.board.hung.") + scope(account, origin) + QLatin1Char('.') + petID;
}

double NativeRoomBoard::side(double width)
{
    if (width < 640)
        return std::min(0.34 * width, 140.0);
    return std::min(std::max(0.18 * width, 160.0), 280.0);
}

QRectF NativeRoomBoard::hangingArea(QSizeF area, double top, double bottom)
{
    return {12, top, std::max(0.0, area.width() - 24), std::max(0.0, area.height() - top - bottom)};
}

QRectF NativeRoomBoard::subject(const std::optional<TouchMatte>& matte, QSizeF area, double aspect, double focalX)
{
    const QRectF whole(QPointF(0, 0), area);
    if (!matte || !(aspect > 0))
        return whole;
    const int w = matte->width();
    const int h = matte->height();
    double left = 1;
    double top = 1;
    double right = 0;
    double bottom = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (matte->isOpaque(double(c) / w, double(r) / h)) {
                left = std::min(left, double(c) / w);
                top = std::min(top, double(r) / h);
                right = std::max(right, double(c + 1) / w);
                bottom = std::max(bottom, double(r + 1) / h);
            }
    if (!(right > left && bottom > top))
        return whole;
    const double vw = std::max(area.width(), area.height() * aspect);
    const double vh = vw / aspect;
    const double dx = std::min(0.0, std::max(area.width() - vw, area.width() / 2 - focalX * vw));
    const double dy = (area.height() - vh) / 2;
    const QRectF box(dx + left * vw, dy + top * vh, (right - left) * vw, (bottom - top) * vh);
    return box.intersected(whole).adjusted(-8, -8, 8, 8);
}

QAbstractButton* NativeRoomBoard::boardButton() const
{
    return m_button;
}

JSONValue NativeRoomBoard::board() const
{
    return (m_latest ? *m_latest : m_decor)["board"];
}

void NativeRoomBoard::setDecor(JSONValue decor)
{
    m_decor = std::move(decor);
    m_latest.reset();
    relayout();
}

void NativeRoomBoard::setOptions(NativeRoomBoardOptions options)
{
    m_options = std::move(options);
    relayout();
}

void NativeRoomBoard::setBoardPicture(BoardPicture picture)
{
    m_picture = std::move(picture);
    delete m_pictureView;
    relayout();
}

void NativeRoomBoard::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    emit editingChanged(editing);
}

QString NativeRoomBoard::spotKey() const
{
    return m_key + QLatin1Char('.') + (width() < 640 ? QStringLiteral("phone") : QStringLiteral("desktop"));
}

void NativeRoomBoard::readHung()
{
    if (!m_client)
        return;
    m_key = hungKey(*m_client, m_petID);
    m_hung = m_defaults->boolValue(m_key).value_or(false);
    restoreSpot();
    relayout();
}

void NativeRoomBoard::restoreSpot()
{
    // Runs again only when the key or the whole-number width changes.
    const QString restoreKey = m_key + QLatin1Char(':') + QString::number(static_cast<qint64>(width()));
    if (restoreKey == m_restoredFor)
        return;
    m_restoredFor = restoreKey;
    m_point.reset();
    const std::optional<QVariant> stored = m_defaults->variantValue(spotKey());
    if (!stored || stored->typeId() != QMetaType::QVariantList)
        return;
    const QVariantList pair = stored->toList();
    if (pair.size() != 2)
        return;
    for (const QVariant& value : pair)
        if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Int &&
            value.typeId() != QMetaType::LongLong)
            return;
    m_point = QPointF(pair[0].toDouble() * width(), pair[1].toDouble() * height());
}

void NativeRoomBoard::relayout()
{
    const QSizeF area = size();
    const double length = side(area.width());
    m_placed.reset();
    if (m_hung && !m_options.hidden && !board().isNull())
        m_placed =
            NativeBoardGeometry::hanging(length, hangingArea(area, m_options.top, m_options.bottom), {},
                                         subject(m_options.matte, area, m_options.aspect, m_options.focalX), m_point);
    if (!m_placed) {
        m_button->hide();
        return;
    }
    m_button->setGeometry(m_placed->toRect());
    if (m_picture && !m_pictureView) {
        m_pictureView = m_picture(board(), m_button);
        if (m_pictureView) {
            m_pictureView->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_button->layout()->addWidget(m_pictureView);
        }
    }
    m_button->show();
}

void NativeRoomBoard::dragMoved(QPointF translation)
{
    if (!m_dragOrigin && m_placed)
        m_dragOrigin = m_placed->topLeft();
    if (m_dragOrigin)
        m_point = *m_dragOrigin + translation;
    relayout();
}

void NativeRoomBoard::dragEnded()
{
    m_dragOrigin.reset();
    if (!m_point || m_key.isEmpty())
        return;
    const QSizeF area = size();
    const std::optional<QRectF> square =
        NativeBoardGeometry::hanging(side(area.width()), hangingArea(area, m_options.top, m_options.bottom), {},
                                     subject(m_options.matte, area, m_options.aspect, m_options.focalX), m_point);
    if (!square)
        return;
    m_point = square->topLeft();
    m_defaults->setVariant(spotKey(), QVariantList{square->left() / area.width(), square->top() / area.height()});
    relayout();
}

void NativeRoomBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_key.isEmpty())
        restoreSpot();
    relayout();
}

void NativeRoomBoard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    readHung();
}

} // namespace palvine
