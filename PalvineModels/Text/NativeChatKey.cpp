#include "PalvineModels/Text/NativeChatKey.h"

#include "PalvineModels/Text/NativeCopyTable.h"

namespace palvine {

namespace {

bool isASCIILetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isIdentifierPiece(QStringView piece)
{
    if (piece.isEmpty() || !(isASCIILetter(piece.front()) || piece.front() == u'_'))
        return false;
    for (const QChar c : piece) {
        if (!(isASCIILetter(c) || (c >= u'0' && c <= u'9') || c == u'_'))
            return false;
    }
    return true;
}

QString aliasTarget(const QString& key)
{
    if (key == u"intro.card")
        return QStringLiteral("native.chat.intro_card");
    return {};
}

} // namespace

bool NativeChatKey::isKeyShaped(const QString& text)
{
    if (text.isEmpty() || !(text.front() >= u'a' && text.front() <= u'z'))
        return false;
    const QList<QStringView> pieces = QStringView(text).split(u'.', Qt::KeepEmptyParts);
    if (pieces.size() < 2)
        return false;
    for (const QStringView piece : pieces) {
        if (!isIdentifierPiece(piece))
            return false;
    }
    return true;
}

QString NativeChatKey::text(const QString& content, const QString& locale)
{
    return text(content, locale, NativeCopyTable::shared());
}

QString NativeChatKey::text(const QString& content, const QString& locale, const NativeCopyTable& table)
{
    const QString trimmed = content.trimmed();
    if (!isKeyShaped(trimmed))
        return content;
    QString key = aliasTarget(trimmed);
    if (key.isEmpty()) {
        if (!trimmed.startsWith(QStringLiteral("lines.")))
            return {};
        key = trimmed;
    }
    return table.contains(key, locale) ? table.text(key, locale) : QString();
}

} // namespace palvine
