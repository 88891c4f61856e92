#pragma once

#include "PalvineModels/Core/NativeCapabilities.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace palvine {

// One of the companion's life features. Which ones a companion offers depends on the service's
// feature flags and on the companion's kit.
class NativeLifeFeature {
public:
    enum Case { wardrobe, moments, postcards, songs, props, trip, walk };

    constexpr NativeLifeFeature(Case value) : m_case(value) {}

    // The case with exactly this raw value.
    static std::optional<NativeLifeFeature> fromRawValue(const QString& rawValue);
    // Every case, in declared order.
    static const QList<NativeLifeFeature>& allCases();

    Case value() const { return m_case; }
    QString rawValue() const;
    // The user-visible name, in the current language.
    QString title() const;
    // The name of the system symbol that stands for it.
    QString symbol() const;

    // The service offers it: bond is on and the feature's own flag is true.
    bool enabled(const std::optional<NativeCapabilities::Features>& features) const;
    // The enabled features whose kits include the base of `kit` (the text before its first "@").
    static QList<NativeLifeFeature> entries(const std::optional<NativeCapabilities::Features>& features,
                                            const QString& kit);

    friend bool operator==(const NativeLifeFeature&, const NativeLifeFeature&) = default;

private:
    Case m_case;
};

inline size_t qHash(NativeLifeFeature feature, size_t seed = 0)
{
    return ::qHash(int(feature.value()), seed);
}

} // namespace palvine
