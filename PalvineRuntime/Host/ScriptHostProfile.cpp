#include "PalvineRuntime/Host/ScriptHostProfile.h"

namespace palvine {

const ScriptHostProfile& ScriptHostProfile::engine()
{
    static const ScriptHostProfile profile{
        QStringLiteral("engine"),         QStringLiteral("PalvineNative"), std::nullopt,
        QStringLiteral("bundle missing"), QStringLiteral("bootstrap"),     QStringLiteral("bridge")};
    return profile;
}

const ScriptHostProfile& ScriptHostProfile::life()
{
    static const ScriptHostProfile profile{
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
    return profile;
}

const ScriptHostProfile& ScriptHostProfile::studio()
{
    static const ScriptHostProfile profile{
        QStringLiteral("studio"),
        QStringLiteral("PalvineStudio"),
        QStringList{QStringLiteral("initialize"), QStringLiteral("dispatch"), QStringLiteral("library")},
        QStringLiteral("studio missing"),
        QStringLiteral("studio bootstrap"),
        QStringLiteral("studio action")};
    return profile;
}

} // namespace palvine
