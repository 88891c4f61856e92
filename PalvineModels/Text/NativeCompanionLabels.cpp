#include "PalvineModels/Text/NativeCompanionLabels.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeCopyTable.h"

#include <QRegularExpression>

namespace palvine {

namespace {

NativeCompanionLabels::Texts sharedTexts()
{
    return {NativeCopyTable::shared(), NativeCopy::locale()};
}

// A member that is a string; any other kind counts as the empty text.
QString textMember(const JSONValue& object, const QString& key)
{
    return object[key].string();
}

// Shared by every label: not blank, not the identifier itself, not a generated pose identifier.
bool acceptable(const QString& candidate, const QString& identifier)
{
    static const QRegularExpression generated(QStringLiteral("\\Apose_[0-9a-f]+\\z"));
    return !candidate.trimmed().isEmpty() && candidate != identifier && !generated.match(candidate).hasMatch();
}

// The language's, English and Chinese entries of a label object.
QStringList languageCandidates(const JSONValue& labels, const QString& locale)
{
    return {textMember(labels, NativeCopy::language(locale)), textMember(labels, QStringLiteral("en")),
            textMember(labels, QStringLiteral("zh"))};
}

std::optional<QString> firstAcceptable(const QStringList& candidates, const QString& identifier)
{
    for (const QString& candidate : candidates) {
        if (acceptable(candidate, identifier))
            return candidate;
    }
    return std::nullopt;
}

bool isRestingStation(const QString& identifier)
{
    return identifier == u"standing" || identifier == u"lying";
}

} // namespace

QString NativeCompanionLabels::room(const QString& roomID, const QString& locale)
{
    return room(roomID, locale, sharedTexts());
}

QString NativeCompanionLabels::pose(const QString& poseID, const JSONValue& plan, const QString& locale)
{
    return pose(poseID, plan, locale, sharedTexts());
}

QString NativeCompanionLabels::guideStation(const JSONValue& station, const QString& locale)
{
    return guideStation(station, locale, sharedTexts());
}

QString NativeCompanionLabels::action(const JSONValue& action, const QString& locale)
{
    return NativeCompanionLabels::action(action, locale, sharedTexts());
}

QString NativeCompanionLabels::room(const QString& roomID, const QString& locale, const Texts& texts)
{
    const QString key = QStringLiteral("scene.names.") + roomID;
    if (texts.table.contains(key, texts.current))
        return texts.table.text(key, locale);
    return texts.table.text(QStringLiteral("shell.private_space"), locale);
}

QString NativeCompanionLabels::pose(const QString& poseID, const JSONValue& plan, const QString& locale,
                                    const Texts& texts)
{
    const JSONValue label = plan["label"];
    QStringList candidates = languageCandidates(label, locale);
    candidates.append(label.string());
    if (const auto chosen = firstAcceptable(candidates, poseID))
        return *chosen;
    if (isRestingStation(poseID))
        return texts.table.text(QStringLiteral("station.") + poseID + QStringLiteral(".title"), locale);
    return texts.table.text(QStringLiteral("station.myPose"), locale);
}

QString NativeCompanionLabels::guideStation(const JSONValue& station, const QString& locale, const Texts& texts)
{
    const QString identifier = textMember(station, QStringLiteral("station"));
    if (const auto chosen = firstAcceptable(languageCandidates(station["label"], locale), identifier))
        return *chosen;
    if (isRestingStation(identifier))
        return texts.table.text(QStringLiteral("space.guide.station.") + identifier + QStringLiteral(".rest"), locale);
    return texts.table.text(QStringLiteral("station.myPose"), locale);
}

QString NativeCompanionLabels::action(const JSONValue& action, const QString& locale, const Texts& texts)
{
    const JSONValue label = action["label"];
    const bool labelIsObject = label.kind() == JSONValue::Kind::object;

    const QString labelKey = textMember(label, QStringLiteral("key"));
    if (labelIsObject && !labelKey.isEmpty()) {
        const QString key =
            texts.table.contains(labelKey, texts.current) ? labelKey : QStringLiteral("space.") + labelKey;
        return texts.table.text(key, locale);
    }

    QString anchor;
    const QString kind = textMember(action, QStringLiteral("kind"));
    if (kind.startsWith(QStringLiteral("anchor_"))) {
        static const QRegularExpression direction(QStringLiteral("_(to|from|rest)\\z"));
        anchor = kind.mid(7);
        anchor.remove(direction);
    }

    QStringList candidates;
    const QString labelText = textMember(label, QStringLiteral("text"));
    if (labelIsObject && !labelText.isEmpty())
        candidates = {labelText};
    else if (labelIsObject)
        candidates = languageCandidates(label["texts"], locale);
    else
        candidates = {QString(), QString(), QString()};

    if (const auto chosen = firstAcceptable(candidates, anchor)) {
        if (texts.table.contains(*chosen, texts.current))
            return texts.table.text(*chosen, locale);
        return *chosen;
    }
    const bool anyGiven =
        std::any_of(candidates.begin(), candidates.end(), [](const QString& c) { return !c.isEmpty(); });
    return anyGiven ? texts.table.text(QStringLiteral("station.myPose"), locale) : QString();
}

} // namespace palvine
