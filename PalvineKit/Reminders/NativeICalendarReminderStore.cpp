#include "PalvineKit/Reminders/NativeICalendarReminderStore.h"

#include "PalvineKit/Reminders/ICalendarTodo.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/PlatformError.h"
#include "Platform/PrivateFile.h"
#include "Platform/StandardPaths.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace palvine {

namespace {

const QString displayNameFile = QStringLiteral("displayname");

// Identifiers come back from stored mappings: only plain names may become file names.
bool usableID(const QString& itemID)
{
    if (itemID.isEmpty() || itemID.size() > 128)
        return false;
    for (const QChar c : itemID)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-') && c != QLatin1Char('_'))
            return false;
    return true;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

NativeICalendarReminderStore::NativeICalendarReminderStore(UserDefaults& defaults, QString root)
    : m_defaults(defaults), m_root(std::move(root))
{
    if (m_root.isEmpty())
        m_root = StandardPaths::applicationSupport() + QStringLiteral("/palvine/reminders");
}

NativeReminderCalendarAccess NativeICalendarReminderStore::access() const
{
    const auto stored = m_defaults.stringValue(accessKey);
    if (stored == QStringLiteral("allowed"))
        return NativeReminderCalendarAccess::allowed;
    if (stored == QStringLiteral("denied"))
        return NativeReminderCalendarAccess::denied;
    return NativeReminderCalendarAccess::undetermined;
}

QCoro::Task<bool> NativeICalendarReminderStore::requestAccess()
{
    if (access() != NativeReminderCalendarAccess::undetermined)
        co_return access() == NativeReminderCalendarAccess::allowed;
    if (!m_prompt)
        co_return false;
    const auto prompt = m_prompt;
    const bool granted = co_await prompt();
    if (access() == NativeReminderCalendarAccess::undetermined)
        m_defaults.setString(accessKey, granted ? QString::fromLatin1("allowed") : QString::fromLatin1("denied"));
    co_return access() == NativeReminderCalendarAccess::allowed;
}

QString NativeICalendarReminderStore::fileOf(const QString& itemID) const
{
    if (!usableID(itemID))
        return {};
    const QDir root(m_root);
    for (const auto& list : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = root.filePath(list + QLatin1Char('/') + itemID + QStringLiteral(".ics"));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

std::optional<bool> NativeICalendarReminderStore::isCompleted(const QString& itemID) const
{
    const auto path = fileOf(itemID);
    if (path.isEmpty())
        return std::nullopt;
    const auto calendar = readAll(path);
    if (!ICalendarTodo::isTodo(calendar))
        return std::nullopt;
    return ICalendarTodo::isCompleted(calendar);
}

QString NativeICalendarReminderStore::palvineList()
{
    const QDir root(StandardPaths::folder(m_root));
    for (const auto& list : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = root.filePath(list);
        const auto title = QString::fromUtf8(readAll(folder + QLatin1Char('/') + displayNameFile)).trimmed();
        if (title == listTitle && QFileInfo(folder).isWritable())
            return folder;
    }
    const QString folder = StandardPaths::folder(root.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    PrivateFile::write(listTitle.toUtf8(), folder + QLatin1Char('/') + displayNameFile);
    return folder;
}

QString NativeICalendarReminderStore::save(const NativeTaskReminder& task, const std::optional<QString>& itemID)
{
    QString existing = itemID ? fileOf(*itemID) : QString();
    QByteArray kept;
    if (!existing.isEmpty()) {
        const auto calendar = readAll(existing);
        if (ICalendarTodo::isTodo(calendar))
            kept = ICalendarTodo::completionLines(calendar);
        else
            existing.clear(); // an event of that name is not ours to replace
    }
    const QString uid = existing.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : *itemID;
    const QString list = palvineList();
    ICalendarTodo::Fields fields;
    fields.uid = uid;
    fields.summary = task.text;
    fields.description = NativeCopy::format(QStringLiteral("notebook.calendar.from"),
                                            {{QStringLiteral("name"), task.name}}, NativeCopy::locale());
    fields.due = task.due;
    fields.keptCompletion = kept;
    const QString target = list + QLatin1Char('/') + uid + QStringLiteral(".ics");
    PrivateFile::write(ICalendarTodo::write(fields, QDateTime::currentDateTimeUtc()), target);
    // A reminder the person moved to another list comes back to ours.
    if (!existing.isEmpty() && QFileInfo(existing).absoluteFilePath() != QFileInfo(target).absoluteFilePath())
        QFile::remove(existing);
    return uid;
}

void NativeICalendarReminderStore::remove(const QString& itemID)
{
    const auto path = fileOf(itemID);
    if (path.isEmpty() || !ICalendarTodo::isTodo(readAll(path)))
        return;
    if (!QFile::remove(path))
        throw PlatformError(QStringLiteral("The reminder could not be removed: ") + path);
}

} // namespace palvine
