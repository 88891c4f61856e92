#pragma once

#include "PalvineModels/Account/CompanionCollection.h"
#include "PalvineModels/Catalogue/CatalogTemplate.h"

#include <QString>
#include <optional>

namespace palvine {

// What the catalogue offers for one template: adopt it, visit the companion made from it, or why not.
class CatalogAccess {
public:
    enum class Case { home, available, full, early, webOnly };

    static CatalogAccess home(QString companionId) { return CatalogAccess(Case::home, std::move(companionId)); }
    static CatalogAccess available() { return CatalogAccess(Case::available); }
    static CatalogAccess full() { return CatalogAccess(Case::full); }
    static CatalogAccess early() { return CatalogAccess(Case::early); }
    static CatalogAccess webOnly() { return CatalogAccess(Case::webOnly); }

    static CatalogAccess resolve(const CatalogTemplate& catalogTemplate, const std::optional<AdoptLimits>& limits,
                                 bool privateMediaAvailable, bool ownerMediaAvailable);

    // A companion name: 1 to 12 UTF-16 code units once trimmed of white space and line breaks.
    static bool validName(const QString& name);

    Case accessCase() const { return m_case; }
    // The companion at home, for `home`; empty otherwise.
    QString companionId() const { return m_companionId; }
    bool allowsAdoption() const { return m_case == Case::available; }

    bool operator==(const CatalogAccess&) const = default;

private:
    explicit CatalogAccess(Case accessCase, QString companionId = QString())
        : m_case(accessCase), m_companionId(std::move(companionId))
    {
    }

    Case m_case;
    QString m_companionId;
};

} // namespace palvine
