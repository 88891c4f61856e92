// The room's conversation history against the local service on loopback: opening a conversation of
// 5,000 messages (model to painted panel) beside laying out the same texts in one plain QTextDocument,
// and a streamed delta appended to the reply's bubble beside setting the same text on one QLabel and
// repainting it. Runs offscreen unless a display is set; needs the keychain daemon of scripts/test.
#include "BenchRatioReporter.h"

#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/ConversationBubble.h"
#include "PalvineMac/Chat/MacConversationHistory.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/UserDefaults.h"
#include "tools/localservice/core/Certificate.h"
#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

namespace {

using namespace palvine;
using localservice::Answer;

constexpr int messageCount = 5000;
const QSize panelSize(420, 560);

// Waits until the watched widget has painted once.
class PaintProbe : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Counts paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// False when `done` did not hold within a minute.
bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

template <typename T> bool run(QCoro::Task<T> task)
{
    bool finished = false;
    QCoro::connect(std::move(task), qApp, [&finished](auto&&...) { finished = true; });
    return waitUntil([&finished] { return finished; });
}

// Chat lines of a few lengths, from one short line to a paragraph that wraps over several.
QString messageText(int index)
{
    static const QStringList texts = {
        QStringLiteral("Good morning!"),
        QStringLiteral("I saved you the sunny spot by the window, it is warm there."),
        QStringLiteral("You practised all week for this. I will be right here wagging for you, and when you come back "
                       "we can go for the long walk by the river that you like so much."),
        QStringLiteral("How did it go?"),
        QStringLiteral("Tell me everything: what they asked, what you answered, and whether the coffee was any good."),
    };
    return texts.at(index % texts.size()) + QStringLiteral(" (") + QString::number(index) + u')';
}

QByteArray conversation()
{
    QJsonArray messages;
    for (int i = 0; i < messageCount; ++i) {
        const QDateTime at = QDateTime(QDate(2024, 5, 1), QTime(7, 0), Qt::UTC).addSecs(i * 30);
        messages.append(QJsonObject{{"id", QStringLiteral("msg_%1").arg(i, 5, 10, QLatin1Char('0'))},
                                    {"role", i % 2 == 0 ? "user" : "assistant"},
                                    {"content", messageText(i)},
                                    {"created_at", at.toString(Qt::ISODate)}});
    }
    return QJsonDocument(QJsonObject{{"messages", messages}}).toJson(QJsonDocument::Compact);
}

QByteArray sessionAnswer()
{
    return QByteArrayLiteral(R"({"session":{"id":"ses_bench"},"user":{"id":"user_ada","email":"ada@example.com",)"
                             R"("name":"Ada Park","age_confirmed_at":"2024-04-28T09:00:00Z",)"
                             R"("ai_data_consent_at":"2026-11-02T10:00:00Z","ai_data_consent_version":"2026-11"}})");
}

// The signed-in model of the fixture companion whose conversation holds `messageCount` messages. A
// turn's reply opens, gives its first words, and then stays open for the rest of the run.
class Conversation {
public:
    // Made on first use; released before the application goes.
    static Conversation* shared()
    {
        static bool tried = false;
        if (!tried) {
            tried = true;
            instance = std::make_unique<Conversation>();
            if (!instance->start())
                instance.reset();
        }
        return instance.get();
    }
    static inline std::unique_ptr<Conversation> instance;

    bool start()
    {
        m_certificate = localservice::Certificate::create(m_folder.path());
        if (!m_certificate)
            return false;
        m_service.useTls(m_certificate->certificate, m_certificate->key);
        QString error;
        if (!localservice::Fixtures::install(m_service, localservice::Fixtures::defaultFolder(), &error) ||
            m_service.listen() == 0)
            return false;
        m_service.route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, sessionAnswer()));
        m_service.route("GET", QStringLiteral("/api/companions/{id}/chat"), Answer::json(200, conversation()));
        m_service.route("POST", QStringLiteral("/api/native/v1/companions/{id}/turns"),
                        Answer::stream({QByteArrayLiteral("{\"type\":\"say_open\"}\n"
                                                          "{\"type\":\"say_delta\",\"text\":\"Let me think\"}\n"),
                                        QByteArrayLiteral("{\"type\":\"say_close\"}\n")},
                                       std::chrono::hours(1)));
        m_store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-bench-conversation"));
        if (!run(m_store->save(QStringLiteral("bench-token"))))
            return false;
        const APIConfiguration api(m_service.baseUrl(), 100);
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {m_certificate->certificate};
        m_auth = std::make_shared<AuthSession>(api, m_store, sessionOptions);
        PalvineClient::Options clientOptions;
        clientOptions.trustedCertificates = {m_certificate->certificate};
        clientOptions.localStateRoot = m_folder.filePath(QStringLiteral("state"));
        m_client = std::make_unique<PalvineClient>(api, m_auth, clientOptions);
        m_defaults = std::make_unique<UserDefaults>(m_folder.filePath(QStringLiteral("defaults.json")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{m_service.baseUrl(), QStringLiteral("bench"), std::nullopt};
        options.client = m_client.get();
        options.defaults = m_defaults.get();
        m_model = std::make_unique<MacAppModel>(options);
        return run(m_model->restore()) && m_model->messages().size() == messageCount;
    }

    MacAppModel& model() { return *m_model; }

    // Sends a line whose reply then streams for the rest of the run.
    bool startReply()
    {
        if (m_sending)
            return true;
        m_sending = true;
        QCoro::connect(m_model->sendChatTurn(QStringLiteral("Where are you?")), qApp, [](bool) {});
        return waitUntil([this] { return !m_model->streamingReply().isEmpty(); });
    }

    ~Conversation()
    {
        if (m_model)
            m_model->stopReply();
        m_model.reset();
        if (m_store)
            run(m_store->save(std::nullopt));
    }

private:
    QTemporaryDir m_folder;
    std::optional<localservice::Certificate> m_certificate;
    localservice::LocalService m_service;
    std::shared_ptr<SystemCredentialStore> m_store;
    std::shared_ptr<AuthSession> m_auth;
    std::unique_ptr<PalvineClient> m_client;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<MacAppModel> m_model;
    bool m_sending = false;
};

// The same texts as paragraphs of one document at the bubbles' text width, laid out whole, with its
// first screen painted.
void plainDocument(benchmark::State& state)
{
    Conversation* conversation = Conversation::shared();
    if (!conversation) {
        state.SkipWithError("the local service or the keychain did not start");
        return;
    }
    QStringList texts;
    for (const ChatMessage& message : conversation->model().messages())
        texts.append(message.content);
    const QString joined = texts.join(u'\n');
    QImage screen(panelSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(QApplication::font());
        document.setPlainText(joined);
        document.setTextWidth(ConversationBubbleLayout::maximumWidth - 28);
        benchmark::DoNotOptimize(document.documentLayout()->documentSize());
        QPainter painter(&screen);
        document.drawContents(&painter, QRectF(QPointF(), panelSize));
    }
    state.counters["messages"] = double(texts.size());
}

// The history panel made for the model's conversation, shown, until it has painted.
void openHistory(benchmark::State& state)
{
    Conversation* conversation = Conversation::shared();
    if (!conversation) {
        state.SkipWithError("the local service or the keychain did not start");
        return;
    }
    for (auto _ : state) {
        MacConversationHistory history(conversation->model());
        history.resize(panelSize);
        PaintProbe probe;
        // The paper behind the bubbles covers the viewport.
        history.widget()->installEventFilter(&probe);
        history.show();
        if (!waitUntil([&] { return probe.painted; })) {
            state.SkipWithError("the history never painted");
            break;
        }
    }
    state.counters["messages"] = double(conversation->model().messages().size());
}

// The growing text a streamed reply shows after `step` deltas: a prefix of a reply, whole words.
QString streamed(int step)
{
    static const QString reply =
        QStringLiteral("I found a sunny spot by the window and I have been lying in it all afternoon, watching the "
                       "birds on the fence and waiting for you to come home so that we can go for our walk.");
    static const QStringList words = reply.split(u' ');
    return QStringList(words.mid(0, 1 + step % words.size())).join(u' ');
}

void labelDelta(benchmark::State& state)
{
    QWidget window;
    window.resize(panelSize);
    auto* label = new QLabel(&window);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(14, 10, int(ConversationBubbleLayout::maximumWidth), 200);
    PaintProbe probe;
    label->installEventFilter(&probe);
    window.show();
    if (!waitUntil([&] { return probe.painted; })) {
        state.SkipWithError("the label never painted");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        label->setText(streamed(step++));
        label->repaint();
    }
    state.counters["text_paints"] = 1;
}

// What the history does with a delta of the streaming reply: the reply's bubble takes the longer
// text, the panel follows the end and repaints; the conversation behind it holds 5,000 messages.
void historyDelta(benchmark::State& state)
{
    Conversation* conversation = Conversation::shared();
    if (!conversation || !conversation->startReply()) {
        state.SkipWithError("the reply never started streaming");
        return;
    }
    MacConversationHistory history(conversation->model());
    history.resize(panelSize);
    history.show();
    ConversationBubble* bubble = nullptr;
    if (!waitUntil([&] {
            bubble = history.findChild<ConversationBubble*>(QStringLiteral("conversation.streaming"));
            return bubble != nullptr;
        })) {
        state.SkipWithError("no streaming bubble");
        return;
    }
    QCoreApplication::processEvents();
    PaintCounter paints;
    bubble->text()->installEventFilter(&paints);
    int step = 0;
    for (auto _ : state) {
        bubble->setText(streamed(step++));
        history.verticalScrollBar()->setValue(history.verticalScrollBar()->maximum());
        // The layout and the repaint of what changed, as the event loop would run them.
        QCoreApplication::sendPostedEvents();
    }
    state.counters["text_paints"] = benchmark::Counter(double(paints.paints), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(plainDocument)->Name("open_conversation/raw")->Unit(benchmark::kMillisecond);
BENCHMARK(openHistory)->Name("open_conversation/history")->Unit(benchmark::kMillisecond);
BENCHMARK(labelDelta)->Name("streamed_delta/raw")->Unit(benchmark::kMicrosecond);
BENCHMARK(historyDelta)->Name("streamed_delta/history")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Conversation::instance.reset();
    return 0;
}
