#include "PalvineKit/Chat/NativeStageExchange.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Clock.h"

namespace palvine {

namespace {

const ChatMessage* lastCompanionMessage(const QList<ChatMessage>& messages)
{
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        if (it->role != QLatin1String("user"))
            return &*it;
    }
    return nullptr;
}

} // namespace

std::optional<ChatMessage> RoomView::subtitleMessage() const
{
    if (!m_model || !m_subtitleID)
        return std::nullopt;
    const ChatMessage* message = lastCompanionMessage(m_model->messages());
    if (!message || message->id != *m_subtitleID)
        return std::nullopt;
    return *message;
}

std::optional<QString> RoomView::userLine(const ChatMessage& message, const QList<ChatMessage>& messages)
{
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (messages[i].id != message.id)
            continue;
        if (i > 0 && messages[i - 1].role == QLatin1String("user"))
            return messages[i - 1].displayContent();
        return std::nullopt;
    }
    return std::nullopt;
}

void RoomView::lastMessageChanged()
{
    const QList<ChatMessage>& messages = m_model->messages();
    if (messages.isEmpty() || messages.last().role == QLatin1String("user"))
        return;
    const QString id = messages.last().id;
    m_subtitleID = id;
    // Only the newest companion message's timer clears the subtitle.
    m_subtitleTask.start([this, id](TaskRun run) -> QCoro::Task<void> {
        QCoro::Task<void> sleep = Clock::shared()->sleep(subtitleDuration, run.token());
        co_await run(std::move(sleep));
        // The voice reply player is not part of the application yet, so output is never busy here.
        if (m_subtitleID == id) {
            m_subtitleID.reset();
            updateExchange();
        }
    });
}

void RoomView::updateExchange()
{
    if (!m_model)
        return;
    const std::optional<ChatMessage> subtitle = subtitleMessage();
    const bool sending = m_model->sending();
    QString key;
    std::optional<QString> user;
    std::optional<QString> text;
    bool thinking = false;
    if (sending || subtitle) {
        thinking = sending && m_model->streamingReply().isEmpty();
        text = sending ? m_model->streamingReply() : subtitle->displayContent();
        user = sending ? m_model->pendingText() : userLine(*subtitle, m_model->messages());
        key = QString::number(int(thinking)) + u'\x1f' + user.value_or(QString()) + u'\x1f' + *text;
    }
    if (key == m_exchangeKey)
        return;
    m_exchangeKey = key;
    delete m_exchange;
    m_exchange = nullptr;
    if (key.isEmpty())
        return;
    const bool person = m_model->selectedCompanionKit().value_or(QString()).startsWith(QLatin1String("human"));
    const QString hint =
        NativeCopy::format(person ? QStringLiteral("bubble.hint_person") : QStringLiteral("bubble.hint"),
                           {{QStringLiteral("name"), m_model->selectedCompanionName()}}, NativeCopy::locale());
    // Attachment cards of the reply are not part of the application yet.
    m_exchange = new NativeStageExchange(user, text, thinking, std::nullopt, hint, nullptr, this);
    m_exchange->setObjectName(QStringLiteral("room.exchange"));
    m_exchange->show();
    layoutExchange();
}

void RoomView::layoutExchange()
{
    if (!m_exchange)
        return;
    const int top = m_headerHeight + (width() < 680 ? 54 : 14);
    const int available = std::min(m_exchange->maximumWidth(), std::max(0, width() - 32));
    const int height =
        m_exchange->hasHeightForWidth() ? m_exchange->heightForWidth(available) : m_exchange->sizeHint().height();
    m_exchange->setGeometry(16, top, available, height);
    m_exchange->raise();
}

} // namespace palvine
