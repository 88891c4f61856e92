#include "PalvineKit/ChatThread/NativeChatStamp.h"
#include "PalvineKit/ChatThread/NativeChatTimeChip.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/support/ViewHarness.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

ChatMessage at(std::optional<QString> createdAt)
{
    ChatMessage message;
    message.id = QStringLiteral("m");
    message.role = QStringLiteral("pet");
    message.createdAt = std::move(createdAt);
    return message;
}

const QTimeZone utc = QTimeZone::utc();
const QDateTime now = QDateTime(QDate(2026, 5, 20), QTime(15, 0), utc);

struct StampCase {
    const char* what;
    std::optional<QString> time;
    std::optional<std::optional<QString>> previous; // absent: no previous message
    std::optional<QString> expected;
};

TEST(ChatStamp, DecidesWhetherAndWhatAChipShows)
{
    const StampCase cases[] = {
        {"first message", QStringLiteral("2026-05-20T09:05:00Z"), std::nullopt, QStringLiteral("Today 9:05 AM")},
        {"no time", std::nullopt, std::nullopt, std::nullopt},
        {"unreadable time", QStringLiteral("20 May 2026"), std::nullopt, std::nullopt},
        {"29:59 after", QStringLiteral("2026-05-20T09:29:59Z"), QStringLiteral("2026-05-20T09:00:00Z"), std::nullopt},
        {"exactly 30 minutes", QStringLiteral("2026-05-20T09:30:00Z"), QStringLiteral("2026-05-20T09:00:00Z"),
         QStringLiteral("Today 9:30 AM")},
        {"before the previous", QStringLiteral("2026-05-20T08:00:00Z"), QStringLiteral("2026-05-20T09:00:00Z"),
         std::nullopt},
        {"previous without time", QStringLiteral("2026-05-20T09:00:00Z"), std::optional<QString>(),
         QStringLiteral("Today 9:00 AM")},
        {"previous unreadable", QStringLiteral("2026-05-20T09:00:00Z"), QStringLiteral("yesterday"),
         QStringLiteral("Today 9:00 AM")},
        {"fractions counted", QStringLiteral("2026-05-20T09:30:00.250Z"), QStringLiteral("2026-05-20T09:00:00.500Z"),
         std::nullopt},
        {"fractions both ways", QStringLiteral("2026-05-20T09:30:00.500Z"), QStringLiteral("2026-05-20T09:00:00Z"),
         QStringLiteral("Today 9:30 AM")},
        {"yesterday", QStringLiteral("2026-05-19T22:15:00Z"), std::nullopt, QStringLiteral("Yesterday 10:15 PM")},
        {"older", QStringLiteral("2026-05-10T08:00:00+02:00"), std::nullopt, QStringLiteral("May 10, 2026, 6:00 AM")},
        {"after today", QStringLiteral("2026-05-21T08:00:00Z"), std::nullopt, QStringLiteral("May 21, 2026, 8:00 AM")},
    };
    for (const StampCase& c : cases) {
        std::optional<ChatMessage> previous;
        if (c.previous)
            previous = at(*c.previous);
        const auto label = NativeChatStamp::label(at(c.time), previous, now, QStringLiteral("en"), utc);
        EXPECT_EQ(label, c.expected) << c.what << ": " << label.value_or(QStringLiteral("<none>")).toStdString();
    }
}

TEST(ChatStamp, DaysFollowTheGivenZoneAndLanguage)
{
    const QTimeZone tokyo("Asia/Tokyo");
    // 23:30 UTC on the 19th is the morning of the 20th in Tokyo, where it is 19:00 now.
    const QDateTime evening(QDate(2026, 5, 20), QTime(10, 0), utc);
    EXPECT_EQ(NativeChatStamp::label(at(QStringLiteral("2026-05-19T23:30:00Z")), std::nullopt, evening,
                                     QStringLiteral("en"), tokyo),
              QStringLiteral("Today 8:30 AM"));
    const auto french = NativeChatStamp::label(at(QStringLiteral("2026-05-10T08:00:00Z")), std::nullopt, now,
                                               QStringLiteral("fr"), utc);
    ASSERT_TRUE(french);
    EXPECT_TRUE(french->contains(QStringLiteral("08:00"))) << french->toStdString();
}

class ChatTimeChipTest : public test::ViewHarness {};

TEST_F(ChatTimeChipTest, ShowsItsTextVerbatimCentredInAFaintCapsule)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewEnvironment::shared().setAppearance(scheme == ColorScheme::dark ? AppearanceSetting::dark
                                                                            : AppearanceSetting::light);
        NativeChatTimeChip chip(QStringLiteral("chatb.pinned")); // a key-like text is not looked up
        show(&chip, QSize(400, chip.sizeHint().height()));
        EXPECT_EQ(chip.accessibleName(), QStringLiteral("chatb.pinned"));
        const QRectF capsule = chip.capsule();
        EXPECT_NEAR(capsule.center().x(), 200, 1) << "centred in the thread's width";
        EXPECT_LT(capsule.width(), 200) << "the capsule hugs the text";
        const QColor inside = pixel(&chip, QPoint(static_cast<int>(capsule.left() + 4), chip.height() / 2));
        const QColor outside = pixel(&chip, QPoint(5, chip.height() / 2));
        EXPECT_NE(inside, outside) << "the capsule is drawn";
    }
}

} // namespace
} // namespace palvine
