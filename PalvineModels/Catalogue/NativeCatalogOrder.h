#pragma once

#include "PalvineModels/Catalogue/CatalogTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// How the catalogue is split into families, what the first-companion introduction shows, and the
// name a new companion starts with. Pure functions.
namespace NativeCatalogOrder {

// The templates of the people (`person`) or pets family, in their given order.
QList<CatalogTemplate> family(const QList<CatalogTemplate>& templates, bool person);

// At most four open templates, people and pets interleaved: up to two places go to pets when there are
// any, people fill the rest. Pets follow `firstPets` (template identifiers, preferred first); `featured`
// (a template identifier) goes first.
QList<CatalogTemplate> home(const QList<CatalogTemplate>& templates, const QStringList& firstPets,
                            const std::optional<QString>& featured);

// `name` trimmed and cut to the 12 UTF-16 units the adoption name check accepts.
QString defaultName(const QString& name);

} // namespace NativeCatalogOrder

} // namespace palvine
