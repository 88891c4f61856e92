#include "PalvineModels/Desktop/DesktopLines.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <QFile>

namespace palvine {

DesktopLines::Error::Error(Failure failure)
    : std::runtime_error(failure == Failure::missingResource ? "desktop lines resource missing"
                                                             : "no desktop line of that kind"),
      m_failure(failure)
{
}

DesktopLines DesktopLines::load()
{
    QFile file(QStringLiteral(":/PalvineModels/desktop-lines.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(Failure::missingResource);
    return fromData(file.readAll());
}

DesktopLines DesktopLines::fromData(const QByteArray& data)
{
    return DesktopLines{coding::decode<QMap<QString, QMap<QString, QStringList>>>(data)};
}

QStringList DesktopLines::variants(DesktopLineKind kind, const QString& locale) const
{
    const QString language = NativeCopy::resolve(QStringList{locale});
    return table.value(language).value(coding::wireString(kind));
}

QString DesktopLines::templateFor(DesktopLineKind kind, const QString& locale, qint64 variant) const
{
    const QStringList lines = variants(kind, locale);
    if (lines.isEmpty())
        throw Error(Failure::missingLine);
    const qint64 n = lines.size();
    return lines.at(((variant % n) + n) % n);
}

QString DesktopLines::named(const QString& line, const QString& companionName)
{
    QString result = line;
    return result.replace(QStringLiteral("{name}"), companionName);
}

} // namespace palvine
