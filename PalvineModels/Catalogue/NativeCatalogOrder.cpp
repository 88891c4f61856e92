#include "PalvineModels/Catalogue/NativeCatalogOrder.h"

#include <algorithm>

namespace palvine {

namespace {

QList<CatalogTemplate> featuredFirst(const QList<CatalogTemplate>& list, const std::optional<QString>& featured)
{
    if (!featured)
        return list;
    const auto first =
        std::find_if(list.cbegin(), list.cend(), [&](const CatalogTemplate& entry) { return entry.id == *featured; });
    if (first == list.cend())
        return list;
    QList<CatalogTemplate> result{*first};
    for (const CatalogTemplate& entry : list) {
        if (entry.id != *featured)
            result.append(entry);
    }
    return result;
}

// White space and line breaks: the Unicode separators, tab and U+000A..U+000D, U+0085.
bool isBlank(QChar c)
{
    const char16_t unit = c.unicode();
    if (unit == 0x09 || (unit >= 0x0A && unit <= 0x0D) || unit == 0x85)
        return true;
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString trimmedBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QList<CatalogTemplate> NativeCatalogOrder::family(const QList<CatalogTemplate>& templates, bool person)
{
    QList<CatalogTemplate> result;
    for (const CatalogTemplate& entry : templates) {
        const QString kit = entry.kit.value_or(QString());
        if (person ? CatalogTemplate::isPersonKit(kit) : CatalogTemplate::isPetKit(kit))
            result.append(entry);
    }
    return result;
}

QList<CatalogTemplate> NativeCatalogOrder::home(const QList<CatalogTemplate>& templates, const QStringList& firstPets,
                                                const std::optional<QString>& featured)
{
    QList<CatalogTemplate> available;
    for (const CatalogTemplate& entry : templates) {
        if (!entry.opensAt)
            available.append(entry);
    }

    QList<CatalogTemplate> pets = family(available, false);
    const auto rank = [&](const CatalogTemplate& entry) {
        const qsizetype position = firstPets.indexOf(entry.id);
        return position < 0 ? firstPets.size() : position;
    };
    std::stable_sort(pets.begin(), pets.end(),
                     [&](const CatalogTemplate& a, const CatalogTemplate& b) { return rank(a) < rank(b); });
    const QList<CatalogTemplate> people = featuredFirst(family(available, true), featured);

    const qsizetype peopleTaken = std::min<qsizetype>(4 - std::min<qsizetype>(pets.size(), 2), people.size());
    const qsizetype petsTaken = std::min<qsizetype>(4 - peopleTaken, pets.size());

    QList<CatalogTemplate> chosen;
    for (qsizetype i = 0; i < std::max(peopleTaken, petsTaken); ++i) {
        if (i < peopleTaken)
            chosen.append(people.at(i));
        if (i < petsTaken)
            chosen.append(pets.at(i));
    }
    return featuredFirst(chosen, featured);
}

QString NativeCatalogOrder::defaultName(const QString& name)
{
    QString cut = trimmedBlanks(name).left(12);
    // Decoding the units again turns a surrogate left without its partner (a character cut in two
    // by the limit) into the replacement character.
    for (qsizetype i = 0; i < cut.size(); ++i) {
        const QChar unit = cut.at(i);
        if (unit.isHighSurrogate() && i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (unit.isSurrogate())
            cut[i] = QChar(QChar::ReplacementCharacter);
    }
    return trimmedBlanks(cut);
}

} // namespace palvine
