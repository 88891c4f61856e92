#include "PalvineKit/RoomScreen/NativeRoomArrival.h"

#include "PalvineKit/Focus/NativeFocusFill.h"
#include "PalvineKit/RoomScreen/NativeRoomBackdrop.h"
#include "PalvineKit/Shared/NativeArrivalCapsule.h"
#include "PalvineKit/Shared/NativeArrivalLight.h"
#include "PalvineKit/Thumbnails/NativeThumbnail.h"
#include "PalvineKit/ViewKit/NativeBlur.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMedia/Arrival/CompanionArrival.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/FileReading.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRadialGradient>

#include <cmath>

namespace palvine {

namespace {

constexpr double fallbackBlur = 18;
constexpr double fallbackShade = 0.35;
constexpr double roomShade = 0.18;
constexpr double vignetteOpacity = 0.22;
constexpr double veilShade = 0.65;
constexpr int veilLiftMs = 600;

QColor black(double opacity)
{
    return withOpacity(NativeCreationStyle::shadowInk(), opacity);
}

// The picture itself, blurred when it is only the fallback. The blur is baked into a copy at the
// size it is drawn: a graphics effect here would sit under the layer's fading effect, which Qt cannot
// nest.
class Still : public QWidget {
public:
    explicit Still(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void show(const QImage* image, double focalX, bool blurred)
    {
        if (image != m_image || blurred != m_blurred || (image && image->cacheKey() != m_sourceKey))
            m_soft = QImage();
        m_image = image;
        m_focalX = focalX;
        m_blurred = blurred;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_image)
            return;
        QPainter painter(this);
        const double aspect = NativeFocusFill::aspect(*m_image);
        if (!m_blurred) {
            NativeFocusFill::paint(painter, QRectF(rect()), *m_image, aspect, QPointF(m_focalX, 0.5));
            return;
        }
        if (m_soft.size() != size()) {
            QImage framed(size(), QImage::Format_ARGB32_Premultiplied);
            framed.fill(Qt::transparent);
            QPainter framing(&framed);
            NativeFocusFill::paint(framing, QRectF(rect()), *m_image, aspect, QPointF(m_focalX, 0.5));
            framing.end();
            m_soft = nativeBlurredImage(framed, fallbackBlur);
            m_sourceKey = m_image->cacheKey();
        }
        painter.drawImage(0, 0, m_soft);
    }

private:
    const QImage* m_image = nullptr;
    QImage m_soft;
    qint64 m_sourceKey = 0;
    double m_focalX = 0.5;
    bool m_blurred = false;
};

// The shades over the picture: the fallback's darkening, the room's, the vignette and the veil.
class Shades : public QWidget {
public:
    explicit Shades(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void set(double fallback, double veil)
    {
        m_fallback = fallback;
        m_veil = veil;
        update();
    }
    double veil() const { return m_veil; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF area(rect());
        if (m_fallback > 0)
            painter.fillRect(area, black(m_fallback));
        painter.fillRect(area, black(roomShade));
        const double side = std::min(area.width(), area.height());
        const double diagonal = std::hypot(area.width(), area.height());
        const double end = 0.55 * diagonal;
        if (end > 0) {
            QRadialGradient vignette(area.center(), end);
            vignette.setColorAt(std::clamp(0.22 * side / end, 0.0, 1.0), black(0));
            vignette.setColorAt(1, black(vignetteOpacity));
            painter.fillRect(area, vignette);
        }
        if (m_veil > 0)
            painter.fillRect(area, black(m_veil));
    }

private:
    double m_fallback = 0;
    double m_veil = veilShade;
};

} // namespace

// The back layer: a dark plum, the picture or the default room picture, and the shades.
class NativeRoomArrival::PictureLayer : public QWidget {
public:
    explicit PictureLayer(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        still = new Still(this);
        shades = new Shades(this);
    }
    void resizeEvent(QResizeEvent*) override
    {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::arrivalFill());
    }

    Still* still;
    Shades* shades;
};

NativeRoomArrival::NativeRoomArrival(CompanionArrival& arrival, NativeRoomArrivalOptions options, QWidget* parent)
    : QWidget(parent), m_arrival(&arrival), m_options(std::move(options))
{
    setObjectName(QStringLiteral("room.arrival"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewEnvironment::track(this);
    m_picture = new PictureLayer(this);
    m_backdrop = new NativeRoomBackdrop(NativeMediaResolver(), QString(), std::nullopt, false, true, m_picture);
    m_backdrop->stackUnder(m_picture->shades);
    m_pictureOpacity = new QGraphicsOpacityEffect(m_picture);
    m_pictureOpacity->setOpacity(1);
    m_picture->setGraphicsEffect(m_pictureOpacity);
    m_capsuleTick.setInterval(1000);
    connect(&m_capsuleTick, &QTimer::timeout, this, &NativeRoomArrival::updateCapsule);
    connect(&arrival, &CompanionArrival::changed, this, &NativeRoomArrival::arrivalChanged);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeRoomArrival::arrivalChanged);
    arrivalChanged();
}

std::optional<QUrl> NativeRoomArrival::currentSource() const
{
    if (!m_arrival)
        return std::nullopt;
    if (m_arrival->plate())
        return m_arrival->plate();
    return m_arrival->fallback();
}

bool NativeRoomArrival::reducingMotion() const
{
    return ViewEnvironment::values(this).reduceMotion || (m_arrival && m_arrival->reducedMotion());
}

bool NativeRoomArrival::showsPicture() const
{
    return !m_image.isNull() && m_imageFile && m_imageFile == currentSource();
}

double NativeRoomArrival::veilOpacity() const
{
    return m_bright || reducingMotion() ? 0 : veilShade;
}

double NativeRoomArrival::pictureOpacity() const
{
    return m_pictureOpacity->opacity();
}

std::optional<QString> NativeRoomArrival::capsuleText() const
{
    if (!m_capsule)
        return std::nullopt;
    return m_capsule->text();
}

void NativeRoomArrival::fade(QGraphicsOpacityEffect* effect, QPropertyAnimation*& animation, double to,
                             QEasingCurve curve)
{
    if (animation)
        animation->stop();
    if (qFuzzyCompare(effect->opacity(), to))
        return;
    if (!isVisible()) {
        effect->setOpacity(to);
        return;
    }
    animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(fadeMs);
    animation->setEasingCurve(curve);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void NativeRoomArrival::arrivalChanged()
{
    if (!m_arrival)
        return;
    const auto phase = m_arrival->phase();
    const bool waiting = phase == CompanionArrival::Phase::waiting;
    const bool waitingChanged = waiting != m_waiting;
    m_waiting = waiting;

    // The picture: the plate sharp, the fallback blurred and darker, else the default room picture.
    const bool shown = showsPicture();
    const bool fallbackOnly = m_arrival && !m_arrival->plate();
    m_backdrop->setVisible(!shown);
    m_picture->still->setVisible(shown);
    m_picture->still->show(shown ? &m_image : nullptr, m_options.focalX, fallbackOnly);
    m_picture->shades->set(shown && fallbackOnly ? fallbackShade : 0, veilOpacity());
    if (waitingChanged || !isVisible())
        fade(m_pictureOpacity, m_pictureFade, waiting ? 1 : 0, QEasingCurve::InOutQuad);

    // The light: only while the arrival animates its reveal and motion is not reduced.
    const bool wantsLight = m_arrival->showsMotion() && !ViewEnvironment::values(this).reduceMotion;
    if (wantsLight && !m_light) {
        m_light = new NativeArrivalLight(
            {m_options.aspect, m_options.focalX, m_options.standX, m_options.night, m_arrival->memorial()}, this);
        m_lightOpacity = new QGraphicsOpacityEffect(m_light);
        m_lightOpacity->setOpacity(waiting ? 1 : 0);
        m_light->setGraphicsEffect(m_lightOpacity);
        m_light->setGeometry(rect());
        m_light->show();
    } else if (!wantsLight && m_light) {
        delete m_light;
        m_light = nullptr;
        m_lightOpacity = nullptr;
        m_lightFade = nullptr;
    }
    if (m_light && waitingChanged)
        fade(m_lightOpacity, m_lightFade, waiting ? 1 : 0, QEasingCurve::OutQuad);

    // The capsule: only while waiting, its text moving on with the time waited.
    if (waiting && !m_capsule) {
        m_capsule = new NativeArrivalCapsule(QString(), this);
        m_capsule->show();
        m_capsuleTick.start();
    } else if (!waiting && m_capsule) {
        m_capsuleTick.stop();
        delete m_capsule;
        m_capsule = nullptr;
    }
    updateCapsule();
    if (m_light)
        m_light->raise();
    if (m_capsule)
        m_capsule->raise();

    if (currentSource() != m_loadingSource && isVisible())
        load();
    layoutLayers();
}

void NativeRoomArrival::updateCapsule()
{
    if (!m_capsule || !m_arrival)
        return;
    m_capsule->setText(
        NativeCopy::format(m_arrival->statusKey(), {{QStringLiteral("name"), m_options.name}}, NativeCopy::locale()));
    layoutLayers();
}

void NativeRoomArrival::load()
{
    m_loadingSource = currentSource();
    if (!m_loadingSource) {
        m_load.cancel();
        m_image = QImage();
        m_imageFile.reset();
        arrivalChanged();
        return;
    }
    const bool reduced = reducingMotion();
    m_bright = reduced; // a new source brings the veil back at once
    const QUrl source = *m_loadingSource;
    m_load.start([this, source, reduced](TaskRun run) -> QCoro::Task<void> {
        QByteArray bytes;
        try {
            bytes = co_await run(readWholeFileOffThread(source.toLocalFile()));
        } catch (...) {
            co_return; // the default room picture stays
        }
        QImage image = co_await run(NativeThumbnail::decodeThumbnail(bytes, maximumPixelSize));
        if (image.isNull())
            co_return;
        m_image = std::move(image);
        m_imageFile = source;
        if (!reduced && !reducingMotion()) {
            m_bright = true;
            // The veil lifts smoothly over the fresh picture.
            auto* lift = new QVariantAnimation(this);
            lift->setDuration(veilLiftMs);
            lift->setEasingCurve(QEasingCurve::InOutQuad);
            lift->setStartValue(veilShade);
            lift->setEndValue(0.0);
            connect(lift, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                m_picture->shades->set(showsPicture() && m_arrival && !m_arrival->plate() ? fallbackShade : 0,
                                       value.toDouble());
            });
            lift->start(QAbstractAnimation::DeleteWhenStopped);
        }
        arrivalChanged();
    });
    arrivalChanged();
}

void NativeRoomArrival::layoutLayers()
{
    m_picture->setGeometry(rect());
    if (m_light)
        m_light->setGeometry(rect());
    if (m_capsule) {
        const int side = 16;
        const int width = std::max(0, this->width() - 2 * side);
        const QSize hint = m_capsule->sizeHint();
        const int capsuleWidth = std::min(width, hint.width());
        const int height = m_capsule->heightForWidth(capsuleWidth);
        m_capsule->setGeometry((this->width() - capsuleWidth) / 2, qRound(m_options.topInset), capsuleWidth, height);
    }
}

void NativeRoomArrival::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void NativeRoomArrival::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (currentSource() != m_loadingSource || (m_loadingSource && !showsPicture()))
        load();
}

void NativeRoomArrival::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_load.cancel();
    m_loadingSource.reset();
}

} // namespace palvine
