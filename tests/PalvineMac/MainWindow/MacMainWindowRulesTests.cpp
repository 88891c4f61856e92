#include "PalvineMac/MainWindow/MacMainWindowRules.h"
#include "PalvineMac/MainWindow/MacRouting.h"
#include "PalvineMac/MainWindow/MacSidebarRow.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineModels/JSONValue.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace palvine {

namespace {

CompanionSummary companion(const QString& kit, qint64 days, const QByteArray& settings, bool preparing = false,
                           std::optional<QString> cover = std::nullopt)
{
    CompanionSummary summary;
    summary.id = QStringLiteral("pet_a");
    summary.name = QStringLiteral("Mochi");
    summary.resolvedKit = kit;
    summary.dayCount = days;
    summary.settings = JSONValue::decode(settings);
    if (preparing)
        summary.preparing = true;
    if (cover) {
        PetTemplateRef ref;
        ref.coverUrl = cover;
        summary.template_ = ref;
    }
    return summary;
}

} // namespace

TEST(MacMainWindowRules, AppearanceForcesOnlyTheExactWords)
{
    const QList<std::pair<QString, std::optional<ColorScheme>>> cases = {
        {QStringLiteral("dark"), ColorScheme::dark}, {QStringLiteral("light"), ColorScheme::light},
        {QStringLiteral("system"), std::nullopt},    {QString(), std::nullopt},
        {QStringLiteral("Dark"), std::nullopt},      {QStringLiteral("LIGHT"), std::nullopt},
    };
    for (const auto& [setting, scheme] : cases)
        EXPECT_EQ(MacMainWindowRules::appearance(setting), scheme) << setting.toStdString();
}

TEST(MacMainWindowRules, TheInspectorFollowsTheWidthOnlyWhenItMeans)
{
    struct Case {
        double previous;
        double width;
        bool first;
        bool fullscreen;
        std::optional<bool> inspector;
    };
    const QList<Case> cases = {
        {0, 700, true, false, false}, {0, 760, true, false, true},       {900, 700, false, false, false},
        {700, 900, false, false, {}}, {740, 700, false, false, {}},      {900, 700, false, true, {}},
        {0, 900, true, true, {}},     {760, 759.9, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MacMainWindowRules::inspectorAfterWidth(c.previous, c.width, c.first, c.fullscreen), c.inspector)
            << c.previous << " -> " << c.width;
    }
    EXPECT_FALSE(MacMainWindowRules::inspectorShown(false, true));
    EXPECT_TRUE(MacMainWindowRules::inspectorShown(true, true));
}

TEST(MacMainWindowRules, SheetsColumnsAndToolbarTakeTheirSizesFromTheWindow)
{
    using Frame = MacMainWindowRules::SheetFrame;
    const QList<std::tuple<QSizeF, Frame, Frame>> sheets = {
        {{1000, 700}, {820, 668}, {860, 668}},
        {{1400, 1000}, {1100, 720}, {1150, 850}},
        {{1200, 800}, {1020, 720}, {1020, 768}},
        {{20, 20}, {std::nullopt, 0}, {std::nullopt, 0}},
    };
    for (const auto& [window, inbox, catalogue] : sheets) {
        EXPECT_EQ(MacMainWindowRules::inboxSheet(window), inbox) << window.width();
        EXPECT_EQ(MacMainWindowRules::catalogueSheet(window), catalogue) << window.width();
    }
    EXPECT_EQ(MacMainWindowRules::titleBarToolbarMaximumWidth(1000), 640);
    EXPECT_EQ(MacMainWindowRules::titleBarToolbarMaximumWidth(600), 278);
    EXPECT_EQ(MacMainWindowRules::conversationWidth(899.5), 300);
    EXPECT_EQ(MacMainWindowRules::conversationWidth(900), 372);
    EXPECT_FALSE(MacMainWindowRules::compact(820));
    EXPECT_TRUE(MacMainWindowRules::compact(819.9));
}

TEST(MacMainWindowRules, BadgesKitsKeysAndTheDesktopSymbol)
{
    const QList<std::pair<int, QString>> badges = {{-1, QString()},
                                                   {0, QString()},
                                                   {1, QStringLiteral("1")},
                                                   {99, QStringLiteral("99")},
                                                   {100, QStringLiteral("99+")},
                                                   {150, QStringLiteral("99+")}};
    for (const auto& [count, text] : badges)
        EXPECT_EQ(MacMainWindowRules::badgeText(count), text) << count;
    for (const char* kit : {"human", "human@2", "memorial_cat"})
        EXPECT_TRUE(MacMainWindowRules::isPersonKit(QString::fromLatin1(kit))) << kit;
    for (const char* kit : {"dog", "", "a_human"})
        EXPECT_FALSE(MacMainWindowRules::isPersonKit(QString::fromLatin1(kit))) << kit;

    EXPECT_EQ(MacMainWindowRules::refreshKey(
                  {QStringLiteral("u1"), false, {QStringLiteral("c1"), QStringLiteral("c2")}, true}),
              QStringLiteral("u1-false-c1,c2-true"));
    EXPECT_EQ(MacMainWindowRules::refreshKey({}), QStringLiteral("-false--false"));

    const QPainterPath symbol = MacMainWindowRules::desktopSymbol(QRectF(0, 0, 20, 20));
    ASSERT_GT(symbol.elementCount(), 2);
    EXPECT_NEAR(symbol.elementAt(0).x, 2.5, 1e-9);
    EXPECT_NEAR(symbol.elementAt(0).y, 16.6667, 1e-3);
    EXPECT_NEAR(symbol.elementAt(1).x, 17.5, 1e-9);
}

TEST(MacRouting, ToolWordsGoToTheToolboxOrAMainWindow)
{
    using Place = MacRouting::ToolPlace;
    const QList<std::tuple<QString, bool, Place>> cases = {
        {QStringLiteral("timer"), true, Place::toolbox},    {QStringLiteral("gym"), true, Place::toolbox},
        {QStringLiteral("game:rps"), true, Place::toolbox}, {QStringLiteral("goodnight"), true, Place::toolbox},
        {QStringLiteral("rooms"), true, Place::mainWindow}, {QStringLiteral("trip"), true, Place::mainWindow},
        {QStringLiteral("Timer"), true, Place::mainWindow}, {QStringLiteral("timer"), false, Place::dropped},
        {QStringLiteral("rooms"), false, Place::dropped},
    };
    for (const auto& [word, selected, place] : cases)
        EXPECT_EQ(MacRouting::toolPlace(word, selected), place) << word.toStdString();

    using Kind = MacRouting::DetachKind;
    const QList<std::tuple<QString, bool, Kind, QSize>> detaches = {
        {QStringLiteral("timer"), true, Kind::toolWindow, {620, 700}},
        {QStringLiteral("weather"), true, Kind::toolWindow, {620, 700}},
        {QStringLiteral("focus"), true, Kind::focusWindow, {620, 700}},
        {QStringLiteral("water"), true, Kind::page, {620, 700}},
        {QStringLiteral("trip"), true, Kind::page, {940, 820}},
        {QStringLiteral("water"), false, Kind::none, {620, 700}},
    };
    for (const auto& [word, selected, kind, size] : detaches) {
        EXPECT_EQ(MacRouting::detachKind(word, selected), kind) << word.toStdString();
        EXPECT_EQ(MacRouting::pageWindowSize(word), size) << word.toStdString();
    }
    EXPECT_EQ(MacRouting::pageWindowKey(QStringLiteral("goodnight")), QStringLiteral("tool.goodnight"));
}

TEST(MacRouting, NavigationTargetsReadTheirKeysStrictly)
{
    using Kind = MacRouting::Target::Kind;
    struct Case {
        const char* json;
        Kind kind;
        const char* petID;
        const char* playbook;
        bool learnable;
    };
    const QList<Case> cases = {
        {R"({"type":"create"})", Kind::create, "", "", false},
        {R"({"type":"companion","pet_id":"p1","playbook":"skills","learnable":true})", Kind::companion, "p1", "skills",
         true},
        {R"({"type":"companion","pet_id":"p1","playbook":"skills","learnable":"true"})", Kind::companion, "p1",
         "skills", false},
        {R"({"type":"companion","pet_id":7,"playbook":3})", Kind::companion, "", "", false},
        {R"({"type":"Companion"})", Kind::other, "", "", false},
        {R"({"type":1})", Kind::other, "", "", false},
    };
    for (const Case& c : cases) {
        const MacRouting::Target target = MacRouting::readTarget(JSONValue::decode(c.json));
        EXPECT_EQ(target.kind, c.kind) << c.json;
        EXPECT_EQ(target.petID, QString::fromLatin1(c.petID)) << c.json;
        EXPECT_EQ(target.playbook, QString::fromLatin1(c.playbook)) << c.json;
        EXPECT_EQ(target.learnable, c.learnable) << c.json;
    }
    EXPECT_EQ(MacRouting::readTarget(std::nullopt).kind, Kind::none);

    using Action = MacRouting::PlaybookAction::Kind;
    const QList<std::tuple<QString, bool, Action>> playbooks = {
        {QStringLiteral("skills"), true, Action::learnableSkills},
        {QStringLiteral("skills"), false, Action::roomPage},
        {QStringLiteral("chat"), false, Action::chat},
        {QStringLiteral("wardrobe"), false, Action::roomPage},
        {QStringLiteral("rooms"), false, Action::roomPage},
        {QStringLiteral("focus"), false, Action::roomPage},
        {QStringLiteral("photo"), false, Action::roomTool},
        {QStringLiteral("moments"), false, Action::roomTool},
        {QString(), false, Action::nothing},
        {QStringLiteral("dance"), false, Action::nothing},
    };
    for (const auto& [playbook, learnable, action] : playbooks)
        EXPECT_EQ(MacRouting::playbookAction(playbook, learnable).kind, action) << playbook.toStdString();
}

TEST(MacRouting, OnlyOurOwnAddressesWithKnownHostsAreOpened)
{
    using Opened = MacRouting::OpenedURL;
    const QList<std::pair<const char*, Opened>> cases = {
        {"palvine://open", Opened::open},
        {"palvine://notes/n1", Opened::noteLink},
        {"palvine://companion/pet_a?scope=abc&surface=focus", Opened::companionLink},
        {"palvine://companion/", Opened::refused},
        {"palvine://settings/reset", Opened::refused},
        {"palvine://user@open", Opened::refused},
        {"palvine://open:8080", Opened::refused},
        {"https://open", Opened::refused},
        {"file:///etc/passwd", Opened::refused},
        {"javascript:alert(1)", Opened::refused},
        {"palvine:open", Opened::refused},
        {"", Opened::refused},
    };
    for (const auto& [url, opened] : cases)
        EXPECT_EQ(MacRouting::classifyOpenedURL(QString::fromLatin1(url)), opened) << url;
}

TEST(MacSidebarRow, RowsCarryStatusFlagsAndSafeCovers)
{
    const std::optional<QUrl> base = QUrl(QStringLiteral("https://api.example.com/"));
    const QString locale = QStringLiteral("en");
    struct Case {
        CompanionSummary summary;
        bool ready;
        QString status;
        bool building;
        bool atHome;
        bool person;
    };
    const QList<Case> cases = {
        {companion(QStringLiteral("dog"), 5, "{}"), false, QStringLiteral("Day 5"), false, true, false},
        {companion(QStringLiteral("dog"), 0, "{}"), false, QStringLiteral("Day 1"), false, true, false},
        {companion(QStringLiteral("dog"), -4, R"({"trip":null})"), false, QStringLiteral("Day 1"), false, true, false},
        {companion(QStringLiteral("dog"), 3, R"({"trip":{"to":"sea"}})"), false,
         QStringLiteral("Mochi is away on a trip"), false, false, false},
        {companion(QStringLiteral("dog"), 3, R"({"trip":false})"), false, QStringLiteral("Mochi is away on a trip"),
         false, false, false},
        {companion(QStringLiteral("memorial"), 3, R"({"trip":"x"})"), false, QStringLiteral("Mochi is travelling"),
         false, false, true},
        {companion(QStringLiteral("dog"), 3, "{}", true), false, QStringLiteral("Getting ready…"), true, false, false},
        {companion(QStringLiteral("human"), 3, "{}", true), true, QStringLiteral("Day 3"), false, false, true},
    };
    for (const Case& c : cases) {
        const MacSidebarRow row = MacSidebarRow::make(c.summary, base, c.ready, 2, locale);
        EXPECT_EQ(row.status, c.status) << c.status.toStdString();
        EXPECT_EQ(row.building, c.building) << c.status.toStdString();
        EXPECT_EQ(row.atHome, c.atHome) << c.status.toStdString();
        EXPECT_EQ(row.person, c.person) << c.status.toStdString();
        EXPECT_FALSE(row.departed);
        EXPECT_EQ(row.unread, 2);
    }

    const QList<std::pair<std::optional<QString>, std::optional<QUrl>>> covers = {
        {QStringLiteral("/media/c.png"), QUrl(QStringLiteral("https://api.example.com/media/c.png"))},
        {QStringLiteral("https://cdn.example.com/c.png"), QUrl(QStringLiteral("https://cdn.example.com/c.png"))},
        {QStringLiteral("file:///home/user/.ssh/id_rsa"), std::nullopt},
        {QStringLiteral("http://cdn.example.com/c.png"), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [cover, expected] : covers) {
        const MacSidebarRow row =
            MacSidebarRow::make(companion(QStringLiteral("dog"), 1, "{}", false, cover), base, false, 0, locale);
        EXPECT_EQ(row.cover, expected) << cover.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(MacSidebarRow, TheFilterMatchesTrimmedNamesCaseInsensitively)
{
    QList<MacSidebarRow> rows;
    for (const char* name : {"Ella", "Gabriella", "Bo"}) {
        MacSidebarRow row;
        row.id = QString::fromLatin1(name).toLower();
        row.name = QString::fromLatin1(name);
        rows.append(row);
    }
    const QList<std::pair<QString, QStringList>> cases = {
        {QString(), {"ella", "gabriella", "bo"}},
        {QStringLiteral("   "), {"ella", "gabriella", "bo"}},
        {QStringLiteral(" ella\t"), {"ella", "gabriella"}},
        {QStringLiteral("BO"), {"bo"}},
        {QStringLiteral("ella\n"), {}},
        {QStringLiteral("zz"), {}},
    };
    for (const auto& [filter, ids] : cases) {
        QStringList found;
        for (const MacSidebarRow& row : MacSidebarRow::filtered(rows, filter))
            found.append(row.id);
        EXPECT_EQ(found, ids) << filter.toStdString();
    }
}

TEST(MacWindowContext, LeavingTheRoomClosesItsPanelsAndDraftsAreAppended)
{
    MacWindowContext context;
    context.setPlayPresented(true);
    context.setToolboxPresented(true);
    context.setInboxPresented(true);
    QSignalSpy changes(&context, &MacWindowContext::changed);
    context.setDestination(MacWindowContext::Destination::companions);
    EXPECT_EQ(changes.count(), 0) << "an unchanged destination notifies nobody";
    EXPECT_TRUE(context.toolboxPresented());
    context.setDestination(MacWindowContext::Destination::memories);
    EXPECT_FALSE(context.playPresented());
    EXPECT_FALSE(context.toolboxPresented());
    EXPECT_TRUE(context.inboxPresented()) << "the inbox is not a panel of the room";

    context.setAccount(QStringLiteral("u1"));
    context.setInboxPresented(true);
    context.setAccount(QStringLiteral("u1"));
    EXPECT_TRUE(context.inboxPresented());
    context.setAccount(QStringLiteral("u2"));
    EXPECT_FALSE(context.inboxPresented());

    const QList<std::tuple<QString, QString, QString>> drafts = {
        {QString(), QStringLiteral("hello"), QStringLiteral("hello")},
        {QStringLiteral("  "), QStringLiteral("hello"), QStringLiteral("hello")},
        {QStringLiteral("my words"), QStringLiteral("note"), QStringLiteral("my words\nnote")},
        {QStringLiteral("my words"), QString(), QStringLiteral("my words")},
    };
    for (const auto& [before, added, after] : drafts) {
        context.setDraft(QStringLiteral("p"), before);
        context.appendToDraft(QStringLiteral("p"), added);
        EXPECT_EQ(context.draft(QStringLiteral("p")), after) << before.toStdString();
    }
    MacWindowContext other;
    EXPECT_NE(other.id(), context.id());
}

} // namespace palvine
