#include "PalvineModels/Text/NativeCopyTable.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace palvine {
namespace {

// One repeated or malformed text empties the whole table, so the bundled fragments are checked here:
// a merge that brings the same key twice fails this test and names both fragments.
TEST(NativeCopyBundle, EveryFragmentReadsAndNoKeyIsGivenTwice)
{
    const QDir folder(QStringLiteral(":/PalvineModels/native-strings"));
    const QStringList names = folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());
    QHash<QString, QString> owner; // "language/key" -> fragment
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        ASSERT_TRUE(document.isObject()) << name.toStdString() << ": " << error.errorString().toStdString();
        const QJsonObject languages = document.object();
        for (auto language = languages.begin(); language != languages.end(); ++language) {
            const QJsonObject keys = language.value().toObject();
            for (auto key = keys.begin(); key != keys.end(); ++key) {
                const QString id = language.key() + u'/' + key.key();
                EXPECT_TRUE(key.value().isString()) << id.toStdString() << " in " << name.toStdString();
                if (owner.contains(id))
                    ADD_FAILURE() << id.toStdString() << " is given by " << owner.value(id).toStdString() << " and "
                                  << name.toStdString();
                owner.insert(id, name);
            }
        }
    }
    EXPECT_FALSE(NativeCopyTable::shared().isEmpty());
}

} // namespace
} // namespace palvine
