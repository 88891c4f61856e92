#include "PalvineTransport/Stores/NativeEventOutbox.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Stores/HashedName.h"
#include "PalvineTransport/Stores/StoreFailure.h"
#include "Platform/Log.h"
#include "Platform/PlatformError.h"
#include "Platform/PrivateFile.h"
#include "Platform/StandardPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logOutbox, "com.palvine.app", "EventOutbox")

// What an interrupted atomic write leaves in a folder: never a queued event.
const QString interruptedWritePrefix = QStringLiteral(".private-");

const QStringList allowedKeys{QStringLiteral("id"),
                              QStringLiteral("kind"),
                              QStringLiteral("game"),
                              QStringLiteral("result"),
                              QStringLiteral("level"),
                              QStringLiteral("minutes"),
                              QStringLiteral("tzOffsetMinutes"),
                              QStringLiteral("locale")};

bool isUUIDText(const QString& text)
{
    static const QRegularExpression uuid(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return uuid.match(text).hasMatch();
}

bool isWhole(double value)
{
    return value == std::round(value);
}

bool presentWholeIn(const JSONValue& value, double low, double high)
{
    if (value.isNull())
        return false;
    const double number = value.number();
    return number >= low && number <= high && isWhole(number);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("cannot read a queued event: %1").arg(file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PlatformError(QStringLiteral("cannot read a queued event: %1").arg(file.errorString()));
    return bytes;
}

// The event file, or empty for an event without a usable id (no such file can exist).
QString eventFile(const QString& folder, const JSONValue& event)
{
    const QString id = event[QStringLiteral("id")].string();
    if (!isUUIDText(id))
        return QString();
    return folder + u'/' + id + QStringLiteral(".json");
}

QFileInfoList entriesOf(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Unsorted);
}

} // namespace

NativeEventOutbox::NativeEventOutbox(QString root) : m_root(std::move(root)) {}

NativeEventOutbox& NativeEventOutbox::shared()
{
    static NativeEventOutbox outbox(StandardPaths::applicationSupport() + QStringLiteral("/Palvine/EventOutbox"));
    return outbox;
}

QString NativeEventOutbox::directory(const QString& account, const QUrl& origin, const QString& companionID) const
{
    const QString text = origin.toString(QUrl::FullyEncoded) + u'\n' + account + u'\n' + companionID;
    return m_root + u'/' + hashedName(text);
}

bool NativeEventOutbox::isValid(const JSONValue& event)
{
    if (event.kind() == JSONValue::Kind::object) {
        const JSONValue::Object object = event.object();
        for (auto it = object.cbegin(); it != object.cend(); ++it) {
            if (!allowedKeys.contains(it.key()))
                return false;
        }
    }
    if (!isUUIDText(event[QStringLiteral("id")].string()))
        return false;
    static const QStringList locales{QStringLiteral("en"), QStringLiteral("zh"), QStringLiteral("fr"),
                                     QStringLiteral("ja"), QStringLiteral("ko")};
    if (!locales.contains(event[QStringLiteral("locale")].string()))
        return false;
    if (!presentWholeIn(event[QStringLiteral("tzOffsetMinutes")], -840, 720))
        return false;
    const QString kind = event[QStringLiteral("kind")].string();
    if (kind == QLatin1String("match")) {
        static const QStringList games{QStringLiteral("four_row"), QStringLiteral("memory_match")};
        static const QStringList results{QStringLiteral("win"), QStringLiteral("lose"), QStringLiteral("draw"),
                                         QStringLiteral("abandoned")};
        const double level = event[QStringLiteral("level")].number();
        return games.contains(event[QStringLiteral("game")].string()) &&
               results.contains(event[QStringLiteral("result")].string()) && level >= 1 && level <= 5;
    }
    static const QStringList timed{QStringLiteral("focus"), QStringLiteral("timer"), QStringLiteral("breathe"),
                                   QStringLiteral("workout")};
    return timed.contains(kind) && presentWholeIn(event[QStringLiteral("minutes")], 0, 600);
}

void NativeEventOutbox::enqueue(const JSONValue& event, const QString& account, const QUrl& origin,
                                const QString& companionID)
{
    if (!isValid(event) || account.isEmpty())
        throw PalvineError::invalidResponse();
    const QString folder = directory(account, origin, companionID);
    StandardPaths::folder(folder);
    const QString file = eventFile(folder, event);

    if (QFileInfo::exists(file)) {
        std::optional<JSONValue> queued;
        try {
            queued = JSONValue::decode(readFile(file));
        } catch (const PlatformError&) {
            throw;
        } catch (...) {
            // A damaged copy of this id: the new event takes its place below.
        }
        if (queued) {
            if (*queued == event)
                return;
            throw PalvineError::invalidResponse();
        }
    } else {
        qsizetype count = 0;
        for (const QFileInfo& entry : entriesOf(folder)) {
            // Temporary files of writes cut short by a crash are not entries: clear them away.
            if (entry.fileName().startsWith(interruptedWritePrefix) && entry.isFile()) {
                QFile::remove(entry.absoluteFilePath());
                continue;
            }
            ++count;
        }
        if (count > maximumEntries - 1)
            throw PalvineError::oversizedStream();
    }
    PrivateFile::write(event.data(), file);
}

QList<JSONValue> NativeEventOutbox::pending(const QString& account, const QUrl& origin, const QString& companionID)
{
    const QString folder = directory(account, origin, companionID);
    if (!QFileInfo::exists(folder))
        return {};
    QStringList names;
    for (const QFileInfo& entry : entriesOf(folder)) {
        if (entry.suffix() == QLatin1String("json") && entry.fileName() != QLatin1String(".json"))
            names.append(entry.fileName());
    }
    std::sort(names.begin(), names.end());

    QList<JSONValue> events;
    for (const QString& name : std::as_const(names)) {
        const QString path = folder + u'/' + name;
        const QByteArray bytes = readFile(path);
        try {
            const JSONValue event = JSONValue::decode(bytes);
            if (!isValid(event) || name != event[QStringLiteral("id")].string() + QStringLiteral(".json"))
                throw PalvineError::invalidResponse();
            events.append(event);
        } catch (...) {
            // Files are replaced whole, so a broken one was damaged outside this outbox; it can never
            // be uploaded and must not block the events behind it.
            qCCritical(logOutbox).noquote()
                << QStringLiteral("outbox_event_dropped") << describeFailure(std::current_exception());
            QFile::remove(path);
        }
    }
    return events;
}

void NativeEventOutbox::remove(const JSONValue& event, const QString& account, const QUrl& origin,
                               const QString& companionID)
{
    const QString file = eventFile(directory(account, origin, companionID), event);
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return;
    if (!QFile::remove(file))
        throw PlatformError(QStringLiteral("cannot delete a queued event"));
}

} // namespace palvine
