#include "PalvineRuntime/Host/ScriptHostSpec.h"

namespace palvine {

const ScriptHostSpec& ScriptHostSpec::engine()
{
    static const ScriptHostSpec spec{
        QStringLiteral("engine"),         QStringLiteral("PalvineNative"), std::nullopt,
        QStringLiteral("bundle missing"), QStringLiteral("bootstrap"),     QStringLiteral("bridge")};
    return spec;
}

const ScriptHostSpec& ScriptHostSpec::life()
{
    static const ScriptHostSpec spec{
        QStringLiteral("life"),
        QStringLiteral("PalvineLife"),
        QStringList{QStringLiteral("relationship"), QStringLiteral("skills"), QStringLiteral("actionUsage"),
                    QStringLiteral("album"), QStringLiteral("persona"), QStringLiteral("profile"),
                    QStringLiteral("validate"), QStringLiteral("registry"), QStringLiteral("clock"),
                    QStringLiteral("four"), QStringLiteral("memory"), QStringLiteral("memories"),
                    QStringLiteral("propsLayout"), QStringLiteral("breath"), QStringLiteral("board"),
                    QStringLiteral("boardValidate"), QStringLiteral("camera"), QStringLiteral("c2")},
        QStringLiteral("life missing"),
        QStringLiteral("life bootstrap"),
        QStringLiteral("life action")};
    return spec;
}

const ScriptHostSpec& ScriptHostSpec::studio()
{
    static const ScriptHostSpec spec{
        QStringLiteral("studio"),
        QStringLiteral("PalvineStudio"),
        QStringList{QStringLiteral("initialize"), QStringLiteral("dispatch"), QStringLiteral("library")},
        QStringLiteral("studio missing"),
        QStringLiteral("studio bootstrap"),
        QStringLiteral("studio action")};
    return spec;
}

} // namespace palvine
