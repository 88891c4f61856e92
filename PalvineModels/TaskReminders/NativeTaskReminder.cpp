#include "PalvineModels/TaskReminders/NativeTaskReminder.h"

#include <QTimeZone>

namespace palvine::coding {

namespace {

// The stored form: the same fields with the due time as a number of seconds.
struct StoredReminder {
    QString id;
    QString petID;
    QString name;
    QString text;
    double due = 0;
    QString status;
    std::optional<QString> noteID;
    bool memorial = false;

    static const auto& codingFields()
    {
        using S = StoredReminder;
        static const auto fields =
            std::make_tuple(field("id", &S::id), field("petID", &S::petID), field("name", &S::name),
                            field("text", &S::text), field("due", &S::due), field("status", &S::status),
                            field("noteID", &S::noteID), field("memorial", &S::memorial));
        return fields;
    }
};

const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

// Whole milliseconds within the range QDateTime keeps (about ±292 million years); refused beyond.
QDateTime dateFromReferenceSeconds(double seconds)
{
    constexpr double limit = 9.0e15; // milliseconds, well inside QDateTime's range
    const double milliseconds = std::round(seconds * 1000.0);
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > limit)
        throw DecodingError(QStringLiteral("date out of range"), QStringLiteral("due"));
    return referenceDate().addMSecs(qint64(milliseconds));
}

} // namespace

NativeTaskReminder Coder<NativeTaskReminder>::decode(const JSONNode& json, const Options& options)
{
    const auto stored = decodeValue<StoredReminder>(json, options);
    return NativeTaskReminder{
        stored.id,     stored.petID,  stored.name,    stored.text, dateFromReferenceSeconds(stored.due),
        stored.status, stored.noteID, stored.memorial};
}

QJsonValue Coder<NativeTaskReminder>::encode(const NativeTaskReminder& reminder, const Options& options)
{
    if (!reminder.due.isValid())
        throw EncodingError("a reminder needs a valid due date");
    const double seconds = double(referenceDate().msecsTo(reminder.due)) / 1000.0;
    return encodeValue(StoredReminder{reminder.id, reminder.petID, reminder.name, reminder.text, seconds,
                                      reminder.status, reminder.noteID, reminder.memorial},
                       options);
}

} // namespace palvine::coding
