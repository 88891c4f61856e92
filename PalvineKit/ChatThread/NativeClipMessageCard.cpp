#include "PalvineKit/ChatThread/NativeClipMessageCard.h"

#include "PalvineKit/ChatThread/NativeClipPlayer.h"
#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "PalvineKit/Shared/NativeCachedAsyncImage.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Catalogue/CatalogMediaURL.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "Platform/Async/CancellationError.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

namespace palvine {

namespace {

constexpr int stackSpacing = 6;
constexpr double posterCorner = 12;
constexpr double playBadge = 44;
constexpr double playSymbol = 18;
constexpr double playShade = 0.4;
constexpr double durationShade = 0.5;
constexpr double badgeInset = 8;
constexpr double durationSide = 6;
constexpr double durationEnd = 3;
constexpr int durationPoints = 11;
constexpr qint64 millisecondsPerSecond = 1000;
// Durations past this many seconds (about 31 years) are shown at this length.
constexpr double longestSeconds = 1e9;

bool isClipType(const QString& type)
{
    return type == QLatin1String("video") || type == QLatin1String("video_card") || type == QLatin1String("clip");
}

QCoro::Task<void> finished()
{
    co_return;
}

// Ends a lease; runs on after its caller forgets it.
QCoro::Task<void> release(NativeResolvedMedia lease)
{
    if (lease.finish)
        co_await lease.finish();
}

// A lease obtained after the work was cancelled is ended at once.
QCoro::Task<NativeResolvedMedia> lease(NativeMediaResolver resolver, QUrl address, CancellationToken token)
{
    NativeResolvedMedia media = co_await resolver.resolve(address, token);
    if (token.isCancelled()) {
        co_await release(media);
        throw CancellationError();
    }
    co_return media;
}

// The poster image filling its frame around the centre, or the canvas colour without one.
class Cover : public QWidget {
public:
    Cover(NativeAsyncImagePhase phase, QWidget* parent) : QWidget(parent), m_image(std::move(phase.image))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
        if (m_image.isNull())
            return;
        QSizeF covered = m_image.size();
        covered.scale(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(width() / 2.0 - covered.width() / 2, height() / 2.0 - covered.height() / 2, covered.width(),
                            covered.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

// The play badge in the middle and the duration badge in the bottom trailing corner, above the cover.
class Badges : public QWidget {
public:
    Badges(const QString& duration, QWidget* parent) : QWidget(parent), m_duration(duration)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF badge(width() / 2.0 - playBadge / 2, height() / 2.0 - playBadge / 2, playBadge, playBadge);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(NativeCreationStyle::shadowInk(), playShade));
        painter.drawEllipse(badge);
        NativeSymbols::paint(
            painter, QStringLiteral("play.fill"),
            QRectF(badge.center().x() - playSymbol / 2, badge.center().y() - playSymbol / 2, playSymbol, playSymbol),
            NativeCreationStyle::white());
        QFont font = painter.font();
        font.setPixelSize(durationPoints);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const QSizeF pill(metrics.horizontalAdvance(m_duration) + 2 * durationSide, metrics.height() + 2 * durationEnd);
        const QRectF box(width() - badgeInset - pill.width(), height() - badgeInset - pill.height(), pill.width(),
                         pill.height());
        painter.setBrush(withOpacity(NativeCreationStyle::shadowInk(), durationShade));
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setPen(NativeCreationStyle::white());
        painter.drawText(box, Qt::AlignCenter, m_duration);
    }

private:
    QString m_duration;
};

// The poster button: the cover under the badges, in a 12-point rounded frame.
class Poster : public QAbstractButton {
public:
    Poster(const QString& duration, QWidget* parent) : QAbstractButton(parent), m_badges(new Badges(duration, this))
    {
        setObjectName(QStringLiteral("clip.poster"));
        setFixedHeight(NativeClipMessageCard::posterHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    void setCover(QWidget* cover)
    {
        cover->setParent(this);
        m_cover = cover;
        cover->setGeometry(rect());
        m_badges->raise();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        if (m_cover)
            m_cover->setGeometry(rect());
        m_badges->setGeometry(rect());
        QPainterPath round;
        round.addRoundedRect(QRectF(rect()), posterCorner, posterCorner);
        setMask(QRegion(round.toFillPolygon().toPolygon()));
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            m_badges->setVisible(isEnabled());
        QAbstractButton::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::canvas(ViewEnvironment::values(this).scheme));
    }

private:
    Badges* m_badges;
    QPointer<QWidget> m_cover;
};

} // namespace

bool NativeClipMessageCard::accepts(const JSONValue& attachment)
{
    return isClipType(attachment[QStringLiteral("type")].string()) &&
           !attachment[QStringLiteral("url")].string().isEmpty();
}

QString NativeClipMessageCard::durationText(const JSONValue& attachment)
{
    const double milliseconds = attachment[QStringLiteral("duration_ms")].number();
    double seconds = std::trunc(milliseconds / millisecondsPerSecond);
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    const auto whole = static_cast<qint64>(std::min(seconds, longestSeconds));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

NativeClipMessageCard::NativeClipMessageCard(JSONValue attachment, QWidget* parent)
    : QWidget(parent), m_attachment(std::move(attachment))
{
    setObjectName(QStringLiteral("clip.card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(stackSpacing);
    const QString duration = durationText(m_attachment);
    const QString locale = ViewEnvironment::values(this).locale;
    auto* poster = new Poster(duration, this);
    m_poster = poster;
    m_poster->setAccessibleName(NativeCopy::text(QStringLiteral("native.playClip"), locale) + QLatin1Char(' ') +
                                duration);
    connect(m_poster, &QAbstractButton::clicked, this, &NativeClipMessageCard::open);
    column->addWidget(m_poster);
    const QString title = m_attachment[QStringLiteral("title")].string();
    if (!title.isEmpty()) {
        auto* text = new NativeText(title, NativeTypography(NativeTextRole::callout, true, 13), this);
        text->setObjectName(QStringLiteral("clip.title"));
        text->setWraps(true);
        column->addWidget(text);
    }
    m_failure = new NativeInlineFailure(
        NativeCopy::text(QStringLiteral("native.attachmentUnavailable"), locale), std::nullopt,
        NativeInlineFailure::Surface::inlineSurface,
        [guard = QPointer<NativeClipMessageCard>(this)] {
            if (guard)
                guard->open();
            return finished();
        },
        this);
    m_failure->setObjectName(QStringLiteral("clip.failure"));
    column->addWidget(m_failure);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeClipMessageCard::followEnvironment);
    followEnvironment();
}

NativeClipMessageCard::~NativeClipMessageCard()
{
    close();
}

QSize NativeClipMessageCard::sizeHint() const
{
    return {idealWidth, QWidget::sizeHint().height()};
}

std::optional<QUrl> NativeClipMessageCard::mediaURL(const QString& text) const
{
    const NativeServiceEnvironment service = NativeServiceEnvironment::of(this);
    if (!service.webOrigin || text.isEmpty())
        return std::nullopt;
    const std::optional<QUrl> address = CatalogMediaURL::resolve(text, service.webOrigin);
    if (!address || NativeMediaResolver::route(*address, service.webOrigin) != NativeMediaResolver::Route::account)
        return std::nullopt;
    return address;
}

std::optional<QUrl> NativeClipMessageCard::clipURL() const
{
    return mediaURL(m_attachment[QStringLiteral("url")].string());
}

void NativeClipMessageCard::followEnvironment()
{
    const NativeServiceEnvironment service = NativeServiceEnvironment::of(this);
    if (service.mediaAccount != m_account) {
        const bool initial = m_account.isNull();
        m_account = service.mediaAccount;
        if (!initial)
            close();
    }
    const std::optional<QUrl> address = mediaURL(m_attachment[QStringLiteral("poster_url")].string());
    const QString coverKey = service.mediaAccount + QLatin1Char('\n') + address.value_or(QUrl()).toString();
    if (auto* poster = static_cast<Poster*>(m_poster); poster && service.media && m_coverKey != coverKey) {
        // The poster loads through the resolver like any other account image.
        m_coverKey = coverKey;
        auto* cover = new NativeCachedAsyncImage(
            *service.media, address, service.mediaAccount,
            [](const NativeAsyncImagePhase& phase) -> QWidget* { return new Cover(phase, nullptr); });
        cover->setAttribute(Qt::WA_TransparentForMouseEvents);
        const auto old = poster->findChildren<NativeCachedAsyncImage*>(Qt::FindDirectChildrenOnly);
        qDeleteAll(old);
        poster->setCover(cover);
        cover->show();
    }
    refresh();
}

void NativeClipMessageCard::refresh()
{
    m_poster->setEnabled(!m_opening && clipURL().has_value());
    m_failure->setVisible(m_failed);
}

void NativeClipMessageCard::open()
{
    if (m_opening)
        return;
    const std::optional<QUrl> address = clipURL();
    if (!address)
        return;
    const NativeServiceEnvironment service = NativeServiceEnvironment::of(this);
    if (!service.media)
        return;
    m_opening = true;
    m_failed = false;
    refresh();
    const QString account = m_account;
    const QUuid epoch = m_epoch;
    const NativeMediaResolver resolver = *service.media;
    m_open.start(
        [resolver, target = *address](CancellationToken token) { return lease(resolver, target, std::move(token)); },
        [this, account, epoch](NativeResolvedMedia media) {
            m_opening = false;
            if (account != m_account || epoch != m_epoch) {
                release(std::move(media));
            } else {
                close();
                present(std::move(media));
            }
            refresh();
        },
        [this](const std::exception_ptr& error) {
            m_opening = false;
            if (!isCancellation(error))
                m_failed = true;
            refresh();
        });
}

void NativeClipMessageCard::present(NativeResolvedMedia media)
{
    m_lease = std::move(media);
    auto* player = new NativeClipPlayer(m_lease->file);
    m_player = player;
    QWidget* host = window();
    const QPointer<NativeClipMessageCard> guard(this);
    m_sheet = NativeSheetHost::present(host, player, false, [guard] {
        if (guard)
            guard->close();
    });
}

void NativeClipMessageCard::close()
{
    m_epoch = QUuid::createUuid();
    if (m_player)
        m_player->pause();
    m_player.clear();
    if (m_sheet) {
        const QPointer<NativeSheetHost> sheet = m_sheet;
        m_sheet.clear();
        sheet->dismiss();
    }
    if (m_lease) {
        release(std::move(*m_lease));
        m_lease.reset();
    }
}

void NativeClipMessageCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followEnvironment();
}

void NativeClipMessageCard::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    close();
}

} // namespace palvine
