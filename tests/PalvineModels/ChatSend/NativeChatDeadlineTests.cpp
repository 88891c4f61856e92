#include "PalvineModels/ChatSend/NativeChatDeadline.h"
#include "PalvineModels/Core/PalvineError.h"

#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace std::chrono_literals;

namespace palvine {

namespace {

QStringList* capturedLines = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureChatSend(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (capturedLines && context.category && QByteArray(context.category) == "palvine.com.palvine.app.ChatSend")
        capturedLines->append((type == QtCriticalMsg ? QStringLiteral("error ") : QStringLiteral("info ")) + message);
    else if (previousHandler)
        previousHandler(type, context, message);
}

using Result = test::Outcome<QString>;

// The deadline runs on a clock that moves only when told, so no test waits on real time.
class NativeChatDeadlineTest : public testing::Test {
protected:
    void SetUp() override
    {
        Clock::setShared(clock);
        capturedLines = &lines;
        previousHandler = qInstallMessageHandler(captureChatSend);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        capturedLines = nullptr;
        Clock::setShared(nullptr);
    }

    // An operation that sleeps `duration` on the clock and then answers "done", noting its token.
    std::function<QCoro::Task<QString>(CancellationToken)> sleeping(Clock::Duration duration)
    {
        return [this, duration](CancellationToken token) -> QCoro::Task<QString> {
            operationToken = token;
            ++starts;
            co_await clock->sleep(duration); // ignores cancellation, like a step that hangs
            co_return QStringLiteral("done");
        };
    }

    std::shared_ptr<Result> start(std::function<QCoro::Task<QString>(CancellationToken)> operation,
                                  CancellationToken caller = {})
    {
        auto result = std::make_shared<Result>();
        test::drive(NativeChatDeadline::run<QString>("engine_ready", 10s, std::move(operation), caller), result);
        return result;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    QStringList lines;
    CancellationToken operationToken;
    int starts = 0;
};

TEST_F(NativeChatDeadlineTest, ValueBeforeTheDeadlineWins)
{
    const auto result = start(sleeping(1s));
    clock->advance(1s);
    ASSERT_TRUE(result->finished);
    EXPECT_EQ(result->value, QString("done"));
    EXPECT_EQ(clock->pendingSleeps(), 0); // the timer was cancelled
    EXPECT_EQ(lines, QStringList{"info stage=engine_ready"});
}

TEST_F(NativeChatDeadlineTest, HangingOperationTimesOutAndIsCancelled)
{
    const auto result = start(sleeping(100s));
    clock->advance(9s);
    EXPECT_FALSE(result->finished);
    clock->advance(1s);
    ASSERT_TRUE(result->finished);
    EXPECT_EQ(NativeChatDeadline::errorCode(result->error), -1001);
    EXPECT_THROW(std::rethrow_exception(result->error), NativeChatDeadline::TimeoutError);
    EXPECT_TRUE(operationToken.isCancelled());
    EXPECT_EQ(lines, (QStringList{"info stage=engine_ready", "error stage=engine_ready failed code=-1001"}));
    clock->advance(100s); // the operation's late value goes nowhere
}

TEST_F(NativeChatDeadlineTest, OperationErrorComesBackUnchanged)
{
    const auto result = start([](CancellationToken) -> QCoro::Task<QString> {
        throw PalvineError::server(503, "busy");
        co_return QString();
    });
    ASSERT_TRUE(result->finished);
    ASSERT_TRUE(isPalvineError(result->error, PalvineError::Kind::server));
    EXPECT_EQ(palvineError(result->error)->status(), 503);
    EXPECT_EQ(clock->pendingSleeps(), 0);
    EXPECT_EQ(lines.size(), 2);
}

TEST_F(NativeChatDeadlineTest, CallerCancelledBeforeTheStartNeverStartsTheOperation)
{
    CancellationSource caller;
    caller.cancel();
    const auto result = start(sleeping(1s), caller.token());
    ASSERT_TRUE(result->finished);
    EXPECT_TRUE(isCancellation(result->error));
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(NativeChatDeadlineTest, CallerCancelledDuringTheWaitCancelsBothTasks)
{
    CancellationSource caller;
    const auto result = start(sleeping(5s), caller.token());
    clock->advance(2s);
    caller.cancel();
    ASSERT_TRUE(result->finished);
    EXPECT_TRUE(isCancellation(result->error));
    EXPECT_TRUE(operationToken.isCancelled());
    EXPECT_EQ(clock->pendingSleeps(), 1); // only the operation's own sleep, which ignores cancellation
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().startsWith("error stage=engine_ready failed code="));
    clock->advance(10s);
    EXPECT_TRUE(isCancellation(result->error)); // nothing arrives later
}

TEST_F(NativeChatDeadlineTest, ValueAndDeadlineAtTheSameMomentGiveOneOutcome)
{
    const auto result = start(sleeping(10s));
    clock->advance(10s);
    ASSERT_TRUE(result->finished);
    EXPECT_NE(result->value.has_value(), bool(result->error));
}

} // namespace

} // namespace palvine
