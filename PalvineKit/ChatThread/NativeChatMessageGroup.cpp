#include "PalvineKit/ChatThread/NativeChatMessageGroup.h"
#include "PalvineKit/ChatThread/NativeChatLayouts.h"

#include "PalvineKit/ChatThread/NativeChatBubble.h"
#include "PalvineKit/ChatThread/NativeChatBubbleText.h"
#include "PalvineKit/ChatThread/NativeChatPacing.h"
#include "PalvineKit/ChatThread/NativeChatRow.h"
#include "PalvineKit/ChatThread/NativeChatThreadState.h"
#include "PalvineKit/ChatThread/NativeChatTimeChip.h"
#include "PalvineKit/ChatThread/NativeTypingDots.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeTypography.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/ChatFailures/NativeReplyPacing.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

enum Mode { piecesMode, callMode, replacingMode };

constexpr int pieceSpacing = 8;
constexpr int userGap = 48;
constexpr int companionGap = 32;
constexpr int pinnedIndent = 36;
constexpr int memoryLinkHeight = 44;
constexpr double memorySymbol = 13;
constexpr double memoryGap = 5;
// Call lengths past this many seconds (about 31 years) are not shown.
constexpr double longestCall = 1e9;

const QLatin1String user("user");

QString languageOf(const QWidget* widget)
{
    return ViewEnvironment::values(widget).locale;
}

// The link under a bubble to the memory the reply drew on.
class MemoryLink : public QAbstractButton {
public:
    MemoryLink(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("chat.memoryLink"));
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        ViewEnvironment::track(this);
    }
    QFont linkFont() const
    {
        return NativeTypography(NativeTextRole::footnote, false, 12).font(ViewEnvironment::values(this));
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(linkFont());
        return {static_cast<int>(std::ceil(memorySymbol + memoryGap + metrics.horizontalAdvance(text()))),
                memoryLinkHeight};
    }
    QSize minimumSizeHint() const override { return {static_cast<int>(memorySymbol), memoryLinkHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = NativeCreationStyle::mutedInk(ViewEnvironment::values(this).scheme);
        const double middle = height() / 2.0;
        NativeSymbols::paint(painter, QStringLiteral("brain"),
                             QRectF(0, middle - memorySymbol / 2, memorySymbol, memorySymbol), color);
        painter.setFont(linkFont());
        painter.setPen(color);
        const QRectF room(memorySymbol + memoryGap, 0, std::max(0.0, width() - memorySymbol - memoryGap), height());
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(linkFont()).elidedText(text(), Qt::ElideRight, room.width()));
    }
};

} // namespace

NativeChatMessageGroup::NativeChatMessageGroup(ChatMessage message, QString name, NativeChatPacing* pacer,
                                               NativeChatThreadState* state, QWidget* avatar, QWidget* extra,
                                               QWidget* parent)
    : QWidget(parent), m_message(std::move(message)), m_name(std::move(name)), m_pacer(pacer), m_state(state),
      m_avatar(avatar), m_extra(extra), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("chat.group"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(rowSpacing);
    m_column->addStretch(1);
    for (QWidget* held : {avatar, extra})
        if (held) {
            held->setParent(this);
            held->hide();
        }
    if (m_pacer)
        connect(m_pacer, &NativeChatPacing::changed, this, &NativeChatMessageGroup::refresh);
    if (m_state)
        connect(m_state, &NativeChatThreadState::changed, this, &NativeChatMessageGroup::refresh);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeChatMessageGroup::followEnvironment);
    followEnvironment();
    refresh();
}

NativeChatMessageGroup::NativeChatMessageGroup(const QString& streamingText, QString name, NativeChatPacing* pacer,
                                               NativeChatThreadState* state, QWidget* avatar, QWidget* parent)
    : NativeChatMessageGroup(
          [&streamingText] {
              ChatMessage streamed;
              streamed.id = ChatMessage::localIDPrefix + QStringLiteral("streaming");
              streamed.role = QStringLiteral("pet");
              streamed.content = streamingText;
              streamed.source = QStringLiteral("llm");
              return streamed;
          }(),
          std::move(name), pacer, state, avatar, nullptr, parent)
{
    m_streaming = true;
    m_layout.reset();
    refresh();
}

void NativeChatMessageGroup::setStreamingText(const QString& text)
{
    if (!m_streaming || text == m_message.content)
        return;
    m_message.content = text;
    refresh();
}

bool NativeChatMessageGroup::mine() const
{
    return m_message.role == user;
}

QString NativeChatMessageGroup::text() const
{
    return m_state ? m_state->displayText(m_message) : m_message.displayContent();
}

QStringList NativeChatMessageGroup::pieces() const
{
    const QString shown = text();
    if (mine())
        return {shown};
    const bool pacedHere = m_pacer && m_pacer->messageID() == m_message.id;
    if (m_message.source == QStringLiteral("llm") || pacedHere) {
        QStringList cut = NativeReplyPacing(shown).bubbles;
        if (cut.isEmpty() && !m_streaming)
            cut << QString();
        return cut;
    }
    return {shown};
}

bool NativeChatMessageGroup::isPaced() const
{
    return !mine() && m_pacer && m_pacer->messageID() == m_message.id && m_pacer->bubbles() == pieces() &&
           !ViewEnvironment::values(this).reduceMotion;
}

int NativeChatMessageGroup::shownCount() const
{
    const auto count = static_cast<int>(pieces().size());
    if (m_streaming) {
        if (ViewEnvironment::values(this).reduceMotion || !m_pacer)
            return count;
        return std::min(count, static_cast<int>(m_pacer->streamingBubbles(m_message.content).size()));
    }
    return isPaced() ? std::min(count, m_pacer->visibleCount()) : count;
}

bool NativeChatMessageGroup::showsTyping() const
{
    if (m_streaming) {
        const auto count = static_cast<int>(pieces().size());
        return count == 0 || shownCount() < count;
    }
    return isPaced() && m_pacer->visibleCount() < m_pacer->bubbles().size();
}

std::optional<QString> NativeChatMessageGroup::callDuration(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0 || seconds > longestCall)
        return std::nullopt;
    const auto whole = static_cast<qint64>(seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

NativeChatMessageGroup::Layout NativeChatMessageGroup::plan() const
{
    Layout layout;
    if (m_message.source == QStringLiteral("call_system") && m_message.call) {
        layout.mode = callMode;
        return layout;
    }
    if (m_state && m_state->replacing() == m_message.id) {
        layout.mode = replacingMode;
        return layout;
    }
    const QStringList all = pieces();
    layout.pieceCount = static_cast<int>(all.size());
    layout.shown = std::min(shownCount(), layout.pieceCount);
    layout.typing = showsTyping();
    layout.pinned = m_state && m_state->isPinned(m_message.id);
    if (!mine() && m_state && layout.pieceCount > 0)
        if (const auto use = m_state->memoryUse(m_message.id)) {
            const qint64 last = layout.pieceCount - 1;
            layout.memoryPiece = static_cast<int>(std::clamp<qint64>(use->bubbleIndex, 0, last));
        }
    return layout;
}

void NativeChatMessageGroup::followEnvironment()
{
    const bool reduce = ViewEnvironment::values(this).reduceMotion;
    if (m_pacer && m_writtenReduceMotion != reduce) {
        m_writtenReduceMotion = reduce;
        m_pacer->setReduceMotion(reduce);
    }
    refresh();
}

void NativeChatMessageGroup::refresh()
{
    const Layout layout = plan();
    if (m_layout != layout) {
        rebuild(layout);
        return;
    }
    // Same rows: only texts that changed are set again (a streaming reply grows in its last bubble).
    const QStringList all = pieces();
    for (int index = 0; index < m_texts.size() && index < all.size(); ++index) {
        const QString shown = mine() ? all[index] : all[index].trimmed();
        if (m_texts[index] && m_texts[index]->text() != shown)
            m_texts[index]->setText(shown);
    }
}

void NativeChatMessageGroup::clear()
{
    for (QWidget* held : {m_avatar.data(), m_extra.data()})
        if (held) {
            held->hide();
            held->setParent(this);
        }
    for (QWidget* row : std::as_const(m_rows)) {
        m_column->removeWidget(row);
        discardLater(row);
    }
    m_rows.clear();
    m_texts.clear();
}

QWidget* NativeChatMessageGroup::placeholder()
{
    auto* clear = new QWidget;
    clear->setFixedSize(avatarWidth, 1);
    return clear;
}

QWidget* NativeChatMessageGroup::typingRow(bool withAvatar)
{
    QWidget* avatar = withAvatar && m_avatar ? m_avatar.data() : placeholder();
    auto* row = new NativeChatRow(false, avatar, new NativeTypingDots(m_name));
    row->setObjectName(QStringLiteral("chat.typingRow"));
    avatar->show();
    return row;
}

QWidget* NativeChatMessageGroup::pieceRow(int index, const QString& piece, bool final, int memoryPiece)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("chat.piece"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(pieceSpacing);
    if (mine()) {
        line->addItem(new QSpacerItem(userGap - pieceSpacing, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    } else {
        QWidget* leading = final && m_avatar ? m_avatar.data() : placeholder();
        line->addWidget(leading, 0, Qt::AlignBottom);
        leading->show();
    }
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bubble = new NativeChatBubble(mine(), final);
    bubble->setObjectName(QStringLiteral("chat.bubble"));
    NativeText* words = nullptr;
    const QString shown = mine() ? piece : piece.trimmed();
    if (!shown.isEmpty()) {
        words = new NativeChatBubbleText(shown, mine());
        bubble->contentLayout()->addWidget(words);
    }
    if (final && m_extra) {
        // In a line of its own, so it keeps its natural width and still wraps its text.
        auto* extraLine = new QHBoxLayout;
        extraLine->setContentsMargins(0, 0, 0, 0);
        if (m_extra->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag) {
            extraLine->addWidget(m_extra, 1);
        } else {
            extraLine->addWidget(m_extra);
            extraLine->addStretch(1);
        }
        bubble->contentLayout()->addLayout(extraLine);
        m_extra->show();
    }
    // The bubble hugs its text and wraps it only when the row has no more room.
    auto* bubbleLine = new QHBoxLayout;
    bubbleLine->setContentsMargins(0, 0, 0, 0);
    bubbleLine->setSpacing(0);
    if (mine())
        bubbleLine->addStretch(1);
    bubbleLine->addWidget(bubble);
    if (!mine())
        bubbleLine->addStretch(1);
    column->addLayout(bubbleLine);
    if (index == memoryPiece && m_state)
        if (const auto use = m_state->memoryUse(m_message.id)) {
            const QString label = NativeCopy::format(
                QStringLiteral("chatb.fromMemory"), {{QStringLiteral("thing"), use->memory.content}}, languageOf(this));
            auto* link = new MemoryLink(label, row);
            const QString memoryID = use->memory.id;
            const QPointer<NativeChatThreadState> state = m_state;
            connect(link, &QAbstractButton::clicked, this, [state, memoryID] {
                if (state)
                    state->openMemory(memoryID);
            });
            column->addWidget(link);
        }
    line->addLayout(column, 1);
    if (!mine())
        line->addItem(new QSpacerItem(companionGap - pieceSpacing, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_texts << words;
    return row;
}

void NativeChatMessageGroup::rebuild(const Layout& layout)
{
    clear();
    m_layout = layout;
    const Qt::Alignment side = mine() ? Qt::AlignRight : Qt::AlignLeft;
    if (layout.mode == callMode) {
        const std::optional<QString> duration = callDuration(m_message.call->duration);
        auto* chip = new NativeChatTimeChip(NativeCopy::format(
            QStringLiteral("chatb.call"),
            {{QStringLiteral("name"), m_name}, {QStringLiteral("duration"), duration.value_or(QStringLiteral("–"))}},
            languageOf(this)));
        chip->setObjectName(QStringLiteral("chat.callChip"));
        m_rows << chip;
    } else if (layout.mode == replacingMode) {
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new NativeTypingDots());
        auto* note = new NativeText(
            NativeCopy::format(QStringLiteral("chatb.replacing"), {{QStringLiteral("name"), m_name}}, languageOf(this)),
            NativeTypography(NativeTextRole::callout, true, 13));
        note->setObjectName(QStringLiteral("chat.replacing"));
        line->addWidget(note);
        QWidget* avatar = m_avatar ? m_avatar.data() : placeholder();
        avatar->show();
        m_rows << new NativeChatRow(false, avatar, content);
    } else {
        const QStringList all = pieces();
        for (int index = 0; index < layout.shown; ++index)
            m_rows << pieceRow(index, all[index], index == layout.pieceCount - 1, layout.memoryPiece);
        if (layout.typing)
            m_rows << typingRow(m_streaming && layout.pieceCount == 0);
        if (layout.pinned) {
            auto* note = new NativeText(NativeCopy::format(QStringLiteral("chatb.pinned"),
                                                           {{QStringLiteral("name"), m_name}}, languageOf(this)),
                                        NativeTypography(NativeTextRole::footnote, true, 12));
            note->setObjectName(QStringLiteral("chat.pinned"));
            note->setContentsMargins(mine() ? 0 : pinnedIndent, 0, 0, 0);
            note->setAlignment(side | Qt::AlignVCenter);
            m_rows << note;
        }
    }
    for (QWidget* row : std::as_const(m_rows))
        m_column->insertWidget(m_column->count() - 1, row);
    updateGeometry();
}

QStringList NativeChatMessageGroup::shownTexts() const
{
    QStringList texts;
    for (const NativeText* words : m_texts)
        texts << (words ? words->text() : QString());
    return texts;
}

} // namespace palvine
