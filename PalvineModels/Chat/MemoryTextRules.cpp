#include "PalvineModels/Chat/MemoryTextRules.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace palvine {

namespace {

QRegularExpression wordPattern(const char* pattern)
{
    return QRegularExpression(QString::fromUtf8(pattern), QRegularExpression::CaseInsensitiveOption |
                                                              QRegularExpression::UseUnicodePropertiesOption);
}

// Only the English words are bounded; the other languages match inside longer words too.
const QRegularExpression& healthPattern()
{
    static const QRegularExpression pattern = wordPattern(
        "\\b(health|diagnos\\w*|medicat\\w*|illness|disease|diabet\\w*|asthma|surgery|hospital|cancer|therap\\w*)\\b"
        "|健康|诊断|用药|疾病|糖尿病|哮喘|手术|住院|癌症|santé|médicament|maladie|健康|診断|服薬|病気|건강|진단|약물|"
        "질병");
    return pattern;
}

const QRegularExpression& worryPattern()
{
    static const QRegularExpression pattern =
        wordPattern("\\b(worr\\w*|stress\\w*|sad\\w*|anxious|lonely|fear\\w*)\\b"
                    "|担心|压力|难过|焦虑|孤独|害怕|inquiet|stress|triste|寂し|不安|心配|걱정|불안|외로");
    return pattern;
}

const QRegularExpression& hobbyPattern()
{
    static const QRegularExpression pattern = wordPattern(
        "\\b(hobb\\w*|learn\\w*|music|guitar|read\\w*|film\\w*|book\\w*|paint\\w*|cook\\w*)\\b"
        "|爱好|兴趣|在学|音乐|吉他|阅读|电影|看书|画画|烹饪|loisir|musique|lecture|趣味|音楽|読書|취미|음악|독서");
    return pattern;
}

bool mentions(const QString& content, const QRegularExpression& pattern)
{
    return pattern.match(content).hasMatch();
}

// An internet date-time (RFC 3339), with or without fractional seconds; nothing looser.
std::optional<QDateTime> internetDateTime(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})\\z"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

} // namespace

bool isHealthMemory(const CompanionMemory& memory)
{
    return memory.category == QLatin1String("health") || mentions(memory.content, healthPattern());
}

NativeMemoryGroup nativeGroup(const CompanionMemory& memory)
{
    const QString& category = memory.category;
    if (category == QLatin1String("person") || category == QLatin1String("name"))
        return NativeMemoryGroup::people;
    if (memory.kind == QLatin1String("thread") || category == QLatin1String("date"))
        return NativeMemoryGroup::plans;
    if (category == QLatin1String("health"))
        return NativeMemoryGroup::mind;
    if (mentions(memory.content, healthPattern()) || mentions(memory.content, worryPattern()))
        return NativeMemoryGroup::mind;
    if (category != QLatin1String("boundary") && mentions(memory.content, hobbyPattern()))
        return NativeMemoryGroup::interests;
    if (category == QLatin1String("preference") || category == QLatin1String("boundary") ||
        category == QLatin1String("habit"))
        return NativeMemoryGroup::likes;
    return NativeMemoryGroup::mind;
}

NativeChatMemory nativeChatMemory(const CompanionMemory& memory)
{
    NativeChatMemory result;
    result.id = memory.id;
    result.content = memory.content;
    result.group = nativeGroup(memory);
    if (isHealthMemory(memory))
        result.sensitivity = NativeMemorySensitivity::health;
    else if (memory.category == QLatin1String("boundary"))
        result.sensitivity = NativeMemorySensitivity::boundary;
    else
        result.sensitivity = NativeMemorySensitivity::ordinary;
    result.createdAt = distantPast();
    if (memory.createdAt) {
        if (const auto parsed = internetDateTime(*memory.createdAt))
            result.createdAt = *parsed;
    }
    result.seen = false;
    if (memory.pinned.value_or(false))
        result.pinnedMessageID = memory.sourceMessageId;
    if (memory.evidence)
        result.speaker = (*memory.evidence)["speaker"].string();
    return result;
}

} // namespace palvine
