#include "PalvineMac/SignIn/MacSignInSurface.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace palvine {

namespace {

const QColor scrim(0x1B, 0x14, 0x1E);

// The hero picture, the scrim and the cover's words; always in the dark scheme.
class MacSignInCover : public QWidget {
public:
    explicit MacSignInCover(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("login.cover"));
        ViewEnvironment::setForcedColorScheme(this, ColorScheme::dark);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(36, 0, 36, 36);
        column->setSpacing(10);
        column->addStretch(1);
        auto* title =
            new NativeText(NativeCopy::text("mac.login.heroTitle"), NativeTypography(NativeTextRole::display), this);
        auto* body =
            new NativeText(NativeCopy::text("mac.login.heroBody"), NativeTypography(NativeTextRole::callout), this);
        title->setObjectName(QStringLiteral("login.cover.title"));
        body->setObjectName(QStringLiteral("login.cover.body"));
        for (NativeText* text : {title, body}) {
            text->setWraps(true);
            auto* shadow = new QGraphicsDropShadowEffect(text);
            QColor shade = scrim;
            shade.setAlphaF(0.35);
            shadow->setColor(shade);
            shadow->setBlurRadius(16);
            shadow->setOffset(0, 2);
            text->setGraphicsEffect(shadow);
        }
        title->setForeground([](const NativeEnvironmentValues&) { return NativeCreationStyle::white(); });
        body->setForeground([](const NativeEnvironmentValues&) {
            QColor white = NativeCreationStyle::white();
            white.setAlphaF(0.92);
            return white;
        });
        body->setMaximumWidth(420);
        column->addWidget(title);
        column->addWidget(body);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = rect();
        // The hero: a warm evening light over a dusk room, anchored to the top.
        QLinearGradient sky(area.topLeft(), area.bottomLeft());
        sky.setColorAt(0, NativeCreationStyle::duskSky());
        sky.setColorAt(0.55, NativeCreationStyle::duskEmber());
        sky.setColorAt(1, NativeCreationStyle::duskFloor());
        painter.fillRect(area, sky);
        QRadialGradient glow(QPointF(area.width() * 0.68, area.height() * 0.32), area.width() * 0.55);
        glow.setColorAt(0, withOpacity(NativeCreationStyle::eveningGlow(), 200 / 255.0));
        glow.setColorAt(0.45, withOpacity(NativeCreationStyle::emberGlow(), 90 / 255.0));
        glow.setColorAt(1, withOpacity(NativeCreationStyle::emberGlow(), 0));
        painter.fillRect(area, glow);
        QRadialGradient moon(QPointF(area.width() * 0.68, area.height() * 0.32), area.width() * 0.09);
        moon.setColorAt(0, withOpacity(NativeCreationStyle::moonlight(), 240 / 255.0));
        moon.setColorAt(1, withOpacity(NativeCreationStyle::moonlight(), 0));
        painter.fillRect(area, moon);
        // The scrim that keeps the words readable.
        QLinearGradient shade(area.topLeft(), area.bottomLeft());
        QColor top = scrim, middle = scrim, bottom = scrim;
        top.setAlphaF(0.15);
        middle.setAlphaF(0);
        bottom.setAlphaF(0.70);
        shade.setColorAt(0, top);
        shade.setColorAt(0.35, middle);
        shade.setColorAt(1, bottom);
        painter.fillRect(area, shade);
    }
};

// The brand mark: a 52-point tile with rounded corners.
class BrandMark : public QWidget {
public:
    explicit BrandMark(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("login.brandMark"));
        setAccessibleName(QStringLiteral("Palvine"));
        setFixedSize(52, 52);
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const NativeEnvironmentValues env = ViewEnvironment::values(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 13, 13);
        QLinearGradient fill(0, 0, 52, 52);
        fill.setColorAt(0, NativeCreationStyle::coral(env.scheme));
        fill.setColorAt(1, NativeCreationStyle::warmRed(env.scheme));
        painter.fillPath(tile, fill);
        NativeSymbols::paint(painter, QStringLiteral("heart.fill"), QRectF(14, 14, 24, 24),
                             NativeCreationStyle::white());
    }
};

} // namespace

std::optional<MacSignInSurface::LegalPage> MacSignInSurface::legalPage(const QString& link)
{
    const qsizetype colon = link.indexOf(u':');
    if (colon <= 0 || link.left(colon) != QLatin1String("palvine-legal"))
        return std::nullopt;
    return link.endsWith(QLatin1String("privacy")) ? LegalPage::privacy : LegalPage::terms;
}

MacSignInSurface::MacSignInSurface(QUrl origin, QWidget* content, QWidget* agreement, QWidget* parent)
    : QWidget(parent), m_origin(std::move(origin)), m_scroll(new QScrollArea(this)), m_agreementArea(new QWidget),
      m_title(nullptr), m_subtitle(nullptr)
{
    setObjectName(QStringLiteral("login.surface"));
    ViewEnvironment::track(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new MacSignInCover(this), 1);
    row->addSpacing(1); // the hairline, painted by the surface
    m_scroll->setObjectName(QStringLiteral("login.pane"));
    m_scroll->setFixedWidth(paneWidth);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    row->addWidget(m_scroll);

    auto* column = new QWidget;
    column->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(paneHorizontalPadding, 24, paneHorizontalPadding, 24);
    stack->setSpacing(11);
    stack->addStretch(1);
    stack->addWidget(new BrandMark(column), 0, Qt::AlignLeft);
    m_title = new NativeText(NativeCopy::text("auth.welcome_title"),
                             NativeTypography(NativeTextRole::display, true, 26), column);
    m_title->setObjectName(QStringLiteral("login.welcome.title"));
    m_title->setAccessibleDescription(QStringLiteral("header"));
    m_subtitle =
        new NativeText(NativeCopy::text("auth.welcome_subtitle"), NativeTypography(NativeTextRole::callout), column);
    m_subtitle->setObjectName(QStringLiteral("login.welcome.subtitle"));
    m_subtitle->setForeground(
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); });
    for (NativeText* text : {m_title, m_subtitle}) {
        text->setWraps(true);
        stack->addWidget(text);
    }
    content->setParent(column);
    stack->addWidget(content);
    m_agreementArea->setObjectName(QStringLiteral("login.agreement.footer"));
    m_agreementArea->setMaximumWidth(agreementMaximumWidth);
    auto* area = new QVBoxLayout(m_agreementArea);
    area->setContentsMargins(0, 3, 0, 0);
    if (agreement)
        area->addWidget(agreement);
    stack->addWidget(m_agreementArea);
    stack->addStretch(1);
    m_scroll->setWidget(column);
    column->setAutoFillBackground(false);
}

void MacSignInSurface::setGreeting(bool greeting)
{
    m_title->setVisible(greeting);
    m_subtitle->setVisible(greeting);
}

void MacSignInSurface::revealAgreement()
{
    m_scroll->ensureWidgetVisible(m_agreementArea, 0, 0);
}

void MacSignInSurface::paintEvent(QPaintEvent*)
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(env.scheme));
    QColor hairline = NativeCreationStyle::ink(env.scheme);
    hairline.setAlphaF(0.08);
    painter.fillRect(QRect(m_scroll->x() - 1, 0, 1, height()), hairline);
}

} // namespace palvine
