#include "PalvineKit/Chat/NativeCrisisResource.h"

namespace palvine {

const QList<NativeCrisisResource>& NativeCrisisResource::all()
{
    static const QList<NativeCrisisResource> table{
        {QStringLiteral("CN"), QStringLiteral("12356")}, {QStringLiteral("US"), QStringLiteral("988")},
        {QStringLiteral("CA"), QStringLiteral("988")},   {QStringLiteral("JP"), QStringLiteral("0120-279-338")},
        {QStringLiteral("KR"), QStringLiteral("109")},   {QStringLiteral("FR"), QStringLiteral("3114")},
    };
    return table;
}

} // namespace palvine
