#pragma once

#include "PalvineModels/Account/CompanionSummary.h"
#include "PalvineModels/Catalogue/CatalogTemplate.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Preparation/CompanionPreparation.h"
#include "Platform/Async/CancellationToken.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// Bringing a companion into the account: the catalogue, adoption and creation, and the preparation of
// a new companion. Got from `client.catalogue()`; it holds the client weakly, so a call ends as
// cancelled once the client is gone.
class CatalogueEndpoints {
public:
    explicit CatalogueEndpoints(PalvineClient& client) : m_client(&client) {}

    QCoro::Task<CompanionPreparation> preparation(QString companionID, CancellationToken token = {}) const;
    // The first push when `initial`, else the retry.
    QCoro::Task<void> triggerPreparation(QString companionID, bool initial, CancellationToken token = {}) const;
    // Every template, followed by the person templates (read at the same time).
    QCoro::Task<QList<CatalogTemplate>> templates(CancellationToken token = {}) const;
    QCoro::Task<CompanionSummary> adopt(CatalogTemplate catalogTemplate, QString name, std::optional<JSONValue> profile,
                                        QString customPersonality, std::optional<QString> personality = {},
                                        CancellationToken token = {}) const;
    QCoro::Task<CompanionSummary> createCompanion(QString templateID, QString name, QString personality,
                                                  std::optional<JSONValue> profile, QString customPersonality,
                                                  CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
