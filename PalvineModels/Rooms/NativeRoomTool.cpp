#include "PalvineModels/Rooms/NativeRoomTool.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

namespace {

struct ToolInfo {
    NativeRoomTool::Case value;
    const char* raw;
    const char* page;
    const char* titleKey;
    const char* symbol;
};

constexpr ToolInfo infos[] = {
    {NativeRoomTool::Case::moments, "moments", "moments", "b2.moments", "archivebox"},
    {NativeRoomTool::Case::wardrobe, "wardrobe", "wardrobe", "b2.wardrobe", "tshirt"},
    {NativeRoomTool::Case::photo, "photo", "photo", "creation.open", "camera"},
    {NativeRoomTool::Case::voice, "voice", "voice", "voice_library.title", "waveform"},
    {NativeRoomTool::Case::profile, "profile", "about", "native.aboutCompanion", "info.circle"},
    {NativeRoomTool::Case::skills, "skills", "skills", "skills.title", "sparkles"},
};

const ToolInfo& info(NativeRoomTool::Case value)
{
    return infos[int(value)];
}

bool flag(const std::optional<bool>& value)
{
    return value.value_or(false);
}

} // namespace

std::optional<NativeRoomTool> NativeRoomTool::fromRawValue(const QString& rawValue)
{
    for (const ToolInfo& candidate : infos) {
        if (rawValue == QLatin1String(candidate.raw))
            return NativeRoomTool(candidate.value);
    }
    return std::nullopt;
}

const QList<NativeRoomTool>& NativeRoomTool::allCases()
{
    static const QList<NativeRoomTool> cases{Case::moments, Case::wardrobe, Case::photo,
                                             Case::voice,   Case::profile,  Case::skills};
    return cases;
}

QString NativeRoomTool::rawValue() const
{
    return QString::fromLatin1(info(m_case).raw);
}

QString NativeRoomTool::page() const
{
    return QString::fromLatin1(info(m_case).page);
}

QString NativeRoomTool::titleKey() const
{
    return QString::fromLatin1(info(m_case).titleKey);
}

QString NativeRoomTool::title() const
{
    return NativeCopy::text(titleKey(), NativeCopy::locale());
}

QString NativeRoomTool::symbol() const
{
    return QString::fromLatin1(info(m_case).symbol);
}

QString NativeRoomTool::baseKit(const QString& kit)
{
    const QStringList pieces = kit.split(u'@', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

QList<NativeRoomTool> NativeRoomTool::visible(const QString& kit,
                                              const std::optional<NativeCapabilities::Features>& features)
{
    static const QStringList kits{"human", "memorial", "human_memorial", "dog", "cat", "animal"};
    const QString base = baseKit(kit);
    if (!kits.contains(base) || !features || !features->bond)
        return {};
    const bool person =
        base == QLatin1String("human") || base == QLatin1String("memorial") || base == QLatin1String("human_memorial");
    QList<NativeRoomTool> tools;
    if (flag(features->moments))
        tools.append(Case::moments);
    if (flag(features->wardrobe) && !base.contains(QLatin1String("memorial")))
        tools.append(Case::wardrobe);
    if (features->privateMedia)
        tools.append(Case::photo);
    if (person && features->studio)
        tools.append(Case::voice);
    tools.append(Case::profile);
    tools.append(Case::skills);
    return tools;
}

} // namespace palvine
