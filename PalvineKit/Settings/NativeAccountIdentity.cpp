#include "PalvineKit/Settings/NativeAccountIdentity.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUuid>

#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace palvine {

namespace {

int characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// The text in Latin letters without diacritics; the text itself when a transform gives nothing.
QString latin(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    // A transliterator of its own per call: ICU's are not safe to share between threads.
    const std::unique_ptr<icu::Transliterator> toLatin(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("Any-Latin; NFD; [:Nonspacing Mark:] Remove; NFC"), UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !toLatin)
        return text;
    icu::UnicodeString value(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
    toLatin->transliterate(value);
    const QString result(reinterpret_cast<const QChar*>(value.getBuffer()), value.length());
    return result.isEmpty() ? text : result;
}

} // namespace

NativeAccountIdentity::NativeAccountIdentity(const QString& name, const QString& email, const QString& locale)
{
    const QString trimmed = name.trimmed();
    editableName = looksLikePersonName(trimmed) ? trimmed : QString();
    const QString address = email.trimmed();
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    const QString localPart = at < 0 ? address : address.left(at);
    if (!editableName.isEmpty()) {
        displayName = editableName;
    } else if (looksLikePersonName(localPart)) {
        displayName = localPart;
    } else {
        displayName = NativeCopy::text(QStringLiteral("r3.me"), locale);
        needsName = true;
    }
}

bool NativeAccountIdentity::looksLikePersonName(const QString& text)
{
    if (text.isEmpty())
        return false;
    static const QRegularExpression uuid(
        QStringLiteral("\\A[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\z"));
    if (uuid.match(text).hasMatch())
        return false;
    const QString lower = text.toLower();
    static const QRegularExpression handle(QStringLiteral("\\A[a-z0-9_-]*[0-9][a-z0-9_-]*\\z"));
    if (characterCount(lower) >= 8 && handle.match(lower).hasMatch())
        return false;
    static const QRegularExpression hex(QStringLiteral("\\A[a-f0-9]{8,}\\z"));
    return !hex.match(lower).hasMatch();
}

QString NativeAccountIdentity::initials(const QString& text, bool single)
{
    if (single) {
        if (text.isEmpty())
            return {};
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        const qsizetype end = finder.toNextBoundary();
        return text.left(end < 0 ? text.size() : end).toUpper();
    }
    static const QRegularExpression separators(QStringLiteral("[\\s._-]+"));
    const QStringList words = latin(text).split(separators, Qt::SkipEmptyParts);
    QString result;
    for (qsizetype index = 0; index < std::min<qsizetype>(2, words.size()); ++index)
        result += words[index].left(words[index].at(0).isHighSurrogate() ? 2 : 1);
    return result.toUpper();
}

} // namespace palvine
