#include "PalvineKit/ViewKit/NativeInlineFailure.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), ViewEnvironment::shared().locale());
}

} // namespace

NativeInlineFailure::NativeInlineFailure(const QString& message, std::optional<QString> detail, Surface surface,
                                         Retry retry, QWidget* parent)
    : QWidget(parent), m_surface(surface), m_retry(std::move(retry))
{
    setObjectName(QStringLiteral("native.inlineFailure"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(10);
    const double symbolSize = NativeTypography(NativeTextRole::body).size(ViewEnvironment::values(this));
    m_symbol = new NativeSymbolView(QStringLiteral("exclamationmark.circle"), symbolSize,
                                    QSizeF(symbolSize + 2, symbolSize + 2), this);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(12);
    row->addLayout(column, 1);

    m_message = new NativeText(message, NativeTypography(NativeTextRole::callout, false), this);
    m_message->setObjectName(QStringLiteral("native.inlineFailure.message"));
    m_message->setWraps(true);
    m_message->setSelectable(true);
    column->addWidget(m_message);
    if (detail) {
        m_detail = new NativeText(*detail, NativeTypography(NativeTextRole::callout, false), this);
        m_detail->setObjectName(QStringLiteral("native.inlineFailure.detail"));
        m_detail->setWraps(true);
        m_detail->setSelectable(true);
        m_detail->setForeground(
            [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
        column->addWidget(m_detail);
    }
    if (m_retry) {
        m_button = new NativeButton(copy("r2.retry"), this);
        m_button->setObjectName(QStringLiteral("native.inlineFailure.retry"));
        m_button->setStyle(NativeSecondaryActionStyle{});
        connect(m_button, &NativeButton::clicked, this, &NativeInlineFailure::startRetry);
        column->addWidget(m_button, 0, Qt::AlignLeft);
        NativeLanguageModifier::apply(this, [this] { setRetrying(m_retrying); });
    }
    column->addStretch(1);
    // Inline: padded 12 on its tinted card; room: the toast pads 12 on the reading surface.
    row->setContentsMargins(12, 12, 12, 12);
    if (m_surface == Surface::room) {
        const int m = static_cast<int>(roomShadowMargin);
        row->setContentsMargins(12 + m, 12, 12 + m, 12 + m);
        setMaximumWidth(static_cast<int>(roomMaximumWidth) + 2 * m);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeInlineFailure::applyEnvironment);
    applyEnvironment();
}

QColor NativeInlineFailure::rowColor() const
{
    const ColorScheme scheme = ViewEnvironment::values(this).scheme;
    return m_surface == Surface::room ? NativeCreationStyle::ink(scheme) : NativeCreationStyle::rust(scheme);
}

void NativeInlineFailure::applyEnvironment()
{
    const QColor color = rowColor();
    m_symbol->setColor(color);
    m_message->setForeground([this](const NativeEnvironmentValues&) { return rowColor(); });
    update();
}

void NativeInlineFailure::startRetry()
{
    if (m_retrying || !m_retry)
        return;
    setRetrying(true);
    QPointer<NativeInlineFailure> guard(this);
    // The retry runs to its end even when the notice goes away meanwhile.
    auto run = [](Retry retry, QPointer<NativeInlineFailure> owner) -> QCoro::Task<void> {
        try {
            co_await retry();
        } catch (...) {
            // The retry reports its own failures through its owner's error field.
        }
        if (owner)
            owner->setRetrying(false);
    };
    run(m_retry, guard);
}

void NativeInlineFailure::setRetrying(bool retrying)
{
    m_retrying = retrying;
    if (m_button) {
        m_button->setText(copy(retrying ? "native.loading" : "r2.retry"));
        m_button->setEnabled(!retrying);
        m_button->updateGeometry();
    }
}

QSize NativeInlineFailure::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    if (m_surface != Surface::room)
        return natural;
    // The toast is as wide as its message on one line, up to its maximum.
    const QMargins m = layout()->contentsMargins();
    const int oneLine = m_symbol->width() + 10 + m_message->fontMetrics().horizontalAdvance(m_message->text()) +
                        m.left() + m.right() + 2;
    const int width = std::min(
        maximumWidth(),
        std::max(oneLine, m_button ? m_button->sizeHint().width() + m_symbol->width() + 10 + m.left() + m.right() : 0));
    return {width, heightForWidth(width)};
}

int NativeInlineFailure::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void NativeInlineFailure::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Wrapped text never gets cut: each text is at least as tall as its lines at the column's width,
    // and the notice at least as tall as its content.
    const QMargins m = layout()->contentsMargins();
    const int textWidth = std::max(1, width() - m.left() - m.right() - m_symbol->width() - 10);
    for (NativeText* text : {m_message, m_detail})
        if (text)
            text->setMinimumHeight(text->heightForWidth(textWidth));
    setMinimumHeight(heightForWidth(width()));
}

void NativeInlineFailure::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const QRectF box(rect());
    if (m_surface == Surface::room) {
        // The room toast keeps a margin for its elevation shadow.
        NativeReadingSurface{20, true}.paint(
            painter, box.adjusted(roomShadowMargin, 0, -roomShadowMargin, -roomShadowMargin), env);
        return;
    }
    const QColor failure = NativeCreationStyle::rust(env.scheme);
    NativeShapes::fill(painter, box, 12, withOpacity(failure, env.scheme == ColorScheme::dark ? 0.08 : 0.045));
    NativeShapes::strokeInside(painter, box, 12, withOpacity(failure, env.increasedContrast ? 0.7 : 0.22),
                               env.increasedContrast ? 1 : env.hairline());
}

NativeBondUnavailable::NativeBondUnavailable(std::function<void()> retry, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("native.bondUnavailable"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->setContentsMargins(0, 0, 0, 0);
    auto* line = new NativeText(QString(), NativeTypography(NativeTextRole::body, false), this);
    line->setWraps(true);
    line->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); });
    column->addWidget(line);
    NativeButton* button = nullptr;
    if (retry) {
        button = new NativeButton(QString(), this);
        button->setObjectName(QStringLiteral("native.bondUnavailable.retry"));
        connect(button, &NativeButton::clicked, this, [retry] { retry(); });
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    NativeLanguageModifier::applyNow(this, [line, button] {
        const QString locale = ViewEnvironment::shared().locale();
        line->setText(NativeCopy::format(QStringLiteral("d.unavailable"), {}, locale));
        if (button)
            button->setText(NativeCopy::text(QStringLiteral("native.retry"), locale));
    });
}

} // namespace palvine
