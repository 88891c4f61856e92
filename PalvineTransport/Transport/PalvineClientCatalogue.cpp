// Bringing a companion into the account: the catalogue, adoption and creation, and the preparation
// of a new companion.
#include "PalvineModels/Account/CompanionSummary.h"
#include "PalvineModels/Catalogue/CatalogTemplate.h"
#include "PalvineModels/Preparation/CompanionPreparation.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <exception>

namespace palvine {

namespace {

struct TemplatesEnvelope {
    QList<CatalogTemplate> templates;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("templates", &TemplatesEnvelope::templates));
        return fields;
    }
};

struct PetEnvelope {
    CompanionSummary pet;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("pet", &PetEnvelope::pet));
        return fields;
    }
};

// One catalogue read as a child of the catalogue call; its failure is kept, not thrown, so that the
// parent decides which failure wins and never leaves a child running.
struct CatalogueRead {
    QList<CatalogTemplate> templates;
    std::exception_ptr error;
};

QCoro::Task<CatalogueRead> readCatalogue(QPointer<PalvineClient> client, QMap<QString, QString> query,
                                         CancellationToken token)
{
    CatalogueRead read;
    try {
        if (!client)
            throw CancellationError();
        TemplatesEnvelope envelope = co_await client->send<TemplatesEnvelope>(
            QStringLiteral("api/catalog"), QStringLiteral("GET"), {}, std::move(query), {}, token);
        read.templates = std::move(envelope.templates);
    } catch (...) {
        read.error = std::current_exception();
    }
    co_return read;
}

QCoro::Task<CompanionSummary> postCompanion(PalvineClient* client, JSONValue body, CancellationToken token)
{
    QMap<QString, QString> query;
    query.insert(QStringLiteral("locale"), NativeCopy::locale());
    const QString path = QStringLiteral("api/companions");
    PetEnvelope envelope = co_await client->send<PetEnvelope>(path, QStringLiteral("POST"), body.data(),
                                                              std::move(query), {}, std::move(token));
    co_return std::move(envelope.pet);
}

} // namespace

QCoro::Task<CompanionPreparation> PalvineClient::preparation(QString companionID, CancellationToken token)
{
    const QString path = QStringLiteral("api/companions/") + pathSegment(companionID) + QStringLiteral("/progress");
    co_return co_await send<CompanionPreparation>(path, QStringLiteral("GET"), {}, {}, {}, std::move(token));
}

QCoro::Task<void> PalvineClient::triggerPreparation(QString companionID, bool initial, CancellationToken token)
{
    const QString path = QStringLiteral("api/companions/") + pathSegment(companionID) +
                         (initial ? QStringLiteral("/progress") : QStringLiteral("/progress/retry"));
    co_await send<NoContent>(path, QStringLiteral("POST"), QByteArrayLiteral("{}"), {}, {}, std::move(token));
}

QCoro::Task<QList<CatalogTemplate>> PalvineClient::catalogTemplates(CancellationToken token)
{
    const QString locale = NativeCopy::locale();
    // Both reads are children of this call: cancelling the caller cancels them, and the call never
    // ends while one is still running.
    CancellationSource children(token);
    const QPointer<PalvineClient> self(this);
    QMap<QString, QString> allQuery;
    allQuery.insert(QStringLiteral("locale"), locale);
    QMap<QString, QString> peopleQuery = allQuery;
    peopleQuery.insert(QStringLiteral("family"), QStringLiteral("person"));
    QCoro::Task<CatalogueRead> all = readCatalogue(self, std::move(allQuery), children.token());
    QCoro::Task<CatalogueRead> people = readCatalogue(self, std::move(peopleQuery), children.token());

    CatalogueRead first = co_await std::move(all);
    if (first.error) {
        children.cancel();
        co_await std::move(people);
        std::rethrow_exception(first.error);
    }
    CatalogueRead second = co_await std::move(people);
    if (second.error)
        std::rethrow_exception(second.error);
    QList<CatalogTemplate> templates = std::move(first.templates);
    templates += std::move(second.templates);
    co_return templates;
}

QCoro::Task<CompanionSummary> PalvineClient::adopt(CatalogTemplate catalogTemplate, QString name,
                                                   std::optional<JSONValue> profile, QString customPersonality,
                                                   std::optional<QString> personality, CancellationToken token)
{
    JSONValue personalityProfile;
    if (profile)
        personalityProfile = *profile;
    else if (customPersonality.isEmpty() && catalogTemplate.personalityProfile)
        personalityProfile = *catalogTemplate.personalityProfile;
    const JSONValue userAddress =
        catalogTemplate.isPerson()
            ? JSONValue()
            : JSONValue(NativeCopy::text(QStringLiteral("adopt.detail.address_default"), NativeCopy::locale()));
    const JSONValue body(JSONValue::Object{
        {QStringLiteral("template_id"), JSONValue(catalogTemplate.id)},
        {QStringLiteral("name"), JSONValue(name.trimmed())},
        {QStringLiteral("user_address"), userAddress},
        {QStringLiteral("personality"), JSONValue(personality.value_or(catalogTemplate.personalityPreset))},
        {QStringLiteral("personality_profile"), personalityProfile},
        {QStringLiteral("personality_custom"), JSONValue(customPersonality)},
    });
    co_return co_await postCompanion(this, body, std::move(token));
}

QCoro::Task<CompanionSummary> PalvineClient::createCompanion(QString templateID, QString name, QString personality,
                                                             std::optional<JSONValue> profile,
                                                             QString customPersonality, CancellationToken token)
{
    JSONValue::Object body{
        {QStringLiteral("template_id"), JSONValue(templateID)},
        {QStringLiteral("name"), JSONValue(name)},
        {QStringLiteral("personality"), JSONValue(personality)},
    };
    if (profile || !customPersonality.isEmpty()) {
        body.insert(QStringLiteral("personality_profile"), profile.value_or(JSONValue()));
        body.insert(QStringLiteral("personality_custom"), JSONValue(customPersonality));
    }
    co_return co_await postCompanion(this, JSONValue(body), std::move(token));
}

} // namespace palvine
