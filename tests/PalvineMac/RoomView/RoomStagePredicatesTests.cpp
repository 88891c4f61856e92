#include "PalvineMac/RoomView/RoomStagePredicates.h"

#include "PalvineModels/Coding/JSONCoding.h"
#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/Routes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace palvine;
using namespace palvine::RoomStagePredicates;

namespace {

// A stage at rest in the owning window: idle loop playing, nothing else going on.
Facts resting()
{
    Facts facts;
    facts.ownsPlayback = true;
    facts.coreActive = true;
    facts.currentSlot = 0;
    facts.currentKind = QStringLiteral("idle");
    facts.bondKnownAndOn = true;
    return facts;
}

// The local service's stock companion with `packJSON` as its pack and `templateCover` on its template.
CompanionDetail detailWith(const QByteArray& packJSON, const char* templateCover = nullptr)
{
    QJsonObject detail = QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                            QStringLiteral("companion-detail.json")))
                             .object();
    if (!packJSON.isEmpty())
        detail.insert("pack", QJsonDocument::fromJson(packJSON).object());
    QJsonObject pet = detail.value("pet").toObject();
    QJsonObject reference = pet.value("template").toObject();
    if (templateCover)
        reference.insert("cover_url", QString::fromUtf8(templateCover));
    else
        reference.remove("cover_url");
    pet.insert("template", reference);
    detail.insert("pet", pet);
    return coding::decode<CompanionDetail>(JSONValue(QJsonValue(detail)), coding::wire);
}

QByteArray filmPack(const char* head, const char* hubPoster = R"("/hub.png")")
{
    return QByteArray(R"({"pet":{},"hub":{"width":1,"height":1,"poster_url":)") + hubPoster +
           R"(},"clips":[],"mode":"film","interactions":[],"scenes":[{"id":"living_base","room_id":"living_room",)"
           R"("look_id":"base","keyframe_url":"/key.jpg","empty_keyframe_url":"https://cdn.example/empty.jpg",)"
           R"("width":1,"height":1,"clips":[],"zones":{"head":)" +
           head + "}}]}";
}

} // namespace

TEST(RoomStagePredicates, TheStageIsBusyUnlessEveryConditionHolds)
{
    struct Case {
        const char* name;
        std::function<void(Facts&)> change;
        bool busy;
        bool touchBlocked;
    };
    const Case cases[] = {
        {"at rest", [](Facts&) {}, false, false},
        {"another window owns", [](Facts& f) { f.ownsPlayback = false; }, true, true},
        {"a skill performs", [](Facts& f) { f.skillPerforming = true; }, true, true},
        {"scene changing", [](Facts& f) { f.changingScene = true; }, true, true},
        {"sending", [](Facts& f) { f.sending = true; }, true, true},
        {"welcome voice", [](Facts& f) { f.welcomeVoiceBusy = true; }, true, true},
        {"core suspended", [](Facts& f) { f.coreActive = false; }, true, true},
        {"no slot", [](Facts& f) { f.currentSlot = -1; }, true, true},
        {"board game", [](Facts& f) { f.boardGame = true; }, true, true},
        {"goodnight", [](Facts& f) { f.goodnight = true; }, true, true},
        {"gym", [](Facts& f) { f.gymExercise = true; }, true, true},
        {"away", [](Facts& f) { f.tripAway = true; }, true, true},
        {"travelling", [](Facts& f) { f.tripTransition = true; }, true, true},
        {"play sheet", [](Facts& f) { f.playPresented = true; }, true, true},
        {"life page", [](Facts& f) { f.lifePage = true; }, true, true},
        {"tray alone", [](Facts& f) { f.playTrayPresented = true; }, false, false},
        {"reduce motion alone", [](Facts& f) { f.reduceMotion = true; }, false, false},
        {"tray with reduce motion",
         [](Facts& f) {
             f.playTrayPresented = true;
             f.reduceMotion = true;
         },
         true, true},
        {"another clip", [](Facts& f) { f.currentKind = QStringLiteral("happy"); }, true, true},
        {"no clip kind", [](Facts& f) { f.currentKind.reset(); }, true, true},
        {"features unknown", [](Facts& f) { f.bondKnownAndOn = false; }, false, true},
        {"composer focused", [](Facts& f) { f.composerFocused = true; }, false, true},
        {"voice", [](Facts& f) { f.voiceActive = true; }, false, true},
        {"photo sheet", [](Facts& f) { f.photoPresented = true; }, false, true},
        {"composer play", [](Facts& f) { f.composerPlay = true; }, false, true},
        {"arriving", [](Facts& f) { f.arrivalInProgress = true; }, false, true},
        {"window in the background", [](Facts& f) { f.sceneActive = false; }, false, true},
    };
    for (const Case& c : cases) {
        Facts facts = resting();
        c.change(facts);
        EXPECT_EQ(stageBusy(facts), c.busy) << c.name;
        EXPECT_EQ(touchBlocked(facts), c.touchBlocked) << c.name;
    }
}

TEST(RoomStagePredicates, TheFocalPointIsTheCentreOfAFourNumberHeadBox)
{
    const struct {
        const char* head;
        double focal;
    } cases[] = {
        {"[0.2, 0.1, 0.3, 0.4]", 0.35},     {"[0.2, 0.1]", 0.5},  {R"(["x", 0.1, 0.3, 0.4])", 0.15},
        {"[0.2, 0.1, 0.3, 0.4, 0.5]", 0.5}, {R"({"x": 1})", 0.5},
    };
    for (const auto& c : cases) {
        const CompanionDetail detail = detailWith(filmPack(c.head));
        EXPECT_DOUBLE_EQ(mediaFocalX(filmedScene(detail)), c.focal) << c.head;
    }
    QByteArray notFilmed = filmPack("[0.2, 0.1, 0.3, 0.4]");
    notFilmed.replace(R"("mode":"film")", R"("mode":"hub")");
    EXPECT_FALSE(filmedScene(detailWith(notFilmed)));
    EXPECT_DOUBLE_EQ(mediaFocalX(filmedScene(detailWith(notFilmed))), 0.5);
}

TEST(RoomStagePredicates, PicturesResolveAgainstTheServiceAndSkipWhatCannotBeUsed)
{
    const QUrl base(QStringLiteral("https://service.example/"));
    const CompanionDetail filmed = detailWith(filmPack("[0,0,1,1]"), "covers/t.png");
    EXPECT_EQ(scenePosterURLs(filmed, false, base),
              (QList<QUrl>{QUrl(QStringLiteral("https://service.example/key.jpg")),
                           QUrl(QStringLiteral("https://service.example/hub.png"))}));
    // Away: the empty room stands in for the keyframe, and no cover shows.
    EXPECT_EQ(scenePosterURLs(filmed, true, base).value(0), QUrl(QStringLiteral("https://cdn.example/empty.jpg")));
    EXPECT_TRUE(companionCoverURLs(filmed, QStringLiteral("/listed.png"), true, base).isEmpty());
    EXPECT_EQ(companionCoverURLs(filmed, QStringLiteral("/listed.png"), false, base),
              (QList<QUrl>{QUrl(QStringLiteral("https://service.example/covers/t.png")),
                           QUrl(QStringLiteral("https://service.example/listed.png"))}));

    // Plain http from elsewhere and text that is no address are left out without losing the rest.
    QByteArray hub = filmPack("[0,0,1,1]", R"("http://elsewhere.example/p.png")");
    hub.replace(R"("/key.jpg")", R"("http://[bad")");
    EXPECT_TRUE(scenePosterURLs(detailWith(hub), false, base).isEmpty());
    EXPECT_EQ(companionCoverURLs(detailWith(QByteArray()), QStringLiteral("/listed.png"), false, base).size(), 1);
    EXPECT_TRUE(scenePosterURLs(std::nullopt, false, base).isEmpty());
}
