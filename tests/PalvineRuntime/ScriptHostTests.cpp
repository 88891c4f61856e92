#include "PalvineModels/Coding/CodingError.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "PalvineRuntime/StudioRuntime.h"
#include "tests/PalvineRuntime/RuntimeTestSupport.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using namespace palvine;
using namespace palvine::test;

namespace {

// The engine's message of a failure; a failure of another kind fails the test.
QString engineMessage(std::exception_ptr failure)
{
    const auto error = palvineError(failure);
    if (!error || error->kind() != PalvineError::Kind::engine)
        return QStringLiteral("<not an engine failure>");
    return error->message();
}

const QByteArray counterScript = R"(
var PalvineNative = {
  count: 0,
  next: function (text) { this.count += 1; return JSON.stringify({ count: this.count, input: JSON.parse(text) }); },
  fail: function () { throw new Error("secret detail"); },
  number: function () { return 42; },
  object: function () { return { a: 1 }; },
  nothing: function () {},
  spin: function () { for (;;) {} },
  busy: function (text) { var end = Date.now() + JSON.parse(text).ms; while (Date.now() < end) {} return "{}"; }
};
)";

} // namespace

TEST(ScriptHost, MissingScriptFailsWithEachHostsText)
{
    ScriptFolder empty;
    CompanionEngine engine(empty.path());
    LifeRuntime life(empty.path());
    StudioRuntime studio(empty.path());
    EXPECT_EQ(engineMessage(failureOf(engine.call(QStringLiteral("bootstrap"), QStringLiteral("{}")))),
              QStringLiteral("bundle missing"));
    EXPECT_EQ(engineMessage(failureOf(life.call(QStringLiteral("registry"), JSONValue()))),
              QStringLiteral("life missing"));
    EXPECT_EQ(engineMessage(failureOf(studio.call(QStringLiteral("library"), JSONValue()))),
              QStringLiteral("studio missing"));
}

TEST(ScriptHost, FailedLoadIsNotKeptAndTheFixedScriptLoadsOnTheNextCall)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("engine"), "var PalvineNative = {}; throw new Error('broken');");
    CompanionEngine engine(folder.path());
    EXPECT_EQ(engineMessage(failureOf(engine.call(QStringLiteral("next"), QStringLiteral("{}")))),
              QStringLiteral("bootstrap"));

    folder.write(QStringLiteral("engine"), counterScript);
    EXPECT_EQ(finish(engine.call(QStringLiteral("next"), QStringLiteral("{\"a\":1}"))),
              QStringLiteral("{\"count\":1,\"input\":{\"a\":1}}"));
    EXPECT_EQ(engine.evaluations(), 2);
}

TEST(ScriptHost, ScriptExceptionBecomesTheCallFailureAndKeepsTheContext)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("engine"), counterScript);
    CompanionEngine engine(folder.path());
    finish(engine.call(QStringLiteral("next"), QStringLiteral("{}")));

    const auto failure = failureOf(engine.call(QStringLiteral("fail"), QStringLiteral("{}")));
    EXPECT_EQ(engineMessage(failure), QStringLiteral("bridge"));
    EXPECT_EQ(palvineError(failure)->errorDescription().contains(QStringLiteral("secret")), false);
    // Unknown methods and a global object's absence fail the same way.
    EXPECT_EQ(engineMessage(failureOf(engine.call(QStringLiteral("absent"), QStringLiteral("{}")))),
              QStringLiteral("bridge"));

    EXPECT_EQ(finish(engine.call(QStringLiteral("next"), QStringLiteral("{}"))),
              QStringLiteral("{\"count\":2,\"input\":{}}"));
    EXPECT_EQ(engine.evaluations(), 1);
}

TEST(ScriptHost, ReturnedValuesAreTakenAsTheirText)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("engine"), counterScript);
    CompanionEngine engine(folder.path());
    const struct {
        const char* method;
        const char* text;
    } cases[] = {{"number", "42"}, {"object", "[object Object]"}, {"nothing", "undefined"}};
    for (const auto& c : cases)
        EXPECT_EQ(finish(engine.call(QString::fromLatin1(c.method), QStringLiteral("{}"))), QString::fromLatin1(c.text))
            << c.method;
}

TEST(ScriptHost, MissingGlobalObjectFailsTheCall)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("life"), "var SomethingElse = {};");
    LifeRuntime life(folder.path());
    EXPECT_EQ(engineMessage(failureOf(life.call(QStringLiteral("registry"), JSONValue()))),
              QStringLiteral("life action"));
}

TEST(ScriptHost, LifeAndStudioRefuseUnknownNamesWithoutLoading)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("life"), "var PalvineLife = { camera: function (t) { return t; } };");
    folder.write(QStringLiteral("studio"), "var PalvineStudio = { dispatch: function () { return '7'; } };");
    LifeRuntime life(folder.path());
    StudioRuntime studio(folder.path());

    for (const char* name : {"Camera", "camera ", "bootstrap", ""}) {
        EXPECT_TRUE(isPalvineError(failureOf(life.call(QString::fromLatin1(name), JSONValue())),
                                   PalvineError::Kind::invalidResponse))
            << name;
    }
    EXPECT_TRUE(isPalvineError(failureOf(studio.call(QStringLiteral("registry"), JSONValue())),
                               PalvineError::Kind::invalidResponse));
    EXPECT_EQ(life.evaluations(), 0);
    EXPECT_EQ(studio.evaluations(), 0);

    EXPECT_EQ(finish(life.call(QStringLiteral("camera"), json("{\"a\":[1,\"x\"]}"))), json("{\"a\":[1,\"x\"]}"));
    // "dispatch" before any "initialize" loads the script and answers what the script answers.
    EXPECT_EQ(finish(studio.call(QStringLiteral("dispatch"), json("{}"))), JSONValue(7));
}

TEST(ScriptHost, LifeAnswersAreParsedAndNonJSONAnswersFailDecoding)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("life"), R"(var PalvineLife = {
        registry: function () { return '"text"'; }, clock: function () { return 3.5; },
        board: function () { return "not json"; } };)");
    LifeRuntime life(folder.path());
    EXPECT_EQ(finish(life.call(QStringLiteral("registry"), JSONValue())), JSONValue(QStringLiteral("text")));
    EXPECT_EQ(finish(life.call(QStringLiteral("clock"), JSONValue())), JSONValue(3.5));
    EXPECT_THROW(finish(life.call(QStringLiteral("board"), JSONValue())), DecodingError);
    // A value JSON cannot carry is the encoder's failure, before the script runs.
    EXPECT_THROW(finish(life.call(QStringLiteral("clock"), JSONValue(std::nan("")))), EncodingError);
}

TEST(ScriptHost, HostsOfOneKindKeepTheirOwnScriptState)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("engine"), counterScript);
    CompanionEngine first(folder.path());
    CompanionEngine second(folder.path());
    finish(first.call(QStringLiteral("next"), QStringLiteral("{}")));
    finish(first.call(QStringLiteral("next"), QStringLiteral("{}")));
    EXPECT_EQ(finish(second.call(QStringLiteral("next"), QStringLiteral("{}"))),
              QStringLiteral("{\"count\":1,\"input\":{}}"));
    EXPECT_EQ(first.evaluations(), 1);
    EXPECT_EQ(second.evaluations(), 1);
}

TEST(ScriptHost, WatchdogInterruptsACallThatNeverReturns)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("engine"), counterScript);
    CompanionEngine engine(folder.path());
    engine.setCallTimeout(std::chrono::milliseconds(200));
    finish(engine.call(QStringLiteral("next"), QStringLiteral("{}")));

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(engineMessage(failureOf(engine.call(QStringLiteral("spin"), QStringLiteral("{}")))),
              QStringLiteral("bridge"));
    EXPECT_LT(timer.elapsed(), 3000);
    // The context survives the interruption, state and all.
    EXPECT_EQ(finish(engine.call(QStringLiteral("next"), QStringLiteral("{}"))),
              QStringLiteral("{\"count\":2,\"input\":{}}"));
}

TEST(ScriptHost, WatchdogInterruptsAScriptThatNeverFinishesLoading)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("engine"), "for (;;) {}");
    CompanionEngine engine(folder.path());
    engine.setCallTimeout(std::chrono::milliseconds(200));
    EXPECT_EQ(engineMessage(failureOf(engine.call(QStringLiteral("next"), QStringLiteral("{}")))),
              QStringLiteral("bootstrap"));
    folder.write(QStringLiteral("engine"), counterScript);
    EXPECT_EQ(finish(engine.call(QStringLiteral("next"), QStringLiteral("{}"))),
              QStringLiteral("{\"count\":1,\"input\":{}}"));
}

namespace {

QCoro::Task<int> bothBusy(CompanionEngine* a, CompanionEngine* b)
{
    auto first = a->call(QStringLiteral("busy"), QStringLiteral("{\"ms\":400}"));
    auto second = b->call(QStringLiteral("busy"), QStringLiteral("{\"ms\":400}"));
    co_await std::move(first);
    co_await std::move(second);
    co_return 2;
}

QCoro::Task<QStringList> inOrder(CompanionEngine* engine)
{
    auto first = engine->call(QStringLiteral("next"), QStringLiteral("{\"n\":1}"));
    auto second = engine->call(QStringLiteral("next"), QStringLiteral("{\"n\":2}"));
    QStringList answers;
    answers << co_await std::move(second);
    answers << co_await std::move(first);
    co_return answers;
}

} // namespace

TEST(ScriptHost, CallsOnTwoHostsRunAtTheSameTime)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("engine"), counterScript);
    CompanionEngine a(folder.path());
    CompanionEngine b(folder.path());
    finish(a.call(QStringLiteral("next"), QStringLiteral("{}")));
    finish(b.call(QStringLiteral("next"), QStringLiteral("{}")));

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(finish(bothBusy(&a, &b)), 2);
    EXPECT_LT(timer.elapsed(), 750); // one after the other would take 800 ms at least
}

TEST(ScriptHost, CallsOnOneHostRunInTheOrderTheyWereMade)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("engine"), counterScript);
    CompanionEngine engine(folder.path());
    const QStringList answers = finish(inOrder(&engine));
    EXPECT_EQ(answers, (QStringList{QStringLiteral("{\"count\":2,\"input\":{\"n\":2}}"),
                                    QStringLiteral("{\"count\":1,\"input\":{\"n\":1}}")}));
}

TEST(ScriptHost, DroppingAHostDuringACallEndsTheCallWithAFailure)
{
    ScriptFolder folder;
    folder.write(QStringLiteral("engine"), counterScript);
    auto engine = std::make_unique<CompanionEngine>(folder.path());
    auto pending = engine->call(QStringLiteral("spin"), QStringLiteral("{}"));
    auto queued = engine->call(QStringLiteral("next"), QStringLiteral("{}"));
    QThread::msleep(100);
    engine.reset();
    EXPECT_EQ(engineMessage(failureOf(std::move(pending))), QStringLiteral("bridge"));
    EXPECT_EQ(engineMessage(failureOf(std::move(queued))), QStringLiteral("bridge"));
}
