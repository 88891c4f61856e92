#include "PalvineKit/RoomScreen/NativeRoomBackdrop.h"

#include "PalvineKit/Focus/NativeFocusImage.h"
#include "PalvineKit/RoomScreen/NativeDefaultRoomPlate.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QGraphicsBlurEffect>
#include <QPainter>

namespace palvine {

namespace {

// A flat fill of the paper colour at an opacity: the last resort, and the veil.
class PaperFill : public QWidget {
public:
    explicit PaperFill(double opacity, QWidget* parent = nullptr) : QWidget(parent), m_opacity(opacity)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewEnvironment::track(this);
    }
    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_opacity <= 0)
            return;
        QPainter painter(this);
        painter.fillRect(rect(),
                         withOpacity(NativeCreationStyle::paper(ViewEnvironment::values(this).scheme), m_opacity));
    }

private:
    double m_opacity;
};

} // namespace

NativeRoomBackdrop::NativeRoomBackdrop(NativeMediaResolver media, QString account, std::optional<QUrl> portrait,
                                       bool loading, bool sharp, QWidget* parent)
    : QWidget(parent), m_loading(loading), m_sharp(sharp)
{
    if (portrait)
        m_pictures.portraits = {*portrait};
    build(std::move(media), std::move(account));
}

NativeRoomBackdrop::NativeRoomBackdrop(NativeMediaResolver media, QString account, Pictures pictures, bool loading,
                                       QWidget* parent)
    : QWidget(parent), m_pictures(std::move(pictures)), m_loading(loading), m_sharp(true)
{
    build(std::move(media), std::move(account));
}

void NativeRoomBackdrop::build(NativeMediaResolver media, QString account)
{
    setObjectName(QStringLiteral("room.backdrop"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewEnvironment::track(this);
    QWidget* lastResort = m_sharp ? static_cast<QWidget*>(new NativeDefaultRoomPlate) : new PaperFill(1);
    auto* room = new NativeFocusImage(media, m_pictures.rooms, account, m_pictures.roomFocus, lastResort);
    room->setObjectName(QStringLiteral("room.backdrop.room"));
    room->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_portrait = new NativeFocusImage(std::move(media), m_pictures.portraits, std::move(account),
                                      m_pictures.portraitFocus, room, this);
    m_portrait->setObjectName(QStringLiteral("room.backdrop.portrait"));
    m_portrait->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_veil = new PaperFill(0, this);
    m_veil->setObjectName(QStringLiteral("room.backdrop.veil"));
    // Reduce transparency decides the blur.
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeRoomBackdrop::applyLook);
    applyLook();
}

double NativeRoomBackdrop::currentBlurRadius() const
{
    const bool solid = ViewEnvironment::values(this).reduceTransparency;
    return !m_sharp && m_loading && !solid ? blurRadius : 0;
}

double NativeRoomBackdrop::veilOpacity() const
{
    if (m_sharp)
        return 0;
    return m_loading ? 0.18 : 0.06;
}

void NativeRoomBackdrop::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    applyLook();
}

void NativeRoomBackdrop::applyLook()
{
    const double radius = currentBlurRadius();
    if (radius > 0) {
        auto* blur = qobject_cast<QGraphicsBlurEffect*>(m_portrait->graphicsEffect());
        if (!blur) {
            blur = new QGraphicsBlurEffect(m_portrait);
            m_portrait->setGraphicsEffect(blur);
        }
        blur->setBlurRadius(radius);
    } else if (m_portrait->graphicsEffect()) {
        m_portrait->setGraphicsEffect(nullptr);
    }
    static_cast<PaperFill*>(m_veil)->setOpacity(veilOpacity());
    setAccessibleName(m_loading ? NativeCopy::text(QStringLiteral("e2.roomOpening"), NativeCopy::locale()) : QString());
}

void NativeRoomBackdrop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_portrait->setGeometry(rect());
    m_veil->setGeometry(rect());
}

} // namespace palvine
