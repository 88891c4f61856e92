#include "PalvineModels/Passwords/NativePasswordRule.h"

#include <QFile>
#include <QTextBoundaryFinder>

namespace palvine {

namespace {

QSet<QString> characterSet(const QString& text)
{
    QSet<QString> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        result.insert(text.mid(start, finder.position() - start));
        start = finder.position();
    }
    return result;
}

qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Every step between neighbouring UTF-16 units is the same +1 or -1 ("abcdefgh", "87654321").
bool isStraightRun(const QString& text)
{
    if (text.size() < 4)
        return false;
    const int step = int(text.at(1).unicode()) - int(text.at(0).unicode());
    if (step != 1 && step != -1)
        return false;
    for (qsizetype k = 1; k + 1 < text.size(); ++k) {
        if (int(text.at(k + 1).unicode()) - int(text.at(k).unicode()) != step)
            return false;
    }
    return true;
}

QString localPart(const QString& email)
{
    const QStringList pieces = email.split(u'@', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first().toLower();
}

} // namespace

const QSet<QString>& NativePasswordRule::commonPasswords()
{
    static const QSet<QString> list = [] {
        QSet<QString> entries;
        QFile file(QStringLiteral(":/PalvineModels/common-passwords.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines) {
            const QString entry = QString::fromUtf8(line).trimmed().toLower();
            if (!entry.isEmpty() && !entry.startsWith(u'#'))
                entries.insert(entry);
        }
        return entries;
    }();
    return list;
}

bool NativePasswordRule::accepts(const QString& password, const QString& email)
{
    if (password.size() < 8 || password.size() > 128)
        return false;
    const QString lower = password.toLower();
    if (characterSet(lower).size() < 4)
        return false;
    if (commonPasswords().contains(lower))
        return false;
    if (isStraightRun(lower))
        return false;
    const QString local = localPart(email);
    if (characterCount(local) > 2 && lower.contains(local))
        return false;
    return true;
}

} // namespace palvine
