#include "PalvineKit/ViewKit/NativeBadges.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeRows.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace palvine {

// ---- status badge

NativeStatusBadge::NativeStatusBadge(const QString& title, Tone tone, QWidget* parent)
    : QWidget(parent), m_title(title), m_tone(tone)
{
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ViewEnvironment::track(this);
}

QFont NativeStatusBadge::font() const
{
    return NativeTypography(NativeTextRole::footnote, false, std::nullopt, QFont::Bold)
        .font(ViewEnvironment::values(this));
}

QColor NativeStatusBadge::textColor() const
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    if (env.increasedContrast)
        return NativeCreationStyle::ink(env.scheme);
    switch (m_tone) {
    case Tone::here:
        return NativeCreationStyle::brick(env.scheme);
    case Tone::away:
        return NativeCreationStyle::color(NativeCreationStyle::ToolTint::weather, env.scheme);
    case Tone::attention:
        return NativeCreationStyle::gold(env.scheme);
    case Tone::home:
        break;
    }
    return NativeCreationStyle::color(NativeCreationStyle::ToolTint::trip, env.scheme);
}

QColor NativeStatusBadge::fillColor() const
{
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    switch (m_tone) {
    case Tone::here:
        return NativeCreationStyle::roseFill(scheme);
    case Tone::away:
        return NativeCreationStyle::background(NativeCreationStyle::ToolTint::weather, scheme);
    case Tone::attention:
        return NativeCreationStyle::cream(scheme);
    case Tone::home:
        break;
    }
    return NativeCreationStyle::background(NativeCreationStyle::ToolTint::trip, scheme);
}

QSize NativeStatusBadge::sizeHint() const
{
    const double text = m_title.isEmpty() ? 0 : QFontMetricsF(font()).horizontalAdvance(m_title);
    return {static_cast<int>(std::ceil(text)) + 20, 22};
}

void NativeStatusBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    NativeShapes::fill(painter, QRectF(rect()), std::nullopt, fillColor());
    painter.setFont(font());
    painter.setPen(textColor());
    painter.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignCenter | Qt::TextSingleLine, m_title);
}

// ---- switch

NativeSwitch::NativeSwitch(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    ViewEnvironment::track(this);
}

QSize NativeSwitch::sizeHint() const
{
    const QFont font = NativeTypography(NativeTextRole::body).font(ViewEnvironment::values(this));
    const int label =
        text().isEmpty() ? 0 : static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text()))) + 12;
    return {label + 38, std::max(24, QFontMetrics(font).height() + 4)};
}

void NativeSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    painter.setOpacity(env.enabled ? 1 : 0.4);
    const QFont font = NativeTypography(NativeTextRole::body).font(env);
    painter.setFont(font);
    painter.setPen(NativeCreationStyle::ink(env.scheme));
    painter.drawText(QRectF(0, 0, width() - 50, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    const QRectF track(width() - 38, (height() - 22) / 2.0, 38, 22);
    NativeShapes::fill(painter, track, std::nullopt,
                       isChecked() ? NativeCreationStyle::primaryFace() : NativeCreationStyle::hairline(env.scheme));
    const double x = isChecked() ? track.right() - 20 : track.left() + 2;
    NativeShapes::fill(painter, QRectF(x, track.top() + 2, 18, 18), std::nullopt, NativeCreationStyle::white());
    if (hasFocus())
        NativeShapes::strokeInside(painter, track.adjusted(-2, -2, 2, 2), std::nullopt,
                                   NativeCreationStyle::warmRed(env.scheme), 2);
}

// ---- tab header

NativeTabHeader::NativeTabHeader(const QString& eyebrow, const QString& title, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(4, 0, 4, 0);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    if (!eyebrow.isEmpty()) {
        m_eyebrow = new NativeText(eyebrow, NativeTypography(NativeTextRole::eyebrow, true), this);
        m_eyebrow->setWraps(true);
        column->addWidget(m_eyebrow);
    }
    auto* heading = new NativeText(title, NativeTypography(NativeTextRole::pageTitle, true), this);
    heading->setWraps(true);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(heading);
    row->addLayout(column, 1);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignBottom);
    }
}

// ---- canvas

NativeCanvas::NativeCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    ViewEnvironment::track(this);
}

void NativeCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
}

// ---- feature row

NativeFeatureRowLabel::NativeFeatureRowLabel(const QString& symbol, const QString& channel, const QString& title,
                                             std::optional<QString> detail,
                                             std::optional<NativeIllustrationName> illustration, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(12, 12, 12, 12);
    if (illustration)
        row->addWidget(new NativeIllustration(*illustration, 40, true, this));
    else
        row->addWidget(new NativeUISymbolTile(symbol, channel, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* heading = new NativeText(title, NativeTypography(NativeTextRole::headline, true), this);
    heading->setWraps(true);
    column->addWidget(heading);
    if (detail) {
        auto* line = new NativeText(*detail, NativeTypography(NativeTextRole::footnote, true), this);
        line->setWraps(true);
        column->addWidget(line);
    }
    row->addLayout(column, 1);
    auto* chevron = new NativeSymbolView(QStringLiteral("chevron.right"), 12, QSizeF(14, 14), this);
    chevron->setColor(NativeCreationStyle::mutedInk(ViewEnvironment::values(this).scheme));
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, chevron, [chevron, this] {
        chevron->setColor(NativeCreationStyle::mutedInk(ViewEnvironment::values(this).scheme));
    });
    row->addWidget(chevron);
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize NativeFeatureRowLabel::sizeHint() const
{
    const QSize natural = layout()->sizeHint();
    return {natural.width(), std::max(56, natural.height())};
}

void NativeFeatureRowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    // The row keeps no room for a drop shadow; the surface's own border and fill carry it.
    NativeReadingSurface{20, true}.paintSurface(painter, QRectF(rect()), env);
    if (hasFocus())
        NativeShapes::strokeInside(painter, QRectF(rect()), 20, NativeCreationStyle::warmRed(env.scheme), 2);
}

// ---- empty state

NativeEmptyState::NativeEmptyState(NativeIllustrationName illustration, const QString& title,
                                   std::optional<QString> detail, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(new NativeIllustration(illustration, 120, false, this), 0, Qt::AlignHCenter);
    auto* heading = new NativeText(title, NativeTypography(NativeTextRole::title, true), this);
    heading->setWraps(true);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(heading);
    if (detail && !detail->isEmpty()) {
        auto* line = new NativeText(*detail, NativeTypography(NativeTextRole::body, false), this);
        line->setWraps(true);
        line->setAlignment(Qt::AlignHCenter);
        line->setForeground([](const NativeEnvironmentValues& env) {
            return env.increasedContrast ? NativeCreationStyle::ink(env.scheme)
                                         : NativeCreationStyle::mutedInk(env.scheme);
        });
        column->addWidget(line);
    }
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(12);
    m_actions->addStretch(1);
    m_actions->addStretch(1);
    column->addLayout(m_actions);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

NativeButton* NativeEmptyState::addAction(const QString& title)
{
    auto* action = new NativeButton(title, this);
    action->setStyle(NativeSecondaryActionStyle{});
    m_actions->insertWidget(m_actions->count() - 1, action);
    return action;
}

} // namespace palvine
