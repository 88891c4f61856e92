#include "PalvineRuntime/Host/ScriptHost.h"

#include "PalvineModels/Core/PalvineError.h"
#include "Platform/PlatformError.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace palvine {

namespace {

struct Outcome {
    bool done = false;
    QString answer;
    std::exception_ptr error;
};

} // namespace

// Owns the thread, the context and the watchdog of one host. Everything touching the context runs on
// the thread; the watchdog only raises the context's interrupt flag, which is safe from any thread.
class ScriptHost::Worker {
public:
    Worker(ScriptHostProfile profile, QString folder) : m_profile(std::move(profile)), m_folder(std::move(folder))
    {
        m_anchor = new QObject;
        m_anchor->moveToThread(&m_thread);
        m_thread.setObjectName(QStringLiteral("script-") + m_profile.scriptName);
        m_thread.start();
        m_watchdog = std::thread([this] { watch(); });
    }

    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closing = true;
            if (m_pending)
                m_pending->setInterrupted(true);
        }
        m_wake.notify_all();
        m_watchdog.join();
        // The context goes on its own thread, after the calls queued before it have been skipped.
        QMetaObject::invokeMethod(m_anchor, [this] { m_engine.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        delete m_anchor; // its thread has ended; calls still queued on it are dropped and fail
    }

    // The object on the thread that queued calls are delivered to.
    QObject* anchor() const { return m_anchor; }
    int evaluations() const { return m_evaluations.load(); }

    void setTimeout(std::chrono::milliseconds timeout)
    {
        std::lock_guard lock(m_mutex);
        m_timeout = timeout;
    }

    // On the thread.
    Outcome run(const QString& method, const QString& argument)
    {
        Outcome outcome;
        if (closing())
            return outcome;
        outcome.done = true;
        try {
            if (!m_engine)
                load();
            outcome.answer = call(method, argument);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }

private:
    void load()
    {
        const QString path = m_folder + u'/' + m_profile.scriptName + QStringLiteral(".js");
        if (!QFileInfo(path).isFile())
            throw PalvineError::engine(m_profile.missingText);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw PlatformError(QStringLiteral("The script %1 cannot be read: %2").arg(path, file.errorString()));
        const QString source = QString::fromUtf8(file.readAll());

        auto engine = std::make_unique<QJSEngine>();
        adopt(engine.get());
        ++m_evaluations;
        const QJSValue result = guarded([&] { return engine->evaluate(source, path); });
        const bool failed = result.isError() || engine->hasError();
        if (failed) {
            adopt(nullptr); // the failed context is dropped; the next call loads again
            throw PalvineError::engine(m_profile.loadFailureText);
        }
        m_engine = std::move(engine);
    }

    QString call(const QString& method, const QString& argument)
    {
        const QJSValue global = m_engine->globalObject().property(m_profile.globalObject);
        const QJSValue function = global.isObject() ? global.property(method) : QJSValue();
        if (!function.isCallable())
            throw PalvineError::engine(m_profile.callFailureText);
        const QJSValue result = guarded([&] { return function.callWithInstance(global, {QJSValue(argument)}); });
        if (result.isError() || m_engine->hasError()) {
            m_engine->catchError(); // the exception is cleared and the context kept
            throw PalvineError::engine(m_profile.callFailureText);
        }
        return result.toString();
    }

    // Runs one entry into the script under the watchdog.
    template <typename F> QJSValue guarded(F&& enter)
    {
        QJSEngine* engine = nullptr;
        {
            std::lock_guard lock(m_mutex);
            engine = m_pending;
            m_deadline = std::chrono::steady_clock::now() + m_timeout;
            m_running = true;
        }
        m_wake.notify_all();
        QJSValue result = enter();
        std::lock_guard lock(m_mutex);
        m_running = false;
        if (!m_closing)
            engine->setInterrupted(false);
        return result;
    }

    bool closing()
    {
        std::lock_guard lock(m_mutex);
        return m_closing;
    }

    // The context the watchdog may interrupt: the one being loaded or the loaded one.
    void adopt(QJSEngine* engine)
    {
        std::lock_guard lock(m_mutex);
        m_pending = engine;
        if (!engine)
            m_pending = m_engine.get();
        if (m_closing && engine)
            engine->setInterrupted(true);
    }

    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_closing) {
            if (!m_running) {
                m_wake.wait(lock);
                continue;
            }
            const auto deadline = m_deadline;
            if (m_wake.wait_until(lock, deadline) == std::cv_status::timeout && m_running && m_deadline == deadline &&
                m_pending)
                m_pending->setInterrupted(true);
        }
    }

    const ScriptHostProfile m_profile;
    const QString m_folder;
    QThread m_thread;
    QObject* m_anchor = nullptr;         // lives on m_thread
    std::unique_ptr<QJSEngine> m_engine; // the loaded context; absent until a load succeeds
    std::atomic<int> m_evaluations{0};

    std::thread m_watchdog;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    QJSEngine* m_pending = nullptr; // guarded by m_mutex
    bool m_running = false;
    bool m_closing = false;
    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::milliseconds m_timeout{5000};
};

ScriptHost::ScriptHost(ScriptHostProfile profile, QString folder)
    : m_profile(profile), m_worker(std::make_unique<Worker>(std::move(profile), std::move(folder)))
{
}

ScriptHost::~ScriptHost() = default;

QString ScriptHost::defaultFolder()
{
    return QStringLiteral(":/PalvineRuntime");
}

void ScriptHost::setCallTimeout(std::chrono::milliseconds timeout)
{
    m_worker->setTimeout(timeout);
}

int ScriptHost::evaluations() const
{
    return m_worker->evaluations();
}

QCoro::Task<QString> ScriptHost::invoke(QString method, QString argument)
{
    if (!accepts(method))
        throw PalvineError::invalidResponse();

    // The host may be gone when the call resumes: nothing of it is read after the wait.
    const QString callFailure = m_profile.callFailureText;
    auto outcome = std::make_shared<Outcome>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> finished = promise->future();
    promise->start();
    // The worker outlives every call that runs on its thread: its destructor waits for the thread.
    Worker* worker = m_worker.get();
    QMetaObject::invokeMethod(
        worker->anchor(),
        [worker, outcome, promise, method, argument] {
            *outcome = worker->run(method, argument);
            promise->finish();
        },
        Qt::QueuedConnection);
    co_await qCoro(finished).waitForFinished();

    if (!outcome->done)
        throw PalvineError::engine(callFailure);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return QString(outcome->answer);
}

} // namespace palvine
