#include "PalvineKit/ChatCards/ChatAttachmentCards.h"

#include "PalvineKit/ChatCards/NativeChatSymbol.h"
#include "PalvineKit/ChatCards/NativeChatTextButtonStyle.h"
#include "PalvineKit/ChatThread/NativeClipMessageCard.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

constexpr int boxPadding = 12;
constexpr int rowSpacing = 8;
constexpr double boxCorner = 12;
constexpr double titleSymbol = 14;
constexpr double boxFillOpacity = 0.06;
const QLatin1String lifePrefix("life:");

QString symbolOf(ChatAttachment::Kind kind)
{
    switch (kind) {
    case ChatAttachment::Kind::memory:
        return QStringLiteral("book");
    case ChatAttachment::Kind::photo:
        return QStringLiteral("photo");
    case ChatAttachment::Kind::song:
        return QStringLiteral("music.note");
    case ChatAttachment::Kind::tool:
        return QStringLiteral("sparkles");
    }
    return {};
}

} // namespace

ChatAttachmentCards::ChatAttachmentCards(std::optional<JSONValue> raw, OpenMemory openMemory, OpenTool openTool,
                                         OpenSource openSource, QWidget* parent)
    : QWidget(parent), m_attachment(ChatAttachment::from(raw))
{
    setObjectName(QStringLiteral("chat.attachment"));
    auto* column = new QVBoxLayout(this);
    const JSONValue value = raw.value_or(JSONValue());
    if (NativeClipMessageCard::accepts(value)) {
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new NativeClipMessageCard(value, this));
        m_clip = true;
        return;
    }
    if (!m_attachment) {
        setFixedHeight(0);
        return;
    }
    m_box = true;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const auto ink = [](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); };
    column->setContentsMargins(boxPadding, boxPadding, boxPadding, boxPadding);
    column->setSpacing(rowSpacing);
    const ChatAttachment& attachment = *m_attachment;
    const QString locale = ViewEnvironment::values(this).locale;

    auto* heading = new QHBoxLayout;
    heading->setSpacing(rowSpacing / 2);
    heading->addWidget(new NativeChatSymbol(symbolOf(attachment.kind), titleSymbol, &NativeCreationStyle::ink, this));
    auto* titleText =
        new NativeText(title(), NativeTypography(NativeTextRole::callout, false, std::nullopt, QFont::DemiBold), this);
    titleText->setObjectName(QStringLiteral("chat.attachment.title"));
    titleText->setForeground(ink);
    heading->addWidget(titleText, 1);
    column->addLayout(heading);

    if (attachment.date) {
        auto* date = new NativeText(NativeDate::text(*attachment.date, QLocale::system().name()),
                                    NativeTypography(NativeTextRole::footnote, false, 12), this);
        date->setObjectName(QStringLiteral("chat.attachment.date"));
        date->setForeground(
            [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); });
        column->addWidget(date);
    }
    if (attachment.text) {
        auto* text = new NativeText(*attachment.text, NativeTypography(NativeTextRole::body, false, 14), this);
        text->setObjectName(QStringLiteral("chat.attachment.text"));
        text->setForeground(ink);
        text->setWraps(true);
        text->setSelectable(true);
        column->addWidget(text);
    }
    const auto addButton = [&](const QString& key, std::function<void()> action) {
        auto* button = new NativeButton(NativeCopy::text(key, locale), this);
        button->setObjectName(QStringLiteral("chat.attachment.button"));
        button->setStyle(NativeChatTextButtonStyle{NativeTextRole::callout, QFont::DemiBold, {}, 32});
        connect(button, &NativeButton::clicked, this, std::move(action));
        column->addWidget(button, 0, Qt::AlignLeft);
        m_buttons << button;
    };
    if (attachment.kind == ChatAttachment::Kind::memory && attachment.shareID &&
        attachment.shareID->startsWith(lifePrefix) && openSource) {
        const QString photo = attachment.shareID->mid(lifePrefix.size());
        addButton(QStringLiteral("recent.attach.open_photo"),
                  [openSource, photo] { openSource(QStringLiteral("photo"), photo); });
    }
    const std::optional<QString> source = attachment.sourceID;
    switch (attachment.kind) {
    case ChatAttachment::Kind::memory:
        if (source && openMemory)
            addButton(QStringLiteral("recent.attach.memory"), [openMemory, id = *source] { openMemory(id); });
        break;
    case ChatAttachment::Kind::photo:
        if (source && openSource)
            addButton(QStringLiteral("recent.attach.open_photo"),
                      [openSource, id = *source] { openSource(QStringLiteral("photo"), id); });
        break;
    case ChatAttachment::Kind::song:
        if (source && openSource)
            addButton(QStringLiteral("recent.attach.listen"),
                      [openSource, id = *source] { openSource(QStringLiteral("song"), id); });
        break;
    case ChatAttachment::Kind::tool:
        if (attachment.tool && openTool)
            addButton(QStringLiteral("daily_tools.") + *attachment.tool,
                      [openTool, tool = *attachment.tool] { openTool(tool); });
        break;
    }
    ViewEnvironment::track(this);
}

QString ChatAttachmentCards::title() const
{
    if (!m_attachment)
        return {};
    const QString locale = ViewEnvironment::values(this).locale;
    switch (m_attachment->kind) {
    case ChatAttachment::Kind::memory:
        return NativeCopy::text(QStringLiteral("recent.attach.memory"), locale);
    case ChatAttachment::Kind::photo:
        return NativeCopy::text(QStringLiteral("recent.attach.photo"), locale);
    case ChatAttachment::Kind::song:
        return NativeCopy::text(QStringLiteral("daily_tools.sing"), locale);
    case ChatAttachment::Kind::tool:
        return NativeCopy::text(m_attachment->tool ? QStringLiteral("daily_tools.") + *m_attachment->tool
                                                   : QStringLiteral("daily_tools.tools"),
                                locale);
    }
    return {};
}

void ChatAttachmentCards::paintEvent(QPaintEvent*)
{
    if (!m_box)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(NativeCreationStyle::ink(ViewEnvironment::values(this).scheme), boxFillOpacity));
    painter.drawRoundedRect(QRectF(rect()), boxCorner, boxCorner);
}

} // namespace palvine
