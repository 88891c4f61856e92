#include "PalvineKit/Shared/LifeIntents.h"

#include <QFile>
#include <QMap>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace palvine {
namespace {

// The desktop entry's groups: each group's keys and values.
QMap<QString, QMap<QString, QString>> readEntry(const QString& path)
{
    QMap<QString, QMap<QString, QString>> groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    QString group;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        groups[group][line.left(equals)] = line.mid(equals + 1);
    }
    return groups;
}

TEST(DesktopEntry, EveryActionStartsTheProgramWithALifeIntentItUnderstands)
{
    const auto groups = readEntry(QStringLiteral(PALVINE_DESKTOP_DIR "/app.palvine.Palvine.desktop"));
    ASSERT_TRUE(groups.contains(QStringLiteral("Desktop Entry")));
    const auto& entry = groups[QStringLiteral("Desktop Entry")];
    EXPECT_EQ(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("palvine"));
    // The icon and the file share the name the program gives as its desktop file name.
    EXPECT_EQ(entry.value(QStringLiteral("Icon")), QStringLiteral("app.palvine.Palvine"));
    EXPECT_TRUE(QSvgRenderer(QStringLiteral(PALVINE_DESKTOP_DIR "/app.palvine.Palvine.svg")).isValid());

    const QStringList actions = entry.value(QStringLiteral("Actions")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ASSERT_EQ(actions.size(), 1 + LifeIntents::allMoods().size());
    QList<IntentMood> moods;
    for (const QString& action : actions) {
        SCOPED_TRACE(action.toStdString());
        const auto& group = groups[QStringLiteral("Desktop Action ") + action];
        EXPECT_FALSE(group.value(QStringLiteral("Name")).isEmpty());
        const QStringList arguments = group.value(QStringLiteral("Exec")).split(QLatin1Char(' '));
        ASSERT_EQ(arguments.first(), QStringLiteral("palvine"));
        const std::optional<LifeIntentRequest> request = LifeIntents::fromArguments(arguments);
        ASSERT_TRUE(request.has_value());
        if (request->kind == LifeIntentRequest::Kind::logMood)
            moods.append(request->mood);
        else
            EXPECT_FALSE(request->text.has_value());
    }
    EXPECT_EQ(moods.size(), LifeIntents::allMoods().size());
    for (const IntentMood mood : LifeIntents::allMoods())
        EXPECT_TRUE(moods.contains(mood));
}

} // namespace
} // namespace palvine
