#include "PalvineKit/Props/NativeRoomGifts.h"

#include "PalvineKit/Props/NativeGiftPicture.h"
#include "PalvineKit/RoomScreen/NativeRoomNotice.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeGlassChrome.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

// The shelf hint on the regular material.
class Hint : public QWidget {
public:
    Hint()
    {
        ViewEnvironment::track(this);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        auto* text =
            new NativeText(NativeCopy::text("b2.gift_shelf"), NativeTypography(NativeTextRole::detail, true, 13));
        text->setTextFormat(Qt::PlainText);
        layout->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        nativeMaterial(painter, rect(), 0, ViewEnvironment::values(this).scheme);
    }
};

double number(const JSONValue& value)
{
    return value.kind() == JSONValue::Kind::number ? value.number() : 0;
}

} // namespace

NativeRoomGifts::NativeRoomGifts(PalvineClient* client, QString petID, QString sceneID, JSONValue items, bool hidden,
                                 double focalX, double top, double bottom, QWidget* parent)
    : QWidget(parent), m_session(new NativePropsSession(client, petID, this)), m_petID(std::move(petID)),
      m_sceneID(std::move(sceneID)), m_items(std::move(items)), m_hidden(hidden), m_focalX(focalX), m_top(top),
      m_bottom(bottom)
{
    setObjectName(QStringLiteral("room.gifts"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

NativeRoomGifts::~NativeRoomGifts()
{
    if (m_notice)
        m_notice->deleteLater();
}

void NativeRoomGifts::setInputs(QString sceneID, JSONValue items, bool hidden, double focalX, double top, double bottom)
{
    m_sceneID = std::move(sceneID);
    m_items = std::move(items);
    m_hidden = hidden;
    m_focalX = focalX;
    m_top = top;
    m_bottom = bottom;
    if (isVisible() && request() != m_request)
        relayout();
    else
        rebuild();
}

QString NativeRoomGifts::request() const
{
    // Top and bottom move the hint and the notice only; they are not part of the layout's identity.
    return m_petID + u'\n' + m_sceneID + u'\n' + m_items.jsonString() + u'\n' + QString::number(width()) + u'x' +
           QString::number(height()) + u'\n' + QString::number(m_focalX, 'g', 17) + u'\n' + (m_hidden ? u'1' : u'0');
}

bool NativeRoomGifts::showsHint() const
{
    return !m_hidden && m_session->enabled() &&
           m_placed.size() < m_session->data()["roomItems"][m_session->room()].array().size();
}

void NativeRoomGifts::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    relayout();
}

void NativeRoomGifts::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_layout.cancel();
    m_request.clear();
    m_session->leave();
}

void NativeRoomGifts::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible() && request() != m_request)
        relayout();
}

void NativeRoomGifts::relayout()
{
    m_request = request();
    m_placed.clear();
    m_error.reset();
    rebuild();
    if (m_hidden || m_items.kind() != JSONValue::Kind::array || m_items.array().isEmpty()) {
        m_layout.cancel();
        return;
    }
    NativePropsSession* session = m_session;
    const QString sceneID = m_sceneID;
    const double width = this->width();
    const double height = this->height();
    const double focalX = m_focalX;
    const double top = m_top;
    const double bottom = m_bottom;
    m_layout.start([this, session, sceneID, width, height, focalX, top, bottom](TaskRun run) -> QCoro::Task<void> {
        const bool loaded = co_await run(session->load(true));
        if (!loaded) {
            m_error = session->error();
            rebuild();
            co_return;
        }
        if (!session->scene() || session->scene()->id != sceneID)
            co_return;
        try {
            const QMap<QString, double> noAspects;
            const JSONValue layout = co_await run(session->propsLayout(noAspects, width, height, focalX, top, bottom));
            m_placed = layout["placed"].array();
            m_error = session->error();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (isCancellation(error))
                co_return;
            m_error = NativePropsSession::transientFailureMessage(error);
        }
        rebuild();
    });
}

void NativeRoomGifts::rebuild()
{
    qDeleteAll(m_pictures);
    m_pictures.clear();
    delete m_hint;
    m_hint = nullptr;
    if (m_hidden) {
        if (m_notice)
            m_notice->deleteLater();
        return;
    }
    for (const JSONValue& item : m_placed) {
        const double side = number(item["height"]);
        auto* picture = new NativeGiftPicture(m_session->client(), item["image"].string(), 0, {}, this);
        picture->setObjectName(QStringLiteral("room.gift.") + item.lifeID());
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QRectF frame(number(item["x"]) - side / 2, number(item["bottom"]) - side, side, side);
        picture->setGeometry(frame.toRect());
        picture->show();
        m_pictures.append(picture);
    }
    if (showsHint()) {
        m_hint = new Hint;
        m_hint->setParent(this);
        m_hint->setObjectName(QStringLiteral("room.gifts.hint"));
        m_hint->adjustSize();
        m_hint->move(0, int(m_top));
        m_hint->show();
    }
    // The notice takes clicks on its close button, so it stands beside this layer, above it.
    QWidget* host = parentWidget() ? parentWidget() : this;
    if (m_error) {
        if (!m_notice || m_notice->message() != *m_error) {
            if (m_notice)
                m_notice->deleteLater();
            m_notice = new NativeRoomNotice(*m_error, true, host);
            m_notice->setObjectName(QStringLiteral("room.gifts.notice"));
        }
        const QPoint origin = host == this ? QPoint() : geometry().topLeft();
        const int width = std::max(0, this->width() - 32);
        m_notice->setGeometry(origin.x() + 16, origin.y() + int(m_top), width,
                              m_notice->heightForWidth(width) > 0 ? m_notice->heightForWidth(width)
                                                                  : m_notice->sizeHint().height());
        m_notice->raise();
        m_notice->show();
    } else if (m_notice) {
        m_notice->deleteLater();
    }
}

} // namespace palvine
