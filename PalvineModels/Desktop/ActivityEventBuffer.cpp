#include "PalvineModels/Desktop/ActivityEventBuffer.h"

#include "Platform/FileReading.h"
#include "Platform/PlatformError.h"
#include "Platform/PrivateFile.h"
#include "Platform/StandardPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

constexpr std::chrono::seconds pruningInterval(60);

} // namespace

ActivityEventBuffer::ActivityEventBuffer(QString path, DesktopCalendar calendar, qint64 limit, bool automaticPruning,
                                         Clock clock, std::shared_ptr<palvine::Clock> pruningClock, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_clock(std::move(clock)), m_calendar(std::move(calendar)),
      m_limit(std::max<qint64>(limit, 1))
{
    if (QFileInfo::exists(m_path))
        m_events = coding::decode<QList<ActivityEvent>>(readWholeFile(m_path));
    prune();
    if (!automaticPruning)
        return;
    auto prune = [](QPointer<ActivityEventBuffer> owner, std::shared_ptr<palvine::Clock> sleeper,
                    CancellationToken token) -> QCoro::Task<void> {
        while (true) {
            try {
                co_await sleeper->sleep(pruningInterval, token);
            } catch (...) {
                co_return; // the buffer is going away
            }
            if (!owner)
                co_return;
            owner->pruneOnTimer();
        }
    };
    prune(QPointer<ActivityEventBuffer>(this), pruningClock ? std::move(pruningClock) : palvine::Clock::shared(),
          m_pruning.token());
}

ActivityEventBuffer::~ActivityEventBuffer()
{
    m_pruning.cancel();
}

std::unique_ptr<ActivityEventBuffer> ActivityEventBuffer::openMovingAsideCorrupt(const QString& path,
                                                                                 const DesktopCalendar& calendar,
                                                                                 qint64 limit, bool automaticPruning,
                                                                                 const Clock& clock)
{
    try {
        return std::make_unique<ActivityEventBuffer>(path, calendar, limit, automaticPruning, clock);
    } catch (const DecodingError&) {
        const double now = clock();
        const qint64 stamp = std::isfinite(now) && std::fabs(now) < 1e15 ? static_cast<qint64>(now) : 0;
        QString aside = path + QStringLiteral(".corrupt-%1").arg(stamp);
        for (int n = 1; QFileInfo::exists(aside); ++n)
            aside = path + QStringLiteral(".corrupt-%1-%2").arg(stamp).arg(n);
        if (!QFile::rename(path, aside))
            throw PlatformError(QStringLiteral("cannot move the unreadable %1 aside").arg(path));
    }
    return std::make_unique<ActivityEventBuffer>(path, calendar, limit, automaticPruning, clock);
}

QString ActivityEventBuffer::applicationSupportURL(const QString& accountID)
{
    const QString support = StandardPaths::applicationSupport();
    const QString folder = QString::fromLatin1(accountID.toUtf8().toHex());
    return support + QStringLiteral("/Palvine/DesktopAwareness/") + folder + QStringLiteral("/events.json");
}

void ActivityEventBuffer::append(const QList<ActivityEvent>& events)
{
    m_events.append(events);
    m_dirty = true;
    trim();
    emit eventsChanged();
    write();
}

void ActivityEventBuffer::prune()
{
    if (trim()) {
        emit eventsChanged();
        m_dirty = true;
        write();
    } else if (m_dirty) {
        write();
    } else if (QFileInfo::exists(m_path)) {
        if (!QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw PlatformError(QStringLiteral("cannot close %1 to others").arg(m_path));
    }
}

void ActivityEventBuffer::forgetToday()
{
    const DesktopDate today = m_calendar.startOfDay(m_clock());
    m_events.removeIf([&](const ActivityEvent& event) { return m_calendar.startOfDay(event.ts) == today; });
    m_dirty = true;
    trim();
    emit eventsChanged();
    write();
}

bool ActivityEventBuffer::trim()
{
    const DesktopDate now = m_clock();
    const DesktopDate cutoff = now - retention;
    QList<ActivityEvent> kept;
    kept.reserve(m_events.size());
    for (const ActivityEvent& event : std::as_const(m_events)) {
        if (event.ts > cutoff && event.ts <= now)
            kept.append(event);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ActivityEvent& a, const ActivityEvent& b) { return a.ts < b.ts; });
    if (kept.size() > m_limit)
        kept.remove(0, kept.size() - m_limit);
    if (kept == m_events)
        return false;
    m_events = kept;
    return true;
}

void ActivityEventBuffer::write()
{
    StandardPaths::folder(QFileInfo(m_path).absolutePath());
    PrivateFile::write(coding::encodeToBytes(m_events), m_path);
    if (!QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw PlatformError(QStringLiteral("cannot close %1 to others").arg(m_path));
    m_dirty = false;
}

void ActivityEventBuffer::pruneOnTimer()
{
    try {
        prune();
        m_failure.reset();
    } catch (const std::exception& error) {
        m_failure = QString::fromUtf8(error.what());
    }
    emit failureChanged();
}

} // namespace palvine
