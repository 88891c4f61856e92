#include "PalvineKit/Places/NativePlaceCard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"

#include "PalvineKit/Places/NativePlaceBadge.h"
#include "PalvineKit/Places/NativePlaceImage.h"
#include "PalvineKit/Places/NativePlaceLabel.h"
#include "PalvineKit/Places/NativePlaceStyle.h"
#include "PalvineKit/Shared/NativeCachedAsyncImage.h"
#include "PalvineKit/ViewKit/NativeIllustration.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace palvine {

namespace {

constexpr double illustrationSize = 44;
constexpr double ringWidth = 2.5;
// Room around the card for its shadow.
const QMargins shadowInset(3, 1, 3, 5);

// The photo strip's backdrop: a flat colour when dimmed, else the canvas with the room illustration
// (a loaded photo covers it).
class PhotoStrip : public QWidget {
public:
    PhotoStrip(bool dimmed, bool illustrated) : m_dimmed(dimmed), m_illustrated(illustrated)
    {
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = ViewEnvironment::values(this).scheme;
        if (m_dimmed) {
            painter.fillRect(rect(), NativeCreationStyle::sunkenFill(scheme));
            return;
        }
        painter.fillRect(rect(), NativeCreationStyle::canvas(scheme));
        if (m_illustrated) {
            const QRectF art(QRectF(rect()).center() - QPointF(illustrationSize / 2, illustrationSize / 2),
                             QSizeF(illustrationSize, illustrationSize));
            NativeIllustrations::paint(painter, NativeIllustrationName::room, art, scheme);
        }
    }

    void resizeEvent(QResizeEvent*) override
    {
        // Round the top corners only: the strip continues into the text area below.
        const QRectF bounds = QRectF(rect()).adjusted(0, 0, 0, NativePlaceStyle::cardCorner);
        setMask(QRegion(NativeShapes::shape(bounds, NativePlaceStyle::cardCorner).toFillPolygon().toPolygon()));
    }

private:
    bool m_dimmed;
    bool m_illustrated;
};

// The coral ring of a highlighted card, drawn over its content.
class RingOverlay : public QWidget {
public:
    explicit RingOverlay(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeShapes::strokeInside(painter, QRectF(rect()), NativePlaceStyle::cardCorner,
                                   NativeCreationStyle::coral(ViewEnvironment::values(this).scheme), ringWidth);
    }
};

// The clear button behind the card's content: no look of its own.
class EntryButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

NativePlaceCard::NativePlaceCard(PalvineClient* client, Content content, QWidget* parent)
    : QWidget(parent), m_client(client), m_content(std::move(content))
{
    ViewEnvironment::track(this);
    setAttribute(Qt::WA_TranslucentBackground);
    const bool opens = static_cast<bool>(m_content.open);
    if (opens) {
        m_entry = new EntryButton(this);
        m_entry->setObjectName(QStringLiteral("place.entry"));
        m_entry->setAccessibleName(m_content.title);
        m_entry->setAccessibleDescription(accessibilityValue());
        m_entry->setEnabled(m_content.entryEnabled);
        m_entry->setCursor(Qt::PointingHandCursor);
        connect(m_entry, &QAbstractButton::clicked, this, [this] {
            if (m_content.open)
                m_content.open();
        });
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(shadowInset.left(), shadowInset.top(), shadowInset.right(), shadowInset.bottom());
    column->setSpacing(0);

    std::optional<QUrl> address;
    if (!m_content.dimmed && m_content.image && m_client)
        address = placeImageURL(*m_content.image, m_client->configuration().baseURL());
    auto* strip = new PhotoStrip(m_content.dimmed, !m_content.dimmed && !address);
    strip->setObjectName(QStringLiteral("place.photo"));
    strip->setFixedHeight(static_cast<int>(std::lround(photoHeight())));
    m_photo = strip;
    if (address) {
        const QString account = m_client->auth().user() ? m_client->auth().user()->id : QString();
        auto* image = new NativeCachedAsyncImage(m_client->media(), address, account, {}, strip);
        image->setObjectName(QStringLiteral("place.image"));
        m_photoImage = image;
    }
    m_badges = new QWidget(strip);
    auto* badges = new QVBoxLayout(m_badges);
    badges->setContentsMargins(8, 8, 8, 8);
    badges->setSpacing(4);
    for (const auto& kind : {m_content.badge, m_content.extraBadge}) {
        if (!kind)
            continue;
        auto* badge = new NativePlaceBadge(*kind, m_badges);
        badge->setObjectName(QStringLiteral("place.badge"));
        badges->addWidget(badge, 0, Qt::AlignLeft);
    }
    column->addWidget(strip);

    m_text = new QWidget(this);
    auto* text = new QVBoxLayout(m_text);
    text->setContentsMargins(12, 10, 12, 12);
    text->setSpacing(5);
    auto* title = new NativePlaceLabel(
        m_content.title,
        [](const NativeEnvironmentValues& env) {
            return NativePlaceStyle::font(env, NativeTextRole::body, 14, QFont::Bold);
        },
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); }, true);
    title->setObjectName(QStringLiteral("place.title"));
    text->addWidget(title);
    if (m_content.subtitle) {
        auto* subtitle = new NativePlaceLabel(
            *m_content.subtitle,
            [](const NativeEnvironmentValues& env) {
                return NativePlaceStyle::font(env, NativeTextRole::footnote, 12, QFont::Normal);
            },
            [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); }, true);
        subtitle->setObjectName(QStringLiteral("place.subtitle"));
        text->addWidget(subtitle);
    }
    text->addStretch(1);
    if (m_content.footer) {
        m_content.footer->setParent(m_text);
        text->addWidget(m_content.footer);
    }
    m_text->setMinimumHeight(static_cast<int>(std::lround(m_content.footerMinimum * scale())));
    column->addWidget(m_text, 1);

    if (opens) {
        // Taps on the photo and texts reach the entry button behind them; the footer stays live.
        strip->setAttribute(Qt::WA_TransparentForMouseEvents);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_text->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_entry->lower();
    }
    if (m_content.ring)
        m_ring = new RingOverlay(this);
}

double NativePlaceCard::scale() const
{
    return NativeTypography::scaledMetric(1, ViewEnvironment::values(this).typeSize);
}

double NativePlaceCard::photoHeight() const
{
    return m_content.photoHeight * scale();
}

QString NativePlaceCard::accessibilityValue() const
{
    QStringList parts;
    if (m_content.subtitle)
        parts << *m_content.subtitle;
    if (m_content.badge)
        parts << m_content.badge->label();
    if (m_content.extraBadge)
        parts << m_content.extraBadge->label();
    return parts.join(QStringLiteral(", "));
}

int NativePlaceCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

QSize NativePlaceCard::sizeHint() const
{
    return {220, heightForWidth(220)};
}

void NativePlaceCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void NativePlaceCard::placeOverlays()
{
    if (m_entry)
        m_entry->setGeometry(rect());
    if (m_ring) {
        m_ring->setGeometry(rect().marginsRemoved(shadowInset));
        m_ring->raise();
    }
    if (m_photoImage)
        m_photoImage->setGeometry(m_photo->rect());
    if (m_badges) {
        m_badges->adjustSize();
        m_badges->move(0, 0);
        m_badges->raise();
    }
}

void NativePlaceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    const QRectF card = QRectF(rect().marginsRemoved(shadowInset));
    if (m_content.ring)
        NativeShapes::shadow(painter, card, NativePlaceStyle::cardCorner,
                             NativePlaceStyle::withOpacity(NativeCreationStyle::coral(scheme), 0.2), 8, 6);
    else
        NativeShapes::shadow(painter, card, NativePlaceStyle::cardCorner,
                             withOpacity(NativeCreationStyle::shadowInk(), 0.1), 1.5, 1);
    NativeShapes::fill(painter, card, NativePlaceStyle::cardCorner, NativeCreationStyle::card(scheme));
}

} // namespace palvine
