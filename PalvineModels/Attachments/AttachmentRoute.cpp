#include "PalvineModels/Attachments/AttachmentRoute.h"

#include "PalvineModels/Core/PalvineError.h"

#include <QTextBoundaryFinder>

namespace palvine {

namespace {

constexpr qsizetype kMaximumCharacters = 200;

// User-perceived characters (grapheme clusters), stopping once past the limit.
qsizetype characterCount(const QString& text, qsizetype limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count > limit)
            break;
    }
    return count;
}

bool hasRefusedCharacter(const QString& piece)
{
    for (qsizetype i = 0; i < piece.size(); ++i) {
        char32_t scalar = piece.at(i).unicode();
        if (QChar::isHighSurrogate(scalar) && i + 1 < piece.size() && piece.at(i + 1).isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(piece.at(i), piece.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(scalar)) {
            return true; // a lone surrogate is no Unicode scalar: refused like a control character
        }
        const QChar::Category category = QChar::category(scalar);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
        switch (scalar) {
        case U'/':
        case U'\\':
        case U'?':
        case U'#':
        case U'%':
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

bool AttachmentRoute::isAcceptedPiece(const QString& piece)
{
    if (piece.isEmpty() || piece == u"." || piece == u"..")
        return false;
    if (hasRefusedCharacter(piece))
        return false;
    return characterCount(piece, kMaximumCharacters) <= kMaximumCharacters;
}

QString AttachmentRoute::path(const QString& petID, const QString& kind, const QString& id, bool media)
{
    if (kind != u"photo" && kind != u"memory" && kind != u"song")
        throw PalvineError::invalidResponse();
    if (!isAcceptedPiece(petID) || !isAcceptedPiece(id))
        throw PalvineError::invalidResponse();
    QString path =
        QStringLiteral("api/native/v1/companions/") + petID + QStringLiteral("/attachments/") + kind + u'/' + id;
    if (media)
        path += QStringLiteral("/media");
    return path;
}

} // namespace palvine
