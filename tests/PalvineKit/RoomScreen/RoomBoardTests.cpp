#include "PalvineKit/RoomScreen/NativeRoomBoard.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "tests/support/ViewHarness.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace palvine {
namespace {

// A matte whose companion fills the middle fifth of the frame, top to bottom.
TouchMatte middleFigure()
{
    std::vector<quint8> alpha(10 * 10, 0);
    for (int r = 0; r < 10; ++r)
        for (int c = 4; c < 6; ++c)
            alpha[r * 10 + c] = 255;
    return TouchMatte(10, 10, alpha);
}

TEST(RoomBoardRules, SideAreaAndSubject)
{
    const std::pair<double, double> sides[] = {{639, 140}, {640, 160}, {2000, 280}, {120, 40.8}, {1000, 180}};
    for (const auto& [width, side] : sides)
        EXPECT_NEAR(NativeRoomBoard::side(width), side, 1e-9) << width;
    EXPECT_EQ(NativeRoomBoard::hangingArea({1000, 700}, 100, 180), QRectF(12, 100, 976, 420));
    EXPECT_EQ(NativeRoomBoard::hangingArea({20, 100}, 100, 180), QRectF(12, 100, 0, 0));

    const QSizeF area(1000, 500);
    EXPECT_EQ(NativeRoomBoard::subject(std::nullopt, area, 2, 0.5), QRectF(0, 0, 1000, 500));
    EXPECT_EQ(NativeRoomBoard::subject(middleFigure(), area, 0, 0.5), QRectF(0, 0, 1000, 500));
    EXPECT_EQ(NativeRoomBoard::subject(TouchMatte(2, 2, {0, 0, 0, 0}), area, 2, 0.5), QRectF(0, 0, 1000, 500));
    // The video covers the area exactly at aspect 2: columns 4 to 6 of 10 are x 400 to 600.
    EXPECT_EQ(NativeRoomBoard::subject(middleFigure(), area, 2, 0.5), QRectF(392, -8, 216, 516));

    const QString origin = QStringLiteral("https://example.test/");
    EXPECT_EQ(
        NativeRoomBoard::scope(QStringLiteral("u1"), origin),
        QString::fromLatin1(QCryptographicHash::hash("https://example.test/\nu1", QCryptographicHash::Sha256).toHex()));
}

class RoomBoardTest : public test::ViewHarness {
protected:
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    std::shared_ptr<SystemCredentialStore> store = std::make_shared<SystemCredentialStore>(
        QStringLiteral("palvine-board-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    APIConfiguration configuration{QUrl(QStringLiteral("https://example.test/")), 100};
    std::shared_ptr<AuthSession> auth = std::make_shared<AuthSession>(configuration, store);
    PalvineClient::Options options = [this] {
        PalvineClient::Options o;
        o.localStateRoot = dir.filePath(QStringLiteral("state"));
        return o;
    }();
    PalvineClient client{configuration, auth, options};
    const JSONValue decor = JSONValue::decode(R"({"board": {"items": []}})");

    std::unique_ptr<NativeRoomBoard> board(JSONValue value, bool hidden = false)
    {
        NativeRoomBoardOptions o;
        o.matte = middleFigure();
        o.aspect = 2;
        o.hidden = hidden;
        auto view = std::make_unique<NativeRoomBoard>(&client, QStringLiteral("pet_1"), QStringLiteral("cat"),
                                                      std::move(value), o, &defaults);
        show(view.get(), QSize(1000, 500));
        return view;
    }
    QString key() const { return NativeRoomBoard::hungKey(client, QStringLiteral("pet_1")); }
};

TEST_F(RoomBoardTest, ShownOnlyWhenHungWithABoardAndAFreeSpot)
{
    EXPECT_EQ(key(), QStringLiteral("palvine.board.hung.") +
                         NativeRoomBoard::scope(QString(), QStringLiteral("https://example.test/")) +
                         QStringLiteral(".pet_1"));
    EXPECT_FALSE(board(decor)->placed()) << "the flag is missing";
    defaults.setBool(key(), true);
    EXPECT_TRUE(board(decor)->placed());
    EXPECT_FALSE(board(decor, true)->placed()) << "hidden";
    EXPECT_FALSE(board(JSONValue::decode(R"({"board": null})"))->placed());
    EXPECT_FALSE(board(JSONValue::decode(R"({})"))->placed());
    auto view = board(decor);
    ASSERT_TRUE(view->placed());
    EXPECT_FALSE(view->placed()->intersects(QRectF(392, -8, 216, 516))) << "never over the companion";
    EXPECT_DOUBLE_EQ(view->placed()->width(), 180);
}

TEST_F(RoomBoardTest, AClickOpensTheEditorAndADragMovesAndKeepsTheSpot)
{
    defaults.setBool(key(), true);
    auto view = board(decor);
    ASSERT_TRUE(view->placed());
    QSignalSpy editing(view.get(), &NativeRoomBoard::editingChanged);
    click(view->boardButton());
    EXPECT_TRUE(view->editing());
    view->setEditing(false);

    const QRectF before = *view->placed();
    QWidget* button = view->boardButton();
    const QPoint start = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, {}, start);
    QTest::mouseMove(button, start + QPoint(-2, 0));
    QTest::mouseMove(button, start + QPoint(-60, 40));
    QTest::mouseRelease(button, Qt::LeftButton, {}, start + QPoint(-60, 40));
    EXPECT_EQ(editing.size(), 2) << "a drag does not open the editor";
    ASSERT_TRUE(view->placed());
    EXPECT_NE(view->placed()->topLeft(), before.topLeft());
    const QVariantList kept = defaults.variantValue(key() + QStringLiteral(".desktop"))->toList();
    ASSERT_EQ(kept.size(), 2);
    EXPECT_DOUBLE_EQ(kept[0].toDouble(), view->placed()->left() / 1000);
    EXPECT_DOUBLE_EQ(kept[1].toDouble(), view->placed()->top() / 500);

    // A new board in the same room restores the spot.
    auto again = board(decor);
    EXPECT_EQ(again->placed()->topLeft(), view->placed()->topLeft());
}

TEST_F(RoomBoardTest, NotificationsForThisCompanionOnly)
{
    auto view = board(JSONValue::decode(R"({})"));
    EXPECT_FALSE(view->placed());
    defaults.setBool(key(), true);
    NotificationCenter::shared().post(
        QStringLiteral("Palvine.board.changed"),
        {{QStringLiteral("object"), QStringLiteral("pet_2")},
         {QStringLiteral("decor"), QVariantMap{{QStringLiteral("board"), QVariantMap{}}}}});
    settle();
    EXPECT_FALSE(view->hung());
    NotificationCenter::shared().post(
        QStringLiteral("Palvine.board.changed"),
        {{QStringLiteral("object"), QStringLiteral("pet_1")},
         {QStringLiteral("decor"), QVariantMap{{QStringLiteral("board"), QVariantMap{}}}}});
    settle();
    EXPECT_TRUE(view->hung());
    EXPECT_TRUE(view->placed()) << "the newer decor from the notification";
    view->setDecor(JSONValue::decode(R"({})"));
    EXPECT_FALSE(view->placed()) << "the room's own decor takes over again";
}

} // namespace
} // namespace palvine
