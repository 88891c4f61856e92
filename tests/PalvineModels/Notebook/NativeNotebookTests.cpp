#include "PalvineModels/Notebook/NativeNoteRoute.h"
#include "PalvineModels/Notebook/NativeNotebookNote.h"

#include <QSet>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace palvine {

TEST(NativeNotebookNote, DecodesTheServiceNote)
{
    const QByteArray wire = R"({"id": "n1", "text": "Buy milk", "kind": "todo", "original_text": "buy milk pls",
                                "status": "open", "source": "todo", "created_at": "2024-05-01T08:00:00Z"})";
    const auto note = coding::decode<NativeNotebookNote>(wire, coding::wire);
    EXPECT_EQ(note.originalText, "buy milk pls");
    EXPECT_FALSE(note.dueAt || note.taskId);
    EXPECT_EQ(coding::decode<NativeNotebookNote>(coding::encodeToBytes(note, coding::wire), coding::wire), note);
    EXPECT_THROW(
        coding::decode<NativeNotebookNote>(QByteArray(wire).replace("original_text", "original"), coding::wire),
        DecodingError);
}

TEST(NativeNotebookNote, InitializerDefaults)
{
    struct Case {
        const char* kind;
        const char* source;
    };
    for (const Case& c : {Case{"todo", "todo"}, Case{"note", "idea"}, Case{"Todo", "idea"}}) {
        const NativeNotebookNote note("1", "Call Mum", c.kind, std::nullopt, "open", std::nullopt, std::nullopt,
                                      std::nullopt, "");
        EXPECT_EQ(note.source, c.source) << c.kind;
        EXPECT_EQ(note.originalText, "Call Mum");
    }
    const NativeNotebookNote given("1", "a", "todo", QStringLiteral("b"), "open", std::nullopt, std::nullopt,
                                   QStringLiteral("chat"), "");
    EXPECT_EQ(given.originalText, "b");
    EXPECT_EQ(given.source, "chat");
}

TEST(NativeNotebookNote, DueReadsInternetDateTimes)
{
    const std::pair<const char*, bool> cases[] = {{"2024-05-01T08:00:00Z", true},
                                                  {"2024-05-01T08:00:00.125+01:00", true},
                                                  {"2024-05-01", false},
                                                  {"01.05.2024", false}};
    for (const auto& [text, parses] : cases) {
        NativeNotebookNote note("1", "t", "todo", std::nullopt, "open", QString::fromLatin1(text), std::nullopt,
                                std::nullopt, "");
        EXPECT_EQ(note.due().has_value(), parses) << text;
    }
    NativeNotebookNote note("1", "t", "todo", std::nullopt, "open", QStringLiteral("2024-05-01T08:00:00.125+01:00"),
                            std::nullopt, std::nullopt, "");
    EXPECT_EQ(note.due()->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(7, 0, 0, 125), QTimeZone::utc()));
}

TEST(NativeNoteRoute, IdentifierRules)
{
    const std::pair<QString, bool> cases[] = {
        {"abc", true},
        {"Note_1:a-B9", true},
        {QString(256, 'x'), true},
        {QString(257, 'x'), false},
        {"", false},
        {"a b", false},
        {"a/b", false},
        {"a.b", false},
        {"café", false},
        {"abc\n", false},
    };
    for (const auto& [id, accepted] : cases)
        EXPECT_EQ(NativeNoteRoute::fromId(id).has_value(), accepted) << id.toStdString();
}

TEST(NativeNoteRoute, LinkRules)
{
    const std::pair<const char*, const char*> cases[] = {
        {"palvine://notes/n1", "n1"},           {"PALVINE://NOTES/n1", "n1"},
        {"palvine://notes/a:b-c_d", "a:b-c_d"}, {"palvine://notes", nullptr},
        {"palvine://notes/", nullptr},          {"palvine://notes/a/b", nullptr},
        {"palvine://notes/n1?x=1", nullptr},    {"palvine://notes/n1#top", nullptr},
        {"palvine://me@notes/n1", nullptr},     {"palvine://notes:8080/n1", nullptr},
        {"https://notes/n1", nullptr},          {"palvine://tasks/n1", nullptr},
        {"palvine://notes/a%2Fb", nullptr},     {"palvine://notes/a%20b", nullptr},
    };
    for (const auto& [url, id] : cases) {
        const auto route = NativeNoteRoute::fromURL(QUrl(QString::fromLatin1(url)));
        EXPECT_EQ(route.has_value(), id != nullptr) << url;
        if (route && id) {
            EXPECT_EQ(route->id(), id) << url;
        }
    }
}

TEST(NativeNoteRoute, URLRoundTripsAndEquality)
{
    for (const char* id : {"n1", "a:b", "Z-9_"}) {
        const auto route = NativeNoteRoute::fromId(id);
        EXPECT_EQ(route->url().toString(), QStringLiteral("palvine://notes/") + id);
        EXPECT_EQ(NativeNoteRoute::fromURL(route->url()), route) << id;
    }
    const QSet<NativeNoteRoute> routes{*NativeNoteRoute::fromId("n1"), *NativeNoteRoute::fromId("n1")};
    EXPECT_EQ(routes.size(), 1);
}

} // namespace palvine
