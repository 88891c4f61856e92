#include "PalvineModels/Memories/NativeMomentsState.h"

#include <QSet>
#include <QStringList>

namespace palvine {

namespace {

const QString kSubject = QStringLiteral("subject");
const QString kFeedback = QStringLiteral("feedback");

bool isObject(const JSONValue& value)
{
    return value.kind() == JSONValue::Kind::object;
}

bool isNonEmptyObject(const JSONValue& value)
{
    return isObject(value) && !value.object().isEmpty();
}

// The member's text when `value` is an object holding a JSON string there; empty otherwise.
QString stringMember(const JSONValue& value, const QString& key)
{
    if (!isObject(value))
        return {};
    const JSONValue member = value[key];
    return member.kind() == JSONValue::Kind::string ? member.string() : QString();
}

// An item is about `subject` when it carries that subject; with a null subject, items without one count too.
bool matches(const JSONValue& item, const JSONValue& subject)
{
    if (isNonEmptyObject(item) && item.object().contains(kSubject) && item[kSubject] == subject)
        return true;
    if (subject.kind() != JSONValue::Kind::null)
        return false;
    return !isNonEmptyObject(item) || item[kSubject].kind() == JSONValue::Kind::null;
}

} // namespace

QString NativeMomentsState::id(const JSONValue& item)
{
    QString subjectKind;
    QString subjectId;
    if (isObject(item)) {
        const JSONValue subject = item[kSubject];
        if (isNonEmptyObject(subject)) {
            subjectKind = stringMember(subject, QStringLiteral("kind"));
            subjectId = stringMember(subject, QStringLiteral("id"));
        }
    }
    return subjectKind + u':' + subjectId;
}

QMap<QString, QString> NativeMomentsState::query() const
{
    return {{QStringLiteral("tab"), tab},
            {QStringLiteral("kind"), tab == QLatin1String("shorts") ? QStringLiteral("all") : kind}};
}

void NativeMomentsState::filter(const QString& newTab, const QString& newKind)
{
    static const QStringList tabs{QStringLiteral("all"), QStringLiteral("life"), QStringLiteral("shorts")};
    static const QStringList kinds{QStringLiteral("all"), QStringLiteral("daily"), QStringLiteral("travel"),
                                   QStringLiteral("postcard")};
    if (!tabs.contains(newTab) || !kinds.contains(newKind))
        return;
    tab = newTab;
    kind = newTab == QLatin1String("shorts") ? QStringLiteral("all") : newKind;
    items.clear();
    next.reset();
}

void NativeMomentsState::apply(const JSONValue& page, bool append)
{
    QList<JSONValue> combined = append ? items : QList<JSONValue>();
    if (isObject(page)) {
        const JSONValue pageItems = page[QStringLiteral("items")];
        if (pageItems.kind() == JSONValue::Kind::array)
            combined.append(pageItems.array());
    }
    QList<JSONValue> kept;
    QSet<QString> seen;
    for (const JSONValue& item : combined) {
        const QString identity = id(item);
        if (seen.contains(identity))
            continue;
        seen.insert(identity);
        kept.append(item);
    }
    items = kept;
    const QString cursor = stringMember(page, QStringLiteral("next"));
    if (cursor.isEmpty())
        next.reset();
    else
        next = cursor;
}

void NativeMomentsState::feedback(const JSONValue& subject, const JSONValue& value)
{
    const bool acceptable = value.kind() == JSONValue::Kind::null ||
                            (value.kind() == JSONValue::Kind::string &&
                             (value.string() == QLatin1String("like") || value.string() == QLatin1String("dislike")));
    if (!acceptable)
        return;
    for (JSONValue& item : items) {
        if (matches(item, subject)) {
            item = item.setting(kFeedback, value);
            return;
        }
    }
}

void NativeMomentsState::remove(const JSONValue& subject)
{
    items.removeIf([&](const JSONValue& item) { return matches(item, subject); });
}

JSONValue NativeMomentsState::toggled(const JSONValue& item, const QString& value)
{
    if (isObject(item)) {
        const JSONValue current = item[kFeedback];
        if (current.kind() == JSONValue::Kind::string && current.string() == value)
            return JSONValue();
    }
    return JSONValue(value);
}

} // namespace palvine
