#include "PalvineModels/Account/CompanionSummary.h"

#include <QRegularExpression>

namespace palvine {

QString CompanionSummary::kitId() const
{
    if (repairRequired.value_or(false))
        return {};
    QString candidate;
    if (resolvedKit)
        candidate = *resolvedKit; // a resolved kit that fails the pattern does not fall back to the template's
    else if (template_)
        candidate = template_->kit;
    else
        return {};
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("(dog|cat|human|memorial|human_memorial|animal)(@[1-9][0-9]*)?")));
    return pattern.match(candidate).hasMatch() ? candidate : QString();
}

bool CompanionSummary::needsPreparation() const
{
    if (preparing.value_or(false))
        return true;
    if (!hasPreparation.value_or(false))
        return false;
    const JSONValue welcomeSeen = settings.kind() == JSONValue::Kind::object ? settings["welcome_seen"] : JSONValue();
    return !(welcomeSeen.kind() == JSONValue::Kind::boolean && welcomeSeen.boolean());
}

} // namespace palvine
