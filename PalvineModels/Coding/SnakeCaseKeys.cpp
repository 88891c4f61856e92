#include "PalvineModels/Coding/SnakeCaseKeys.h"

#include <QStringList>

namespace palvine::coding {

QString toSnakeCase(const QString& key)
{
    if (key.isEmpty())
        return key;
    // Words split where lower case turns upper, and where a run of capitals turns lower: the last
    // capital of the run starts the next word. The first character is assumed to start a word.
    QStringList words;
    qsizetype wordStart = 0;
    qsizetype searchFrom = 1;
    const qsizetype end = key.size();
    while (true) {
        qsizetype upper = searchFrom;
        while (upper < end && !key.at(upper).isUpper())
            ++upper;
        if (upper >= end)
            break;
        words.append(key.mid(wordStart, upper - wordStart));
        qsizetype lower = upper;
        while (lower < end && !key.at(lower).isLower())
            ++lower;
        if (lower >= end) {
            wordStart = upper;
            searchFrom = end;
            break;
        }
        if (lower == upper + 1) {
            wordStart = upper;
        } else {
            words.append(key.mid(upper, lower - 1 - upper));
            wordStart = lower - 1;
        }
        searchFrom = lower + 1;
    }
    words.append(key.mid(wordStart));
    for (QString& word : words)
        word = word.toLower();
    return words.join(u'_');
}

QString fromSnakeCase(const QString& key)
{
    qsizetype first = 0;
    while (first < key.size() && key.at(first) == u'_')
        ++first;
    if (first == key.size())
        return key;
    qsizetype last = key.size() - 1;
    while (last > first && key.at(last) == u'_')
        --last;

    const QString body = key.mid(first, last - first + 1);
    const QStringList components = body.split(u'_', Qt::SkipEmptyParts);
    QString joined;
    if (components.size() == 1) {
        joined = body; // no inner underscore: perhaps camel case already, left as it is
    } else {
        joined = components.first().toLower();
        for (qsizetype i = 1; i < components.size(); ++i) {
            const QString& part = components.at(i);
            joined += part.left(1).toUpper() + part.mid(1).toLower();
        }
    }
    return key.left(first) + joined + key.mid(last + 1);
}

bool fromSnakeCaseEquals(QStringView key, QStringView name)
{
    // The converted key begins with the key's first character or its lower case: most keys differ there.
    if (!key.isEmpty() && !name.isEmpty() && key[0].unicode() < 0x80 && name[0] != key[0] &&
        name[0] != key[0].toLower())
        return false;
    // Walks the conversion character by character and stops at the first difference. Case mapping
    // one character at a time matches the whole-string mapping for ASCII only: other keys convert whole.
    for (const QChar c : key) {
        if (c.unicode() >= 0x80)
            return fromSnakeCase(key.toString()) == name;
    }
    qsizetype first = 0;
    while (first < key.size() && key[first] == u'_')
        ++first;
    if (first == key.size())
        return key == name;
    qsizetype last = key.size() - 1;
    while (last > first && key[last] == u'_')
        --last;
    const QStringView body = key.sliced(first, last - first + 1);
    if (!body.contains(u'_'))
        return key == name;

    qsizetype at = 0;
    const auto matchNext = [&](QChar c) {
        if (at >= name.size() || name[at] != c)
            return false;
        ++at;
        return true;
    };
    for (qsizetype i = 0; i < first; ++i) {
        if (!matchNext(u'_'))
            return false;
    }
    qsizetype component = 0;
    bool atComponentStart = true;
    for (const QChar c : body) {
        if (c == u'_') {
            if (!atComponentStart)
                ++component;
            atComponentStart = true;
            continue;
        }
        // The first component is lower-cased; the others are capitalised.
        const QChar converted = atComponentStart && component > 0 ? c.toUpper() : c.toLower();
        atComponentStart = false;
        if (!matchNext(converted))
            return false;
    }
    for (qsizetype i = last + 1; i < key.size(); ++i) {
        if (!matchNext(u'_'))
            return false;
    }
    return at == name.size();
}

} // namespace palvine::coding
