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

namespace palvine {

const auto& PetTemplateRef::codingFields()
{
    using coding::field;
    using T = PetTemplateRef;
    static const auto fields =
        std::make_tuple(field("id", &T::id), field("slug", &T::slug), field("displayName", &T::displayName),
                        field("breed", &T::breed), field("coverUrl", &T::coverUrl), field("kit", &T::kit));
    return fields;
}

PALVINE_CODING_DEFINE(PetTemplateRef);

const auto& CompanionSummary::codingFields()
{
    using coding::field;
    using C = CompanionSummary;
    static const auto fields =
        std::make_tuple(field("id", &C::id), field("name", &C::name), field("template", &C::template_),
                        field("userAddress", &C::userAddress), field("personality", &C::personality),
                        field("sceneId", &C::sceneId), field("state", &C::state), field("settings", &C::settings),
                        field("createdAt", &C::createdAt), field("dayCount", &C::dayCount),
                        field("identityVersion", &C::identityVersion), field("resolvedKit", &C::resolvedKit),
                        field("repairRequired", &C::repairRequired), field("preparing", &C::preparing),
                        field("hasPreparation", &C::hasPreparation), field("personaId", &C::personaId));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionSummary);

} // namespace palvine
