#include "PalvineModels/Desktop/LifeIntentInbox.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <QDateTime>
#include <QTextBoundaryFinder>

namespace palvine {

namespace {

struct StoredAsk {
    std::optional<QString> text;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("text", &StoredAsk::text));
        return fields;
    }
};

struct StoredMood {
    LocalMood mood = LocalMood::neutral;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("_0", &StoredMood::mood));
        return fields;
    }
};

struct StoredAction {
    std::optional<StoredAsk> askCompanion;
    std::optional<StoredMood> logMood;
    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields = std::make_tuple(field("askCompanion", &StoredAction::askCompanion),
                                                   field("logMood", &StoredAction::logMood));
        return fields;
    }
};

struct StoredIntent {
    QString id;
    double createdAt = 0;
    std::optional<QString> accountID;
    StoredAction action;
    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("id", &StoredIntent::id), field("createdAt", &StoredIntent::createdAt),
                            field("accountID", &StoredIntent::accountID), field("action", &StoredIntent::action));
        return fields;
    }
};

struct StoredMoodEntry {
    double createdAt = 0;
    std::optional<QString> accountID;
    LocalMood mood = LocalMood::neutral;
    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("createdAt", &StoredMoodEntry::createdAt),
                            field("accountID", &StoredMoodEntry::accountID), field("mood", &StoredMoodEntry::mood));
        return fields;
    }
};

struct StoredArchive {
    QList<StoredIntent> pending;
    QList<StoredMoodEntry> moods;
    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("pending", &StoredArchive::pending), field("moods", &StoredArchive::moods));
        return fields;
    }
};

// The canonical form only: 36 characters with hyphens, no braces.
QUuid uuid(const QString& text)
{
    const QUuid id = QUuid::fromString(text);
    if (text.size() != 36 || text.startsWith(u'{') || id.isNull())
        throw DecodingError(QStringLiteral("not a UUID"), QStringLiteral("id"));
    return id;
}

LifeIntentAction action(const StoredAction& stored)
{
    if (stored.askCompanion.has_value() == stored.logMood.has_value())
        throw DecodingError(QStringLiteral("Invalid number of keys found, expected one."), QStringLiteral("action"));
    if (stored.askCompanion)
        return LifeIntentAction::askCompanion(stored.askCompanion->text);
    return LifeIntentAction::logMood(stored.logMood->mood);
}

StoredAction storedAction(const LifeIntentAction& action)
{
    if (action.action == LifeIntentAction::Case::askCompanion)
        return StoredAction{StoredAsk{action.text}, std::nullopt};
    return StoredAction{std::nullopt, StoredMood{action.mood}};
}

QString firstCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype end = 0;
    while (seen < count && (end = finder.toNextBoundary()) > 0)
        ++seen;
    return seen < count ? text : text.left(end);
}

bool live(DesktopDate createdAt, DesktopDate now, double life)
{
    return createdAt > now - life && createdAt <= now;
}

} // namespace

LifeIntentInbox::LifeIntentInbox(UserDefaults& defaults, Clock clock) : m_defaults(defaults), m_clock(std::move(clock))
{
}

LifeIntentInbox& LifeIntentInbox::shared()
{
    static LifeIntentInbox inbox(UserDefaults::standard(), desktopNow);
    return inbox;
}

void LifeIntentInbox::setActiveAccount(const std::optional<QString>& accountID)
{
    if (accountID)
        m_defaults.setString(accountKey, *accountID);
    else
        m_defaults.remove(accountKey);
}

std::optional<QString> LifeIntentInbox::activeAccount() const
{
    return m_defaults.stringValue(accountKey);
}

LifeIntentInbox::Archive LifeIntentInbox::load() const
{
    Archive archive;
    const std::optional<QByteArray> data = m_defaults.bytesValue(key);
    if (!data)
        return archive;
    const auto stored = coding::decode<StoredArchive>(*data);
    const DesktopDate now = m_clock();
    for (const StoredIntent& intent : stored.pending) {
        const PendingLifeIntent decoded{uuid(intent.id), intent.createdAt, intent.accountID, action(intent.action)};
        if (live(decoded.createdAt, now, pendingLife))
            archive.pending.append(decoded);
    }
    for (const StoredMoodEntry& entry : stored.moods) {
        if (live(entry.createdAt, now, moodLife))
            archive.moods.append(LocalMoodEntry{entry.createdAt, entry.accountID, entry.mood});
    }
    return archive;
}

void LifeIntentInbox::store(const Archive& archive)
{
    StoredArchive stored;
    for (const PendingLifeIntent& intent : archive.pending) {
        stored.pending.append(StoredIntent{intent.id.toString(QUuid::WithoutBraces).toUpper(), intent.createdAt,
                                           intent.accountID, storedAction(intent.action)});
    }
    for (const LocalMoodEntry& entry : archive.moods)
        stored.moods.append(StoredMoodEntry{entry.createdAt, entry.accountID, entry.mood});
    m_defaults.setBytes(key, coding::encodeToBytes(stored));
}

void LifeIntentInbox::enqueue(const LifeIntentAction& action)
{
    Archive archive = load();
    if (archive.pending.size() >= pendingLimit)
        throw QueueFull();
    const std::optional<QString> account = activeAccount();
    const DesktopDate now = m_clock();
    LifeIntentAction prepared = action;
    if (prepared.action == LifeIntentAction::Case::askCompanion && prepared.text)
        prepared.text = firstCharacters(*prepared.text, textLimit);
    archive.pending.append(PendingLifeIntent{QUuid::createUuid(), now, account, prepared});
    if (prepared.action == LifeIntentAction::Case::logMood) {
        archive.moods.append(LocalMoodEntry{now, account, prepared.mood});
        if (archive.moods.size() > moodLimit)
            archive.moods.remove(0, archive.moods.size() - moodLimit);
    }
    store(archive);
    NotificationCenter::shared().post(didEnqueue);
}

QList<PendingLifeIntent> LifeIntentInbox::pending(const std::optional<QString>& accountID) const
{
    QList<PendingLifeIntent> result;
    for (const PendingLifeIntent& intent : load().pending) {
        if (intent.accountID == accountID)
            result.append(intent);
    }
    return result;
}

QList<LocalMoodEntry> LifeIntentInbox::moods(const std::optional<QString>& accountID) const
{
    QList<LocalMoodEntry> result;
    for (const LocalMoodEntry& entry : load().moods) {
        if (entry.accountID == accountID)
            result.append(entry);
    }
    return result;
}

void LifeIntentInbox::acknowledge(const QUuid& id, const std::optional<QString>& accountID)
{
    Archive archive = load();
    archive.pending.removeIf(
        [&](const PendingLifeIntent& intent) { return intent.id == id && intent.accountID == accountID; });
    store(archive);
}

void LifeIntentInbox::forgetLocalData(const std::optional<QString>& accountID)
{
    Archive archive = load();
    archive.pending.removeIf([&](const PendingLifeIntent& intent) { return intent.accountID == accountID; });
    archive.moods.removeIf([&](const LocalMoodEntry& entry) { return entry.accountID == accountID; });
    store(archive);
}

bool LifeIntentInbox::moveAsideUnreadableArchive()
{
    try {
        load();
        return false;
    } catch (const DecodingError&) {
        m_defaults.setBytes(corruptKey, m_defaults.bytesValue(key).value_or(QByteArray()));
        m_defaults.remove(key);
        return true;
    }
}

} // namespace palvine
