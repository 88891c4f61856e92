#include "PalvineMac/Shell/FirstPaintExit.h"

#include "Platform/BundleInfo.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace palvine {

namespace {

QByteArray residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("0");
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first();
    }
    return QByteArrayLiteral("0");
}

} // namespace

FirstPaintExit::FirstPaintExit(QString widgetName) : QObject(qApp), m_widgetName(std::move(widgetName)) {}

void FirstPaintExit::installIfAsked()
{
    const std::optional<QString> name = BundleInfo::developmentVariable("PALVINE_EXIT_AFTER_FIRST_PAINT");
    if (!name || name->isEmpty())
        return;
    qApp->installEventFilter(new FirstPaintExit(*name));
}

bool FirstPaintExit::eventFilter(QObject* watched, QEvent* event)
{
    if (m_painted || event->type() != QEvent::Paint || watched->objectName() != m_widgetName)
        return false;
    m_painted = true;
    // Reported once the paint itself has run.
    QTimer::singleShot(0, this, [] {
        const QByteArray line = "first_paint rss_kb=" + residentKilobytes() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return false;
}

} // namespace palvine
