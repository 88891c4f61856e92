#include "PalvineModels/Wardrobe/NativeWardrobeRules.h"

#include <QTextBoundaryFinder>

namespace palvine {

QString NativeWardrobeRules::limited(const QString& text, qsizetype limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    while (finder.toNextBoundary() != -1 && finder.position() <= limit)
        end = finder.position();
    return text.left(end);
}

QString NativeWardrobeRules::failureKey(const QString& reason)
{
    if (reason == QLatin1String("refused"))
        return QStringLiteral("native.wardrobeFailureRefused");
    if (reason == QLatin1String("not_filmable") || reason == QLatin1String("keyframe_edit_failed"))
        return QStringLiteral("native.wardrobeFailureOutfit");
    return QStringLiteral("native.wardrobeFailureLater");
}

QString NativeWardrobeRules::seenKey(const QString& look, const QString& room)
{
    return look + u'@' + room;
}

} // namespace palvine
