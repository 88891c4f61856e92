#include "PalvineTransport/Transport/Endpoints/CatalogueEndpoints.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <exception>

namespace palvine {

CatalogueEndpoints PalvineClient::catalogue()
{
    return CatalogueEndpoints(*this);
}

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

QString progressPath(const QString& companionID, bool retry)
{
    return QStringLiteral("api/companions/") + PalvineClient::pathSegment(companionID) +
           (retry ? QStringLiteral("/progress/retry") : QStringLiteral("/progress"));
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall preparationCall(const QString& companionID)
{
    return ServiceCall{progressPath(companionID, false), QStringLiteral("GET")};
}

ServiceCall pushCall(const QString& companionID, bool initial)
{
    return ServiceCall{progressPath(companionID, !initial), QStringLiteral("POST"), QByteArrayLiteral("{}")};
}

ServiceCall catalogueCall(QMap<QString, QString> query)
{
    return ServiceCall{QStringLiteral("api/catalog"), QStringLiteral("GET"), std::nullopt, std::move(query)};
}

ServiceCall companionCall(const JSONValue& body)
{
    QMap<QString, QString> query;
    query.insert(QStringLiteral("locale"), NativeCopy::locale());
    return ServiceCall{QStringLiteral("api/companions"), QStringLiteral("POST"), body.data(), std::move(query)};
}

JSONValue adoptionBody(const CatalogTemplate& catalogTemplate, const QString& name,
                       const std::optional<JSONValue>& profile, const QString& customPersonality,
                       const std::optional<QString>& personality)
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
    return JSONValue(JSONValue::Object{
        {QStringLiteral("template_id"), JSONValue(catalogTemplate.id)},
        {QStringLiteral("name"), JSONValue(name.trimmed())},
        {QStringLiteral("user_address"), userAddress},
        {QStringLiteral("personality"), JSONValue(personality.value_or(catalogTemplate.personalityPreset))},
        {QStringLiteral("personality_profile"), personalityProfile},
        {QStringLiteral("personality_custom"), JSONValue(customPersonality)},
    });
}

JSONValue creationBody(const QString& templateID, const QString& name, const QString& personality,
                       const std::optional<JSONValue>& profile, const QString& customPersonality)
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
    return JSONValue(body);
}

QCoro::Task<CatalogueRead> readCatalogue(QPointer<PalvineClient> client, QMap<QString, QString> query,
                                         CancellationToken token)
{
    CatalogueRead read;
    try {
        ensureAlive(client);
        ServiceCall call = catalogueCall(std::move(query));
        TemplatesEnvelope envelope = co_await client->send<TemplatesEnvelope>(std::move(call), token);
        read.templates = std::move(envelope.templates);
    } catch (...) {
        read.error = std::current_exception();
    }
    co_return read;
}

QCoro::Task<CompanionSummary> postCompanion(QPointer<PalvineClient> client, JSONValue body, CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = companionCall(body);
    PetEnvelope envelope = co_await client->send<PetEnvelope>(std::move(call), std::move(token));
    co_return std::move(envelope.pet);
}

QCoro::Task<CompanionPreparation> fetchPreparation(QPointer<PalvineClient> client, QString companionID,
                                                   CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = preparationCall(companionID);
    co_return co_await client->send<CompanionPreparation>(std::move(call), std::move(token));
}

QCoro::Task<void> pushPreparation(QPointer<PalvineClient> client, QString companionID, bool initial,
                                  CancellationToken token)
{
    ensureAlive(client);
    ServiceCall call = pushCall(companionID, initial);
    co_await client->send<NoContent>(std::move(call), std::move(token));
}

QCoro::Task<QList<CatalogTemplate>> readTemplates(QPointer<PalvineClient> client, CancellationToken token)
{
    const QString locale = NativeCopy::locale();
    // Both reads are children of this call: cancelling the caller cancels them, and the call never
    // ends while one is still running.
    CancellationSource children(token);
    QMap<QString, QString> allQuery;
    allQuery.insert(QStringLiteral("locale"), locale);
    QMap<QString, QString> peopleQuery = allQuery;
    peopleQuery.insert(QStringLiteral("family"), QStringLiteral("person"));
    QCoro::Task<CatalogueRead> all = readCatalogue(client, std::move(allQuery), children.token());
    QCoro::Task<CatalogueRead> people = readCatalogue(client, std::move(peopleQuery), children.token());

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

} // namespace

QCoro::Task<CompanionPreparation> CatalogueEndpoints::preparation(QString companionID, CancellationToken token) const
{
    return fetchPreparation(m_client, std::move(companionID), std::move(token));
}

QCoro::Task<void> CatalogueEndpoints::triggerPreparation(QString companionID, bool initial,
                                                         CancellationToken token) const
{
    return pushPreparation(m_client, std::move(companionID), initial, std::move(token));
}

QCoro::Task<QList<CatalogTemplate>> CatalogueEndpoints::templates(CancellationToken token) const
{
    return readTemplates(m_client, std::move(token));
}

QCoro::Task<CompanionSummary> CatalogueEndpoints::adopt(CatalogTemplate catalogTemplate, QString name,
                                                        std::optional<JSONValue> profile, QString customPersonality,
                                                        std::optional<QString> personality,
                                                        CancellationToken token) const
{
    JSONValue body = adoptionBody(catalogTemplate, name, profile, customPersonality, personality);
    return postCompanion(m_client, std::move(body), std::move(token));
}

QCoro::Task<CompanionSummary> CatalogueEndpoints::createCompanion(QString templateID, QString name, QString personality,
                                                                  std::optional<JSONValue> profile,
                                                                  QString customPersonality,
                                                                  CancellationToken token) const
{
    JSONValue body = creationBody(templateID, name, personality, profile, customPersonality);
    return postCompanion(m_client, std::move(body), std::move(token));
}

} // namespace palvine
