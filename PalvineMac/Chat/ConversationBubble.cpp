#include "PalvineMac/Chat/ConversationBubble.h"

#include "PalvineKit/Chat/NativeSafetyNotice.h"
#include "PalvineKit/ChatCards/ChatAttachmentCards.h"
#include "PalvineKit/ChatCards/ChatLookupCards.h"
#include "PalvineKit/ChatThread/NativeChatBubble.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Chat/ChatAttachment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>

namespace palvine {

QSizeF ConversationBubbleLayout::sizeThatFits(std::optional<double> width, const Measure& measure) const
{
    const double offered = std::max(0.0, width.value_or(unspecifiedWidth));
    return {offered, measure(std::min(offered, maximumWidth)).height()};
}

QRectF ConversationBubbleLayout::place(const QRectF& bounds, const Measure& measure) const
{
    const double available = std::min(bounds.width(), maximumWidth);
    const QSizeF measured = measure(available);
    const double width = std::min(measured.width(), available);
    const double x = mine ? bounds.right() - width : bounds.left();
    return {x, bounds.top(), width, measured.height()};
}

namespace {

// Inside the bubble: 13 points at the sides; its items stack 8 apart.
constexpr double sidePadding = 13;

std::optional<QString> localeRegion()
{
    const QString name = QLocale().name();
    const qsizetype separator = name.indexOf(u'_');
    if (separator < 0)
        return std::nullopt;
    return name.mid(separator + 1);
}

} // namespace

ConversationBubble::ConversationBubble(const ChatMessage& message, const QString& name, Actions actions,
                                       QWidget* parent)
    : QWidget(parent), m_layout{message.role == QLatin1String("user")},
      m_bubble(new NativeChatBubble(m_layout.mine, true, this)),
      m_text(new NativeText(message.displayContent(), NativeTypography(NativeTextRole::body, !m_layout.mine)))
{
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWraps(true);
    m_text->setSelectable(true);
    if (m_layout.mine)
        m_text->setForeground([](const NativeEnvironmentValues&) { return NativeCreationStyle::white(); });
    else
        m_text->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
    QVBoxLayout* column = m_bubble->contentLayout();
    column->addWidget(m_text);
    if (message.crisis.value_or(false)) {
        column->addWidget(new NativeSafetyNotice(QStringLiteral("self_harm"), localeRegion()));
        m_hasCards = true;
    }
    ChatAttachmentCards::OpenTool openTool;
    const std::optional<ChatAttachment> read = ChatAttachment::from(message.attachment);
    if (read && read->tool && actions.toolAction) {
        if (std::function<void()> action = actions.toolAction(*read->tool))
            openTool = [action](const QString&) { action(); };
    }
    auto* attachment = new ChatAttachmentCards(message.attachment.value_or(JSONValue()), actions.openMemory, openTool,
                                               actions.openSource);
    if (attachment->isEmpty()) {
        delete attachment;
    } else {
        column->addWidget(attachment);
        m_hasCards = true;
    }
    if (message.linkCard || message.weatherCard) {
        column->addWidget(new ChatLookupCards(message.linkCard, message.weatherCard));
        m_hasCards = true;
    }
    setAccessibleName(m_layout.mine ? NativeCopy::text(QStringLiteral("shell.you"), NativeCopy::locale()) : name);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ConversationBubble::setText(const QString& text)
{
    if (m_text->text() == text)
        return;
    m_text->setText(text);
    m_measured.clear();
    updateGeometry();
    m_bubble->setGeometry(
        m_layout.place(QRectF(rect()), [this](double offered) { return measure(offered); }).toAlignedRect());
}

QSizeF ConversationBubble::measure(double width) const
{
    // Cards may change their size later (a picture arrives); only text alone is kept.
    if (!m_hasCards) {
        const QFont font = m_text->font();
        for (const Measured& measured : std::as_const(m_measured)) {
            if (measured.width == width && measured.font == font)
                return measured.size;
        }
    }
    double natural = width;
    if (!m_hasCards) {
        // Text alone hugs its longest line.
        const QFontMetricsF metrics(m_text->font());
        double line = 0;
        for (const QString& part : m_text->text().split(u'\n'))
            line = std::max(line, metrics.horizontalAdvance(part));
        natural = std::min(width, std::ceil(line) + 2 * sidePadding + 2);
    }
    const int height = m_bubble->heightForWidth(int(natural));
    const QSizeF size(natural, double(height >= 0 ? height : m_bubble->sizeHint().height()));
    if (!m_hasCards) {
        // The offered widths are few: the cap, and the panel's width while it is narrower.
        if (m_measured.size() >= 4)
            m_measured.removeFirst();
        m_measured.append({m_text->font(), width, size});
    }
    return size;
}

int ConversationBubble::heightForWidth(int width) const
{
    const auto fits = m_layout.sizeThatFits(width, [this](double offered) { return measure(offered); });
    return int(std::ceil(fits.height()));
}

QSize ConversationBubble::sizeHint() const
{
    const auto fits = m_layout.sizeThatFits(std::nullopt, [this](double offered) { return measure(offered); });
    return {int(fits.width()), int(std::ceil(fits.height()))};
}

void ConversationBubble::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_bubble->setGeometry(
        m_layout.place(QRectF(rect()), [this](double offered) { return measure(offered); }).toAlignedRect());
}

} // namespace palvine
