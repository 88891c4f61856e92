#include "PalvineModels/Chat/NativeChatBCapabilities.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineModels/Chat/NativeChatMemory.h"
#include "PalvineModels/Chat/NativeReplyAlternates.h"
#include "PalvineModels/Chat/NativeReplyLength.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

const QDateTime now = QDateTime::fromString(QStringLiteral("2024-05-02T12:00:00Z"), Qt::ISODate);

NativeChatMemory memory(qint64 secondsAgo)
{
    return NativeChatMemory{QStringLiteral("mem_1"),
                            QStringLiteral("Ana is your sister"),
                            NativeMemoryGroup::people,
                            NativeMemorySensitivity::ordinary,
                            now.addSecs(-secondsAgo),
                            false,
                            std::nullopt,
                            QStringLiteral("user")};
}

} // namespace

TEST(NativeChatMemory, IsNewForLessThanADay)
{
    EXPECT_TRUE(memory(0).isNew(now));
    EXPECT_TRUE(memory(86'399).isNew(now));
    EXPECT_FALSE(memory(86'400).isNew(now));
    EXPECT_FALSE(memory(-5).isNew(now));
    NativeChatMemory seen = memory(10);
    seen.seen = true;
    EXPECT_FALSE(seen.isNew(now));
    NativeChatMemory pinned = memory(10);
    pinned.pinnedMessageID = QStringLiteral("msg_1");
    EXPECT_FALSE(pinned.isNew(now));
}

TEST(NativeChatMemory, OnlyOrdinaryMemoriesOfTheUserAreCreditedOrAnnounced)
{
    struct Case {
        NativeMemorySensitivity sensitivity;
        std::optional<QString> speaker;
        bool pinned;
        bool attribute;
        bool announce;
    };
    using S = NativeMemorySensitivity;
    const Case cases[] = {
        {S::ordinary, QStringLiteral("user"), false, true, true},
        {S::health, QStringLiteral("user"), false, false, false},
        {S::boundary, QStringLiteral("user"), false, false, false},
        {S::ordinary, QStringLiteral("User"), false, false, false},
        {S::ordinary, std::nullopt, false, false, false},
        {S::ordinary, QStringLiteral("user"), true, true, false},
    };
    for (const Case& c : cases) {
        NativeChatMemory m = memory(10);
        m.sensitivity = c.sensitivity;
        m.speaker = c.speaker;
        if (c.pinned)
            m.pinnedMessageID = QStringLiteral("msg_1");
        EXPECT_EQ(m.canAttribute(), c.attribute);
        EXPECT_EQ(m.canAnnounce(), c.announce);
    }
}

TEST(NativeReplyAlternates, LocalVersionsStopAtThree)
{
    const NativeReplyAlternates many(QStringLiteral("a"), {"b", "c", "d"}, 7);
    EXPECT_EQ(many.versions(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(many.index(), 2);

    NativeReplyAlternates alternates(QStringLiteral("a"), {}, -1);
    EXPECT_EQ(alternates.index(), 0);
    EXPECT_TRUE(alternates.canAdd());
    alternates.append(QString());
    EXPECT_EQ(alternates.versions().size(), 1);
    alternates.append(QStringLiteral("b"));
    alternates.append(QStringLiteral("c"));
    EXPECT_EQ(alternates.index(), 2);
    EXPECT_EQ(alternates.selected(), "c");
    EXPECT_FALSE(alternates.canAdd());
    alternates.append(QStringLiteral("d"));
    EXPECT_EQ(alternates.versions().size(), 3);

    alternates.move(-1);
    alternates.move(-5);
    EXPECT_EQ(alternates.index(), 0);
    alternates.move(5);
    EXPECT_EQ(alternates.index(), 2);
    alternates.move(std::numeric_limits<qint64>::max());
    EXPECT_EQ(alternates.index(), 2);

    NativeReplyAlternates settled(QStringLiteral("a"), {}, 0);
    settled.settle();
    EXPECT_FALSE(settled.canAdd());
    settled.append(QStringLiteral("b"));
    EXPECT_EQ(settled.versions().size(), 1);
}

TEST(NativeReplyAlternates, ServiceVersionsAreTakenWholeAndClamped)
{
    ReplyVersions wire;
    for (const char* text : {"1", "2", "3", "4", "5"})
        wire.items.append({QString::fromLatin1(text), std::nullopt});
    wire.selected = 9;
    wire.settled = true;
    const NativeReplyAlternates five(wire);
    EXPECT_EQ(five.versions().size(), 5);
    EXPECT_EQ(five.index(), 4);
    EXPECT_TRUE(five.settled());

    NativeReplyAlternates none(ReplyVersions{{}, 3, false});
    EXPECT_EQ(none.index(), 0);
    EXPECT_EQ(none.selected(), QString());
    none.move(1);
    EXPECT_EQ(none.index(), 0);
}

TEST(NativeChatCall, ShortCallsDropTheirFollowUp)
{
    struct Case {
        qint64 seconds;
        qint64 stored;
        bool keepsFollowUp;
        const char* duration;
    };
    const Case cases[] = {{29, 29, false, "0:29"},
                          {30, 30, true, "0:30"},
                          {-3, 0, false, "0:00"},
                          {75, 75, true, "1:15"},
                          {3600, 3600, true, "60:00"}};
    for (const Case& c : cases) {
        const NativeChatCall call(QStringLiteral("call_1"), c.seconds, QStringLiteral("Nice talking!"), std::nullopt);
        EXPECT_EQ(call.seconds(), c.stored);
        EXPECT_EQ(call.followUp().has_value(), c.keepsFollowUp) << c.seconds;
        EXPECT_EQ(call.duration(), c.duration);
    }
}

TEST(NativeChatRecords, EnumerationsAreMadeFromTheirExactText)
{
    EXPECT_EQ(coding::fromWireString<NativeMemoryGroup>(QStringLiteral("people")), NativeMemoryGroup::people);
    EXPECT_FALSE(coding::fromWireString<NativeMemoryGroup>(QStringLiteral("People")));
    EXPECT_FALSE(coding::fromWireString<NativeMemoryGroup>(QString()));
    EXPECT_EQ(coding::fromWireString<NativeReplyLength>(QStringLiteral("short")), NativeReplyLength::short_);
    EXPECT_FALSE(coding::fromWireString<NativeReplyLength>(QStringLiteral("long")));
    EXPECT_EQ(coding::wireString(nativeReplyLengths.back()), "normal");
    EXPECT_EQ(NativeChatBCapabilities{}, NativeChatBCapabilities{});
}

} // namespace palvine
