#include "PalvineKit/Chat/NativeSafetyNotice.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/ViewHarness.h"

#include <QAbstractButton>

using namespace palvine;
using namespace palvine::test;

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

} // namespace

class SafetyNotice : public ViewHarness {
protected:
    // The desktop's link handling cannot be observed in a test; links are recorded instead.
    NativeSafetyNotice::Links recording(bool canDial)
    {
        return {[this](const QUrl& url) { opened.append(url); }, [canDial] { return canDial; }};
    }

    static QString textOf(QWidget* root, const char* name)
    {
        auto* label = find<NativeText>(root, QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    QList<QUrl> opened;
};

TEST_F(SafetyNotice, TheRegionDecidesTheEmergencyLineTheHotlineAndTheCall)
{
    struct Case {
        std::optional<QString> region;
        const char* emergencyKey;
        QString hotline; // empty: no hotline, the directory link instead
        QString number;
    };
    const Case cases[] = {
        {QStringLiteral("JP"), "ui.emergencyGeneric", NativeSafetyNotice::regionName("JP"), "0120-279-338"},
        {QStringLiteral("CA"), "ui.usEmergency", NativeSafetyNotice::regionName("CA"), "988"},
        {QStringLiteral("US"), "ui.usEmergency", copy("ui.usHotline"), "988"},
        {QStringLiteral("CN"), "ui.emergency", copy("ui.hotline"), "12356"},
        {QStringLiteral("XX"), "ui.emergencyGeneric", QString(), QString()},
        {std::nullopt, "ui.emergencyGeneric", QString(), QString()},
    };
    for (const Case& c : cases) {
        opened.clear();
        NativeSafetyNotice notice(QStringLiteral("self_harm"), c.region, {}, recording(true));
        show(&notice, QSize(420, 900));
        const std::string label = c.region.value_or(QStringLiteral("none")).toStdString();
        EXPECT_EQ(textOf(&notice, "crisis.emergencyText"), copy(c.emergencyKey)) << label;
        if (c.hotline.isEmpty()) {
            EXPECT_EQ(notice.findChild<QWidget*>("crisis.call"), nullptr) << label;
            EXPECT_TRUE(textOf(&notice, "crisis.region").endsWith(copy("ui.chooseRegion"))) << label;
            click(find(&notice, "crisis.find"));
            EXPECT_EQ(opened, QList<QUrl>{NativeSafetyNotice::directoryURL()}) << label;
            continue;
        }
        EXPECT_EQ(textOf(&notice, "crisis.hotline"), c.hotline) << label;
        EXPECT_EQ(textOf(&notice, "crisis.number"), c.number) << label;
        auto* call = find<NativeButton>(&notice, "crisis.call");
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->text(), copy("ui.call988").replace("988", c.number)) << label;
        click(call);
        EXPECT_EQ(opened, QList<QUrl>{QUrl("tel:" + c.number)}) << label;
    }
}

TEST_F(SafetyNotice, WithoutADialerTheNumberStaysLargeSelectableAndSaysSo)
{
    NativeSafetyNotice notice(QStringLiteral("self_harm"), QStringLiteral("JP"), {}, recording(false));
    show(&notice, QSize(420, 900));
    EXPECT_EQ(notice.findChild<QWidget*>("crisis.call"), nullptr);
    auto* number = find<NativeText>(&notice, "crisis.number");
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_GE(number->font().pixelSize(), 20);
    EXPECT_EQ(textOf(&notice, "crisis.callHint"), copy("ui.callCopyHint"));
    save(&notice, QStringLiteral("crisis-no-dialer"));
}

TEST_F(SafetyNotice, TheRegionSheetListsTheSelectedRegionFirstAndChoosingUpdatesTheCard)
{
    QWidget window;
    window.resize(480, 900);
    auto* notice =
        new NativeSafetyNotice(QStringLiteral("self_harm"), QStringLiteral("KR"), {}, recording(true), &window);
    notice->resize(480, 900);
    show(&window, QSize(480, 900));
    QStringList order;
    for (const NativeCrisisResource& resource : notice->orderedResources())
        order.append(resource.id);
    EXPECT_EQ(order, (QStringList{"KR", "CN", "US", "CA", "JP", "FR"}));

    click(find(notice, "crisis.changeRegion"));
    EXPECT_TRUE(notice->choosing());
    settle();
    auto* sheet = find(&window, "crisis.regionSheet");
    ASSERT_NE(sheet, nullptr);
    save(&window, QStringLiteral("crisis-region-sheet"));
    click(find(sheet, "crisis.region.CN"));
    settle();
    EXPECT_FALSE(notice->choosing());
    EXPECT_EQ(notice->selectedRegion(), QStringLiteral("CN"));
    EXPECT_EQ(textOf(notice, "crisis.emergencyText"), copy("ui.emergency"));
    EXPECT_EQ(textOf(notice, "crisis.number"), QStringLiteral("12356"));
}

TEST_F(SafetyNotice, BackWithoutAnActionCollapsesTheCardToOneButton)
{
    NativeSafetyNotice notice(QStringLiteral("self_harm"), QStringLiteral("FR"), {}, recording(true));
    show(&notice, QSize(420, 900));
    save(&notice, QStringLiteral("crisis-card"));
    click(find(&notice, "crisis.back"));
    settle();
    EXPECT_TRUE(notice.closed());
    EXPECT_EQ(notice.findChild<QWidget*>("crisis.emergency"), nullptr);
    click(find(&notice, "crisis.reopen"));
    settle();
    EXPECT_EQ(textOf(&notice, "crisis.number"), QStringLiteral("3114"));

    int backs = 0;
    NativeSafetyNotice withBack(QStringLiteral("self_harm"), QStringLiteral("FR"), [&] { ++backs; }, recording(true));
    show(&withBack, QSize(420, 900));
    click(find(&withBack, "crisis.back"));
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(withBack.closed());
}

TEST_F(SafetyNotice, OtherKindsShowOneParagraphAndUnknownKindsReadAsOther)
{
    for (const char* kind : {"violence", "made_up"}) {
        NativeSafetyNotice notice(QString::fromLatin1(kind), QStringLiteral("US"), {}, recording(true));
        show(&notice, QSize(420, 200));
        const QString expected =
            std::string_view(kind) == "violence" ? copy("safety.violence.free") : copy("safety.other.free");
        EXPECT_EQ(textOf(&notice, "safety.text"), expected) << kind;
        EXPECT_EQ(notice.findChild<QWidget*>("crisis.emergency"), nullptr) << kind;
    }
}
