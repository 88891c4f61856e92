#pragma once

#include "PalvineKit/Chat/NativeChatBAdapter.h"
#include "PalvineKit/Chat/NativeChatBState.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonDocument>

#include <memory>

namespace palvine::test {

// A signed-in client of the local service, the chat extras' adapter over it, and a chat state on a
// manual clock configured for the fixture's companion.
class ChatStateFixture : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        adapter = std::make_shared<NativeChatBAdapter>(*client);
        state = std::make_unique<NativeChatBState>(clock);
        configure();
        service().clearRequests();
    }

    void TearDown() override
    {
        state.reset();
        adapter.reset();
        CompanionFixture::TearDown();
    }

    void configure(NativeChatBCapabilities capabilities = {}, bool memorial = false)
    {
        state->configure(QStringLiteral("pet_mochi"), memorial, capabilities, adapter,
                         [this](QList<ChatMessage> messages) { handed.append(messages); });
    }

    // Runs one chat-state operation to its end.
    void finishTask(QCoro::Task<void> task)
    {
        auto outcome = startDriving(std::move(task));
        ASSERT_TRUE(spinUntil([&] { return outcome->finished; })) << "the operation did not end";
    }

    // The requests to paths ending in `suffix`.
    QList<localservice::RecordedRequest> requestsTo(const QByteArray& suffix) const
    {
        QList<localservice::RecordedRequest> found;
        for (const auto& request : m_serviceRequests())
            if (request.path.endsWith(suffix))
                found.append(request);
        return found;
    }

    static QByteArray compact(const QByteArray& json)
    {
        return QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact);
    }

    static ChatMessage reply(const QString& id, const QString& content = QStringLiteral("Hello there."))
    {
        ChatMessage message;
        message.id = id;
        message.role = QStringLiteral("pet");
        message.content = content;
        message.source = QStringLiteral("llm");
        return message;
    }

    static ChatMessage userLine(const QString& id)
    {
        ChatMessage message;
        message.id = id;
        message.role = QStringLiteral("user");
        message.content = QStringLiteral("hi");
        return message;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<NativeChatBAdapter> adapter;
    std::unique_ptr<NativeChatBState> state;
    QList<ChatMessage> handed;

private:
    QList<localservice::RecordedRequest> m_serviceRequests() const
    {
        return const_cast<ChatStateFixture*>(this)->service().requests();
    }
};

} // namespace palvine::test
