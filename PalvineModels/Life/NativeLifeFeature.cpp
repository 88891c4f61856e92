#include "PalvineModels/Life/NativeLifeFeature.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <QStringList>

namespace palvine {

namespace {

struct Row {
    const char* rawValue;
    const char* symbol;
    QStringList kits;
};

const Row& row(NativeLifeFeature::Case value)
{
    static const Row rows[] = {
        {"wardrobe", "tshirt", {"dog", "cat", "animal", "human"}},
        {"moments", "rectangle.stack", {"dog", "cat", "animal", "human", "memorial", "human_memorial"}},
        {"postcards", "envelope", {"dog", "cat", "animal", "human", "memorial", "human_memorial"}},
        {"songs", "music.note", {"human", "memorial", "human_memorial"}},
        {"props", "gift", {"dog", "cat", "animal", "human", "memorial", "human_memorial"}},
        {"trip", "suitcase.rolling", {"dog", "cat", "animal", "human"}},
        {"walk", "pawprint", {"dog", "cat", "animal"}},
    };
    return rows[int(value)];
}

QString baseKit(const QString& kit)
{
    const QStringList pieces = kit.split(u'@', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

} // namespace

std::optional<NativeLifeFeature> NativeLifeFeature::fromRawValue(const QString& rawValue)
{
    for (const NativeLifeFeature feature : allCases()) {
        if (feature.rawValue() == rawValue)
            return feature;
    }
    return std::nullopt;
}

const QList<NativeLifeFeature>& NativeLifeFeature::allCases()
{
    static const QList<NativeLifeFeature> cases{wardrobe, moments, postcards, songs, props, trip, walk};
    return cases;
}

QString NativeLifeFeature::rawValue() const
{
    return QString::fromLatin1(row(m_case).rawValue);
}

QString NativeLifeFeature::title() const
{
    return NativeCopy::text(QStringLiteral("b2.") + rawValue(), NativeCopy::locale());
}

QString NativeLifeFeature::symbol() const
{
    return QString::fromLatin1(row(m_case).symbol);
}

bool NativeLifeFeature::enabled(const std::optional<NativeCapabilities::Features>& features) const
{
    if (!features || !features->bond)
        return false;
    std::optional<bool> flag;
    switch (m_case) {
    case wardrobe:
        flag = features->wardrobe;
        break;
    case moments:
        flag = features->moments;
        break;
    case postcards:
        flag = features->postcards;
        break;
    case songs:
        flag = features->songs;
        break;
    case props:
        flag = features->props;
        break;
    case trip:
        flag = features->trip;
        break;
    case walk:
        flag = features->walk;
        break;
    }
    return flag.value_or(false);
}

QList<NativeLifeFeature> NativeLifeFeature::entries(const std::optional<NativeCapabilities::Features>& features,
                                                    const QString& kit)
{
    const QString base = baseKit(kit);
    QList<NativeLifeFeature> result;
    for (const NativeLifeFeature feature : allCases()) {
        if (feature.enabled(features) && row(feature.m_case).kits.contains(base))
            result.append(feature);
    }
    return result;
}

} // namespace palvine
