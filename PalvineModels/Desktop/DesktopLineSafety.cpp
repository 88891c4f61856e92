#include "PalvineModels/Desktop/DesktopLineSafety.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace palvine {

namespace {

int graphemes(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

const QList<QRegularExpression>& forbidden()
{
    static const QList<QRegularExpression> patterns = [] {
        const QStringList sources{
            QStringLiteral(R"(\b(AI|IA|LLM|GPT|prompt|algorithm|algorithme|language model|modèle de langage)\b)"),
            QStringLiteral("模型|人工智能|算法|提示词|人工知能|言語モデル|アルゴリズム|プロンプト|인공지능|언어\\s*"
                           "모델|알고리즘|프롬프트"),
            QStringLiteral(
                R"(\b(forget about me|forgot me|waiting all day|waited all day|so lonely|so alone|lonely without you|where were you|where are you|missed you so much)\b)"),
            QStringLiteral("(忘了|忘记)(我|它|她|他)|等了?(你)?(一整天|一天|整整)|(好|很|太|真)(孤单|孤独|寂寞)|都不("
                           "理|管|要)(我|它|她|他)"),
            QStringLiteral(
                "私を忘れ|一日中.{0,12}待って|どうして.{0,12}(来ない|来てくれない)|いないと.{0,12}(寂し|孤独)"),
            QStringLiteral("나를.{0,8}잊|하루\\s*종일.{0,12}기다|왜.{0,12}(안\\s*와|오지\\s*않)|없어서.{0,12}외로"),
            QStringLiteral(
                "tu m['’]?as oubli|t['’]?attend(s|u|re)? toute la journée|si seul|seul(e)? sans toi|où (étais|es)-tu"),
        };
        QList<QRegularExpression> compiled;
        for (const QString& source : sources)
            compiled.append(QRegularExpression(source, QRegularExpression::CaseInsensitiveOption |
                                                           QRegularExpression::UseUnicodePropertiesOption));
        return compiled;
    }();
    return patterns;
}

bool frenchSpacing(const QString& line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c != u':' && c != u';' && c != u'?' && c != u'!')
            continue;
        if (i == 0 || line.at(i - 1) != QChar(0x00A0))
            return false;
    }
    return true;
}

} // namespace

bool DesktopLineSafety::allows(const QString& line, const QString& locale)
{
    if (line.isEmpty() || graphemes(line) > longestLine)
        return false;
    if (line.contains(u'\n'))
        return false;
    for (const QRegularExpression& pattern : forbidden()) {
        if (pattern.match(line).hasMatch())
            return false;
    }
    if (NativeCopy::resolve(QStringList{locale}) != QLatin1String("fr"))
        return true;
    return frenchSpacing(line);
}

} // namespace palvine
