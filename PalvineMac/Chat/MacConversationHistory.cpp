#include "PalvineMac/Chat/MacConversationHistory.h"

#include "PalvineKit/ChatThread/NativeChatFeedbackRow.h"
#include "PalvineKit/ChatThread/NativeChatFeedbackStore.h"
#include "PalvineKit/ChatThread/NativeChatReplyMenu.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/ConversationBubble.h"
#include "PalvineMac/Chat/ConversationEmptyState.h"
#include "PalvineMac/Chat/MacChatTurns.h"
#include "PalvineMac/Chat/MacConversationSearch.h"
#include "PalvineMac/Chat/SpaceConversationRules.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace palvine {

namespace {

// The history's paper behind the bubbles.
class Paper : public QWidget {
public:
    Paper() { ViewEnvironment::track(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::values(this).scheme));
    }
};

// A message as the history shows it: a paced or streamed piece of a reply, or the pending line.
ChatMessage piece(const QString& id, const QString& role, const QString& text)
{
    ChatMessage message;
    message.id = id;
    message.role = role;
    message.content = text;
    return message;
}

QCoro::Task<void> retrying(QPointer<MacAppModel> model, QUuid id)
{
    if (!model)
        co_return;
    co_await model->retryFailedTurn(id);
}

} // namespace

MacConversationHistory::MacConversationHistory(MacAppModel& model, QWidget* parent)
    : QScrollArea(parent), m_feedbackStore(new NativeChatFeedbackStore(this)), m_model(model)
{
    setObjectName(QStringLiteral("conversation.history"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(&m_model, &MacAppModel::changed, this, &MacConversationHistory::followIdentity);
    connect(&m_model, &MacAppModel::changed, this, &MacConversationHistory::scheduleRebuild);
    m_identity = {m_model.user() ? m_model.user()->id : QString(), m_model.selectedID().value_or(QString())};
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MacConversationHistory::showEarlier);
    rebuild();
}

void MacConversationHistory::showEarlier(int value)
{
    const QScrollBar* bar = verticalScrollBar();
    if (m_placing || m_hiddenCount == 0 || value != bar->minimum() || bar->maximum() == bar->minimum())
        return;
    m_shownLimit += rowsPerPage;
    m_keepFromEnd = bar->maximum() - value;
    rebuild();
}

void MacConversationHistory::setActions(Actions actions)
{
    m_actions = std::move(actions);
    rebuild();
}

void MacConversationHistory::followIdentity()
{
    const QStringList identity{m_model.user() ? m_model.user()->id : QString(),
                               m_model.selectedID().value_or(QString())};
    if (identity == m_identity)
        return;
    m_identity = identity;
    m_shownLimit = rowsPerPage;
    setSearch(QString());
}

void MacConversationHistory::setSearch(QString search)
{
    if (m_search == search)
        return;
    m_search = std::move(search);
    m_shownLimit = rowsPerPage;
    rebuild();
}

void MacConversationHistory::scheduleRebuild()
{
    m_rebuild.schedule();
}

MacConversationHistory::Shape MacConversationHistory::currentShape() const
{
    const NativeChatPacer& pacer = m_model.chat().pacer();
    Shape shape;
    shape.messages = m_model.messages().constData();
    shape.messageCount = m_model.messages().size();
    shape.pacedID = pacer.messageID();
    shape.pacedCount = pacer.visibleCount();
    shape.pending = m_model.pendingText();
    for (const NativeFailedChatTurn& turn : m_model.failedTurns())
        shape.failed.append(turn.id);
    shape.sending = m_model.sending();
    shape.search = m_search;
    if (m_search.isEmpty() && m_model.sending() && m_model.pendingText())
        shape.streamingPieces =
            m_model.streamingReply().isEmpty() ? 0 : pacer.streamingPieces(m_model.streamingReply()).size();
    return shape;
}

void MacConversationHistory::refresh()
{
    const Shape shape = currentShape();
    if (shape == m_shape && shape.streamingPieces > 0 && m_streamingTexts.size() == shape.streamingPieces) {
        const QStringList pieces = m_model.chat().pacer().streamingPieces(m_model.streamingReply());
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (ConversationBubble* bubble = m_streamingTexts.at(i))
                bubble->setText(pieces.at(i).trimmed());
        }
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        return;
    }
    if (shape == m_shape && shape.streamingPieces <= 0)
        return;
    rebuild();
}

ConversationBubble* MacConversationHistory::addBubble(const ChatMessage& message, const QString& name)
{
    auto* bubble = new ConversationBubble(message, m_model.selectedCompanionName(), m_actions.cards);
    bubble->setObjectName(name);
    m_column->addWidget(bubble);
    return bubble;
}

void MacConversationHistory::attachMenu(ConversationBubble* bubble, const ChatMessage& message)
{
    const std::optional<QString> petID = m_model.selectedID();
    std::optional<NativeChatReplyMenu::Feedback> feedback;
    if (petID)
        feedback = NativeChatReplyMenu::Feedback{message, m_model.selectedCompanionName(), *petID, &m_model.client(),
                                                 m_feedbackStore};
    std::function<void()> report;
    if (petID && message.isReportable() && m_actions.report) {
        const auto open = m_actions.report;
        report = [open, id = message.id] { open(id); };
    }
    NativeChatReplyMenu::attach(bubble, feedback, std::nullopt, report);
}

void MacConversationHistory::addFeedbackRow(const ChatMessage& message, ConversationBubble* last)
{
    auto* row =
        new NativeChatFeedbackRow(message, m_model.selectedCompanionName(), m_model.selectedID().value_or(QString()),
                                  &m_model.client(), m_feedbackStore, false, nullptr);
    row->setObjectName(QStringLiteral("conversation.feedback"));
    m_feedbackRow = row;
    last->setAttribute(Qt::WA_Hover);
    last->installEventFilter(this);
    m_column->addWidget(row);
}

bool MacConversationHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (m_feedbackRow && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave))
        m_feedbackRow->setRevealed(event->type() == QEvent::HoverEnter);
    return QScrollArea::eventFilter(watched, event);
}

void MacConversationHistory::addFailedTurn(const QString& note, const QUuid& id, bool busy)
{
    // The chat cards' failure row takes this place once it is here; until then the note and a retry.
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("conversation.failedTurn"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* text = new NativeText(note, NativeTypography(NativeTextRole::detail, true, m_style.notePoints));
    text->setTextFormat(Qt::PlainText);
    text->setWraps(true);
    line->addWidget(text, 1);
    auto* retry = new NativeButton(NativeCopy::text("native.retry"));
    retry->setObjectName(QStringLiteral("conversation.retry"));
    retry->setStyle(NativeSecondaryButtonStyle{});
    retry->setEnabled(!busy);
    const QPointer<MacAppModel> model(&m_model);
    connect(retry, &QAbstractButton::clicked, this, [model, id] { retrying(model, id); });
    line->addWidget(retry);
    m_column->addWidget(row);
}

void MacConversationHistory::rebuild()
{
    const bool searching = !m_search.isEmpty();
    const int before = verticalScrollBar()->value();
    m_shape = currentShape();
    m_streamingTexts.clear();
    m_content = new Paper;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(m_style.paddingH, m_style.paddingV, m_style.paddingH, m_style.paddingV);
    m_column->setSpacing(m_style.spacing);

    const QList<ChatMessage>& messages = m_model.messages();
    const QList<ChatMessage> matching = MacConversationSearch::visibleMessages(messages, m_search);
    m_hiddenCount = std::max<qsizetype>(0, matching.size() - m_shownLimit);
    const QList<ChatMessage> visible = matching.mid(m_hiddenCount);
    if (messages.isEmpty() && !m_model.pendingText()) {
        m_column->addWidget(new ConversationEmptyState);
    } else if (visible.isEmpty() && !messages.isEmpty()) {
        auto* empty = new NativeText(NativeCopy::text("mac.room.noMatchingMessages"),
                                     NativeTypography(NativeTextRole::callout, true));
        empty->setObjectName(QStringLiteral("conversation.placeholder"));
        empty->setTextFormat(Qt::PlainText);
        empty->setWraps(true);
        m_column->addWidget(empty);
    }
    const NativeChatPacer& pacer = m_model.chat().pacer();
    const std::optional<QString> feedbackTarget =
        m_model.selectedID() ? SpaceConversationRules::feedbackTargetID(messages, m_search, m_model.sending())
                             : std::nullopt;
    for (const ChatMessage& message : visible) {
        const bool mine = message.role == QLatin1String("user");
        const bool revealing = pacer.messageID() == message.id && pacer.visibleCount() < pacer.pacing().bubbles.size();
        ConversationBubble* last = nullptr;
        if (mine || pacer.messageID() != message.id) {
            last = addBubble(message, QStringLiteral("conversation.message"));
        } else {
            for (const QString& shown : pacer.pacing().bubbles.mid(0, pacer.visibleCount()))
                last =
                    addBubble(piece(message.id, message.role, shown.trimmed()), QStringLiteral("conversation.message"));
        }
        if (last)
            attachMenu(last, message);
        if (last && message.id == feedbackTarget && !revealing)
            addFeedbackRow(message, last);
    }
    if (!searching && m_model.pendingText())
        addBubble(piece(QStringLiteral("pending"), QStringLiteral("user"), *m_model.pendingText()),
                  QStringLiteral("conversation.pending"));
    for (const NativeFailedChatTurn& turn : m_model.failedTurns())
        addFailedTurn(turn.failure.note(), turn.id, m_model.sending());
    if (!searching && m_model.sending() && m_model.pendingText()) {
        const QString streamed = m_model.streamingReply();
        const QString role = QStringLiteral("pet");
        if (streamed.isEmpty()) {
            addBubble(piece(QStringLiteral("typing"), role, QStringLiteral("\u2022\u2022\u2022")),
                      QStringLiteral("conversation.typing"));
        } else {
            for (const QString& shown : pacer.streamingPieces(streamed))
                m_streamingTexts.append(addBubble(piece(QStringLiteral("streaming"), role, shown.trimmed()),
                                                  QStringLiteral("conversation.streaming")));
        }
    }
    m_column->addStretch(1);
    setWidget(m_content);

    // Follows the conversation's end unless a search or earlier messages being shown hold the
    // reader's place.
    m_placing = true;
    QTimer::singleShot(0, this, [this, searching, before, fromEnd = std::exchange(m_keepFromEnd, std::nullopt)] {
        QScrollBar* bar = verticalScrollBar();
        if (fromEnd)
            bar->setValue(bar->maximum() - *fromEnd);
        else
            bar->setValue(searching ? before : bar->maximum());
        m_placing = false;
        // Nothing to scroll yet: the earlier page is shown at once.
        if (m_hiddenCount > 0 && bar->maximum() == bar->minimum()) {
            m_shownLimit += rowsPerPage;
            rebuild();
        }
    });
}

} // namespace palvine
