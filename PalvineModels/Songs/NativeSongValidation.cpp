#include "PalvineModels/Songs/NativeSongValidation.h"

#include "PalvineModels/SafeInteger.h"

#include <QRegularExpression>

namespace palvine {

namespace {

constexpr qsizetype lyricsMaxUnits = 2000;
constexpr qint64 lineMaxScalars = 90;

// A limit truncated toward zero; absent when it is no number or does not fit 64 bits (such as 1e300).
std::optional<qint64> limit(const JSONValue& value)
{
    if (value.kind() != JSONValue::Kind::number)
        return std::nullopt;
    return truncatedInt64(value.number());
}

qint64 scalarCount(const QString& text)
{
    qint64 count = 0;
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate())
            ++it;
        ++count;
    }
    return count;
}

bool isNewline(char32_t c)
{
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isWhiteSpace(char32_t c)
{
    // The White_Space property.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

QString trimmedWhiteSpace(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    qsizetype begin = 0;
    qsizetype end = scalars.size();
    while (begin < end && isWhiteSpace(scalars[begin]))
        ++begin;
    while (end > begin && isWhiteSpace(scalars[end - 1]))
        --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()) + begin, end - begin);
}

QStringList lyricLines(const QString& lyrics)
{
    QStringList lines;
    QString piece;
    const auto flush = [&] {
        const QString line = trimmedWhiteSpace(piece);
        if (!line.isEmpty())
            lines.append(line);
        piece.clear();
    };
    for (const uint c : lyrics.toUcs4()) {
        if (isNewline(c))
            flush();
        else
            piece += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
    }
    flush();
    return lines;
}

qint64 measure(const QString& line, const QString& language)
{
    if (language == QLatin1String("zh") || language == QLatin1String("ja") || language == QLatin1String("ko")) {
        qint64 count = 0;
        for (const uint c : line.normalized(QString::NormalizationForm_C).toUcs4()) {
            if (!isWhiteSpace(c))
                ++count;
        }
        return count;
    }
    qint64 words = 0;
    bool inWord = false;
    for (const uint c : line.toUcs4()) {
        const bool space = isWhiteSpace(c);
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

} // namespace

std::optional<QString> NativeSongValidation::problem(const QString& title, const QString& lyrics,
                                                     const QString& language, const JSONValue& options)
{
    const QString trimmedTitle = trimmedWhiteSpace(title);
    if (trimmedTitle.isEmpty())
        return QStringLiteral("title");
    if (options.kind() != JSONValue::Kind::object)
        return QStringLiteral("title");
    const JSONValue titleValue = options["title_max_chars"];
    const auto titleMax = limit(titleValue);
    if (!titleMax || !(titleValue.number() > 0) || scalarCount(trimmedTitle) > *titleMax)
        return QStringLiteral("title");

    // Checked before splitting, so an oversized text is never walked.
    if (lyrics.size() > lyricsMaxUnits)
        return QStringLiteral("line_long");
    const QStringList lines = lyricLines(lyrics);
    const qint64 lineCount = lines.size();

    const JSONValue minValue = options["lines_min"];
    const auto linesMin = limit(minValue);
    if (!linesMin || !(minValue.number() > 0) || lineCount < *linesMin)
        return QStringLiteral("lines");
    const JSONValue maxValue = options["lines_max"];
    std::optional<qint64> linesMax = maxValue.kind() == JSONValue::Kind::number ? limit(maxValue) : qint64(0);
    if (!linesMax || lineCount > *linesMax)
        return QStringLiteral("lines");

    const JSONValue limits = options["line_limits"];
    if (limits.kind() != JSONValue::Kind::object || limits.object().isEmpty() || !limits.object().contains(language))
        return QStringLiteral("line_long");
    const JSONValue lineValue = limits.object().value(language);
    const auto lineMax = limit(lineValue);
    if (!lineMax || !(lineValue.number() > 0))
        return QStringLiteral("line_long");

    for (const QString& line : lines) {
        if (measure(line, language) > *lineMax || scalarCount(line) > lineMaxScalars)
            return QStringLiteral("line_long");
    }
    return std::nullopt;
}

} // namespace palvine
