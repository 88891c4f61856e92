#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/SignIn/ChallengeCoordinator.h"
#include "PalvineMac/SignIn/MacLegalPage.h"
#include "PalvineMac/SignIn/NativeAgeConfirmation.h"
#include "PalvineMac/SignIn/NativeGoogleMark.h"
#include "PalvineMac/SignIn/ProviderMarkButtonBody.h"
#include "PalvineMac/SignIn/SVGShape.h"
#include "tests/support/ViewHarness.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QVBoxLayout>

using namespace palvine;
using namespace palvine::test;

namespace {

// The path's elements as "M x y", "L x y" and "C x1 y1 x2 y2 x y".
QStringList elements(const QPainterPath& path)
{
    QStringList out;
    const auto number = [](double value) { return QString::number(value); };
    for (int index = 0; index < path.elementCount(); ++index) {
        const QPainterPath::Element element = path.elementAt(index);
        if (element.isMoveTo()) {
            out << QStringLiteral("M %1 %2").arg(number(element.x), number(element.y));
        } else if (element.isLineTo()) {
            out << QStringLiteral("L %1 %2").arg(number(element.x), number(element.y));
        } else if (element.isCurveTo()) {
            const QPainterPath::Element second = path.elementAt(index + 1);
            const QPainterPath::Element end = path.elementAt(index + 2);
            out << QStringLiteral("C %1 %2 %3 %4 %5 %6")
                       .arg(number(element.x), number(element.y), number(second.x), number(second.y), number(end.x),
                            number(end.y));
            index += 2;
        }
    }
    return out;
}

} // namespace

TEST(SVGShapeReader, SplitsTokensAtLettersSignsAndSecondPoints)
{
    const struct {
        const char* data;
        QStringList tokens;
    } cases[] = {
        {"1.5-2", {"1.5", "-2"}},
        {"-.5-.25", {"-.5", "-.25"}},
        {"1.5.5", {"1.5", ".5"}},
        {"M10,20c+3 4", {"M", "10", "20", "c", "3", "4"}},
        {"", {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.data);
        EXPECT_EQ(SVGShape::tokens(QString::fromUtf8(entry.data)), entry.tokens);
    }
}

TEST(SVGShapeReader, DrawsWhatEachCommandSays)
{
    const struct {
        const char* data;
        QStringList drawn;
    } cases[] = {
        {"10 20 30 40", {"M 10 20", "L 30 40"}},
        {"m1 1 2 2", {"M 1 1", "L 3 3"}},
        {"M1 1 2 2", {"M 1 1", "L 2 2"}},
        {"M0 0 L1 2 3", {"M 0 0", "L 1 2"}},
        {"M0 0 C1 1 2 2 3 3 S5 5 6 6", {"M 0 0", "C 1 1 2 2 3 3", "C 4 4 5 5 6 6"}},
        {"M0 0 L1 1 S5 5 6 6", {"M 0 0", "L 1 1", "C 1 1 5 5 6 6"}},
        {"M1 1 L5 1 L5 5 Z l1 0", {"M 1 1", "L 5 1", "L 5 5", "L 1 1", "M 1 1", "L 2 1"}},
        {"M1 1 Z 7 7 L2 2", {"M 1 1", "L 2 2"}},
        {"M0 0 L1e-3 2", {"M 0 0"}},
        {"M2 2 h3 v4 H1 V0", {"M 2 2", "L 5 2", "L 5 6", "L 1 6", "L 1 0"}},
        {"M0 0 C1 1 2 2 S5 5 6 6", {"M 0 0", "C 0 0 5 5 6 6"}}, // a short C leaves no control point
        {"M0 0 Q1 1 2 2 L3 3", {"M 0 0", "L 3 3"}},
        {"M0 0 L- . -. 4 5", {"M 0 0", "L 4 5"}},
        {"M0 0 L١ 2 3 4", {"M 0 0", "L 2 3"}}, // a digit outside 0-9 makes no number
        {"", {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.data);
        const QPainterPath path = SVGShape::parse(QString::fromUtf8(entry.data));
        const QStringList drawn = elements(path);
        EXPECT_EQ(drawn, entry.drawn);
    }
}

TEST(SVGShapeReader, FitsByTheShorterSideFromTheTopLeft)
{
    const SVGShape shape{QStringLiteral("M0 0 L48 48")};
    EXPECT_EQ(elements(shape.path(QRectF(10, 20, 36, 18))), (QStringList{"M 10 20", "L 28 38"}));
    EXPECT_EQ(elements(shape.path(QRectF(0, 0, 18, 18))), (QStringList{"M 0 0", "L 18 18"}));
}

class GoogleMarkView : public ViewHarness {};

TEST_F(GoogleMarkView, PaintsFourColouredPartsInItsFrame)
{
    NativeGoogleMark mark;
    show(&mark);
    EXPECT_EQ(mark.size(), QSize(18, 18));
    ASSERT_EQ(NativeGoogleMark::layers().size(), 4);
    // Large enough to read each part's colour where only that part lies.
    QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        NativeGoogleMark::paint(painter, QRectF(0, 0, 96, 96));
    }
    EXPECT_TRUE(near(image.pixelColor(48, 8), QColor(234, 67, 53), 8));   // upper arc
    EXPECT_TRUE(near(image.pixelColor(88, 50), QColor(66, 133, 244), 8)); // right with the bar
    EXPECT_TRUE(near(image.pixelColor(6, 48), QColor(251, 188, 5), 8));   // left arc
    EXPECT_TRUE(near(image.pixelColor(48, 90), QColor(52, 168, 83), 8));  // lower arc
    EXPECT_TRUE(near(image.pixelColor(40, 48), Qt::white, 8));            // the open centre
    save(&mark, QStringLiteral("google-mark"));
    if (const QString folder = qEnvironmentVariable("PALVINE_SCREENSHOTS"); !folder.isEmpty())
        image.save(folder + QStringLiteral("/google-mark-large.png"));
}

TEST_F(GoogleMarkView, TheProviderButtonCentresTheMarkAndTitleTogether)
{
    NativeButton button(QStringLiteral("Continue with Google"));
    button.setBody(
        std::make_unique<ProviderMarkButtonBody>(NativeSecondaryActionStyle{true, false, std::nullopt}.body()));
    NativeButton plain(QStringLiteral("Continue with Google"));
    plain.setStyle(NativeSecondaryActionStyle{true, false, std::nullopt});
    show(&button, QSize(360, 48));
    show(&plain, QSize(360, 48));
    EXPECT_EQ(button.sizeHint().width(), plain.sizeHint().width() + 28);
    const QImage image = render(&button);
    // Columns holding the mark's blue and the title's ink: the mark stands before the title, and
    // the row's two ends lie equally far from the button's edges.
    int markLeft = image.width();
    int inkLeft = image.width();
    int inkRight = 0;
    const QColor background = image.pixelColor(8, 24);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 8; y < 40; ++y) {
            const QColor c = image.pixelColor(x, y);
            if (near(c, QColor(66, 133, 244), 30) || near(c, QColor(234, 67, 53), 30))
                markLeft = std::min(markLeft, x);
            else if (c.alpha() == 255 && c.lightness() < 90 && !near(c, background, 10)) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    save(&button, QStringLiteral("google-button"));
    ASSERT_LT(markLeft, inkLeft);
    EXPECT_NEAR(markLeft, image.width() - 1 - inkRight, 4);
    EXPECT_GE(inkLeft - markLeft, NativeGoogleMark::side + 8);
}

TEST(ChallengeCoordinatorRules, ReportsOneVisibleTextFromTheMainFrameOfTheSameOrigin)
{
    const QUrl page(QStringLiteral("https://service.example:8443/api/native/v1/auth/challenge"));
    const auto same = [](const char* path) {
        return std::optional<QUrl>(QUrl(QStringLiteral("https://service.example:8443") + QString::fromLatin1(path)));
    };
    const QString longest(ChallengeCoordinator::maximumBytes, QLatin1Char('a'));
    const struct {
        const char* name;
        QJsonValue body;
        ChallengeCoordinator::Frame frame;
        std::optional<QUrl> address;
        bool taken;
    } cases[] = {
        {"main frame, same page", QStringLiteral("token-1"), ChallengeCoordinator::Frame::main,
         same("/api/native/v1/auth/challenge"), true},
        {"other path of the origin", QStringLiteral("token-1"), ChallengeCoordinator::Frame::main, same("/elsewhere"),
         true},
        {"embedded frame", QStringLiteral("token-1"), ChallengeCoordinator::Frame::embedded,
         same("/api/native/v1/auth/challenge"), false},
        {"other host", QStringLiteral("token-1"), ChallengeCoordinator::Frame::main,
         QUrl(QStringLiteral("https://evil.example:8443/")), false},
        {"other scheme", QStringLiteral("token-1"), ChallengeCoordinator::Frame::main,
         QUrl(QStringLiteral("http://service.example:8443/")), false},
        {"other port", QStringLiteral("token-1"), ChallengeCoordinator::Frame::main,
         QUrl(QStringLiteral("https://service.example/")), false},
        {"no address", QStringLiteral("token-1"), ChallengeCoordinator::Frame::main, std::nullopt, false},
        {"number", QJsonValue(7), ChallengeCoordinator::Frame::main, same("/"), false},
        {"list", QJsonArray{QStringLiteral("a")}, ChallengeCoordinator::Frame::main, same("/"), false},
        {"object", QJsonObject{{"a", "b"}}, ChallengeCoordinator::Frame::main, same("/"), false},
        {"empty text", QString(), ChallengeCoordinator::Frame::main, same("/"), false},
        {"8192 bytes", longest, ChallengeCoordinator::Frame::main, same("/"), true},
        {"8193 bytes", longest + QLatin1Char('a'), ChallengeCoordinator::Frame::main, same("/"), false},
        {"4097 two-byte characters", QString(4097, QChar(0xe9)), ChallengeCoordinator::Frame::main, same("/"), false},
        {"a line break would forge a header", QStringLiteral("a\r\nx-other: 1"), ChallengeCoordinator::Frame::main,
         same("/"), false},
        {"a space", QStringLiteral("a b"), ChallengeCoordinator::Frame::main, same("/"), false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        QStringList reported;
        ChallengeCoordinator coordinator(page, [&](const QString& text) { reported << text; });
        EXPECT_EQ(coordinator.receive(entry.body, entry.frame, entry.address), entry.taken);
        EXPECT_EQ(reported.size(), entry.taken ? 1 : 0);
        EXPECT_EQ(coordinator.completed(), entry.taken);
    }

    QStringList reported;
    ChallengeCoordinator coordinator(page, [&](const QString& text) { reported << text; });
    EXPECT_TRUE(coordinator.receive(QStringLiteral("first"), ChallengeCoordinator::Frame::main, page));
    EXPECT_FALSE(coordinator.receive(QStringLiteral("second"), ChallengeCoordinator::Frame::main, page));
    EXPECT_EQ(reported, QStringList{QStringLiteral("first")});
}

TEST(ChallengeCoordinatorRules, KeepsTheMainFrameOnTheChallengePath)
{
    const QUrl page(QStringLiteral("https://service.example/api/native/v1/auth/challenge?lang=en"));
    const ChallengeCoordinator coordinator(page, {});
    using Frame = ChallengeCoordinator::Frame;
    const struct {
        const char* name;
        std::optional<Frame> target;
        std::optional<QUrl> address;
        bool allowed;
    } cases[] = {
        {"same path, other query", Frame::main,
         QUrl(QStringLiteral("https://service.example/api/native/v1/auth/challenge?x=1#f")), true},
        {"other path", Frame::main, QUrl(QStringLiteral("https://service.example/api/native/v1/auth/challenge/")),
         false},
        {"other origin", Frame::main, QUrl(QStringLiteral("https://other.example/api/native/v1/auth/challenge")),
         false},
        {"new window", std::nullopt, QUrl(QStringLiteral("https://service.example/api/native/v1/auth/challenge")),
         true},
        {"new window elsewhere", std::nullopt, QUrl(QStringLiteral("https://other.example/")), false},
        {"no address", Frame::main, std::nullopt, false},
        {"embedded frame anywhere", Frame::embedded, QUrl(QStringLiteral("https://captcha.example/frame")), true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(coordinator.allowsNavigation(entry.target, entry.address), entry.allowed);
    }
}

TEST(MacLegalPageRules, AddressesKeepTheOriginsPathAndAddALanguageSegmentButForEnglish)
{
    using Kind = MacLegalPage::Kind;
    const struct {
        Kind kind;
        const char* origin;
        const char* language;
        const char* address;
    } cases[] = {
        {Kind::terms, "https://api.palvine.app", "en", "https://api.palvine.app/terms-of-service"},
        {Kind::privacy, "https://api.palvine.app/service", "ja", "https://api.palvine.app/service/ja/privacy-policy"},
        {Kind::terms, "https://api.palvine.app/service/", "zh-Hans",
         "https://api.palvine.app/service/zh-Hans/terms-of-service"},
        {Kind::privacy, "https://127.0.0.1:8443/", "en", "https://127.0.0.1:8443/privacy-policy"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.address);
        EXPECT_EQ(MacLegalPage::address(entry.kind, QUrl(QString::fromLatin1(entry.origin)),
                                        QString::fromLatin1(entry.language)),
                  QUrl(QString::fromLatin1(entry.address)));
    }
    EXPECT_EQ(MacLegalPage::kind(QStringLiteral("terms")), Kind::terms);
    EXPECT_EQ(MacLegalPage::kind(QStringLiteral("privacy")), Kind::privacy);
    EXPECT_EQ(MacLegalPage::kind(QStringLiteral("Terms")), std::nullopt);
    EXPECT_EQ(MacLegalPage::rawValue(Kind::privacy), QStringLiteral("privacy"));
}

class AgeConfirmationView : public ViewHarness {};

TEST_F(AgeConfirmationView, ButtonsActOnlyWhileNotBusyAndTheFailureStaysVisible)
{
    int confirms = 0;
    int signOuts = 0;
    // The presenter's canvas behind the page, as a host shows it.
    NativeCanvas canvas;
    auto* page = new NativeAgeConfirmation(false, std::nullopt, true, [&] { ++confirms; }, [&] { ++signOuts; });
    auto* host = new QVBoxLayout(&canvas);
    host->setContentsMargins(0, 0, 0, 0);
    host->addWidget(page);
    show(&canvas, QSize(900, 560));
    EXPECT_EQ(page->findChild<NativeInlineFailure*>(), nullptr);
    // Without a failure only the stack's spacing lies between the message and the confirm button.
    auto* message = find<NativeText>(page, QStringLiteral("age.message"));
    auto* confirm = find<NativeButton>(page, QStringLiteral("age.confirm"));
    EXPECT_EQ(confirm->y() - (message->y() + message->height()), NativeAgeConfirmation::spacing);
    // Padded: 32 points from the leading edge and at most 520 wide, whatever the window.
    EXPECT_EQ(message->parentWidget()->x(), NativeAgeConfirmation::padding);
    EXPECT_EQ(message->parentWidget()->width(), NativeAgeConfirmation::maximumWidth);
    EXPECT_EQ(message->width(), NativeAgeConfirmation::maximumWidth);
    save(&canvas, QStringLiteral("age-confirmation"));

    click(confirm);
    click(find<NativeButton>(page, QStringLiteral("age.signOut")));
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(signOuts, 1);

    page->setBusy(true);
    page->setError(QStringLiteral("The service did not answer."));
    settle();
    click(confirm);
    click(find<NativeButton>(page, QStringLiteral("age.signOut")));
    EXPECT_EQ(confirms, 1);
    EXPECT_EQ(signOuts, 1);
    auto* failure = find<NativeInlineFailure>(page, QStringLiteral("age.failure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_EQ(failure->retryButton(), nullptr);
    EXPECT_GT(confirm->y(), failure->y());
    save(&canvas, QStringLiteral("age-confirmation-busy-failure"));

    page->setBusy(false);
    click(confirm);
    EXPECT_EQ(confirms, 2);
}

TEST_F(AgeConfirmationView, TheBadgeTakesTheSchemesWarmRed)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        NativeAgeConfirmation page(false, std::nullopt, false, {}, {});
        ViewEnvironment::setForcedColorScheme(&page, scheme);
        show(&page, QSize(400, 420));
        QWidget* badge = find(&page, QStringLiteral("age.badge"));
        EXPECT_EQ(badge->mapTo(&page, QPoint()), QPoint(0, 0));  // unpadded: no margin
        EXPECT_EQ(badge->parentWidget()->width(), page.width()); // as wide as offered
        // The glyphs' cores are the scheme's red itself; the other scheme's red appears nowhere.
        const ColorScheme other = scheme == ColorScheme::dark ? ColorScheme::light : ColorScheme::dark;
        const QImage image = render(badge);
        int own = 0;
        int foreign = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                own += near(image.pixelColor(x, y), NativeCreationStyle::warmRed(scheme), 6) ? 1 : 0;
                foreign += near(image.pixelColor(x, y), NativeCreationStyle::warmRed(other), 6) ? 1 : 0;
            }
        EXPECT_GT(own, 20);
        EXPECT_EQ(foreign, 0);
    }
}
