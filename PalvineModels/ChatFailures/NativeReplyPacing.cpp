#include "PalvineModels/ChatFailures/NativeReplyPacing.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace palvine {

namespace {

// The user-perceived characters of `text`.
std::vector<QString> characters(const QString& text)
{
    std::vector<QString> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        result.push_back(text.mid(start, end - start));
        start = end;
    }
    return result;
}

bool isOneOf(const QString& character, const char16_t* set)
{
    return character.size() == 1 &&
           std::u16string_view(set).find(character.at(0).unicode()) != std::u16string_view::npos;
}

bool isBreak(const QString& c)
{
    return isOneOf(c, u"\u3002\uFF01\uFF1F.!?\u2026\n");
}

bool isClosing(const QString& c)
{
    return isOneOf(c, u"\u201D\u2019\"\u300D\u300F)\uFF09");
}

bool isWhiteSpace(const QString& c)
{
    return !c.isEmpty() && (c.at(0).isSpace() || c == QLatin1String("\r\n"));
}

bool isASCIILetterOrNumber(const QString& c)
{
    return c.size() == 1 && c.at(0).unicode() < 0x80 && c.at(0).isLetterOrNumber();
}

QString join(const std::vector<QString>& c, size_t from, size_t to)
{
    QString result;
    for (size_t k = from; k < to; ++k)
        result += c[k];
    return result;
}

} // namespace

NativeReplyPacing::NativeReplyPacing(const QString& reply)
{
    if (reply.trimmed().isEmpty())
        return;
    const std::vector<QString> c = characters(reply);
    const size_t n = c.size();
    size_t start = 0;
    size_t i = 0;
    while (bubbles.size() < 2 && i < n) {
        // A full stop between a character and an ASCII letter or digit ("2.5", "a.b") is no sentence end.
        const bool keptStop = c[i] == QLatin1String(".") && i > 0 && i + 1 < n && !isWhiteSpace(c[i + 1]) &&
                              isASCIILetterOrNumber(c[i + 1]);
        if (!isBreak(c[i]) || keptStop) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < n && (isBreak(c[j]) || isClosing(c[j])))
            ++j;
        if (j >= n)
            break;
        while (j < n && isWhiteSpace(c[j]))
            ++j;
        if (j >= n)
            break;
        const QString piece = join(c, start, j);
        if (!piece.trimmed().isEmpty()) {
            bubbles.append(piece);
            start = j;
        }
        i = j;
    }
    if (start < n)
        bubbles.append(join(c, start, n));
}

double NativeReplyPacing::delay(const QString& bubble)
{
    qsizetype count = 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, bubble);
    while (finder.toNextBoundary() != -1 && count < 100)
        ++count;
    return std::min(0.4 + 0.04 * double(count), 1.6);
}

} // namespace palvine
