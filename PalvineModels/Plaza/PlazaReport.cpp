#include "PalvineModels/Plaza/PlazaReport.h"

namespace palvine {

const QStringList& PlazaReport::reasons()
{
    static const QStringList list{QStringLiteral("unsafe"), QStringLiteral("real_person"), QStringLiteral("minor"),
                                  QStringLiteral("ip"), QStringLiteral("spam")};
    return list;
}

const QStringList& PlazaReport::categories()
{
    static const QStringList list{QStringLiteral("all"),   QStringLiteral("cat"),      QStringLiteral("dog"),
                                  QStringLiteral("small"), QStringLiteral("original"), QStringLiteral("adult"),
                                  QStringLiteral("anime")};
    return list;
}

} // namespace palvine
