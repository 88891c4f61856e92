#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/ViewHarness.h"

#include <QTest>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace palvine {
namespace {

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

std::exception_ptr server(qint64 status, const char* body)
{
    return std::make_exception_ptr(PalvineError::server(status, QString::fromUtf8(body)));
}

TEST(NativeErrorNotice, ServiceFailuresBecomeOneLine)
{
    const std::optional<QString> fallback = QStringLiteral("Could not load");
    const struct {
        std::exception_ptr error;
        std::optional<QString> fallback;
        QString expected;
    } cases[] = {
        {server(409, "{\"error\":\"native_bond_unavailable\"}"), fallback, text("d.unavailable")},
        {server(409, "{\"error\":\"moderation\"}"), std::nullopt, text("d.conflict")},
        {server(422, "{\"error\":\"moderation\",\"category\":\"self_harm\"}"), fallback,
         QStringLiteral("safety-notice:self_harm")},
        {server(422, "{\"error\":\"moderation\"}"), fallback, QStringLiteral("safety-notice:")},
        {server(503, "check_unavailable"), fallback, QStringLiteral("safety-notice:check_unavailable")},
        {server(503, "busy"), std::nullopt, text("native.unavailable")},
        {server(404, ""), fallback, *fallback},
        {server(404, "not json"), std::nullopt, text("native.sourceMissing")},
        {std::make_exception_ptr(std::runtime_error("lost")), std::nullopt, text("native.unavailable")},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(nativeErrorNotice(cases[i].error, cases[i].fallback), cases[i].expected) << i;
    EXPECT_NE(text("d.conflict"), QStringLiteral("d.conflict"));
}

TEST(NativeErrorNotice, CompanionKindClasses)
{
    const struct {
        const char* kind;
        CompanionKindClass expected;
    } cases[] = {
        {"dog@2", CompanionKindClass::animal},
        {"human_memorial", CompanionKindClass::humanOrMemorial},
        {"memorial", CompanionKindClass::humanOrMemorial},
        {"Human", CompanionKindClass::other},
        {"", CompanionKindClass::other},
        {"@dog", CompanionKindClass::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyCompanionKind(QString::fromLatin1(c.kind)), c.expected) << c.kind;
}

class NativeInlineFailureTest : public test::ViewHarness {};

TEST_F(NativeInlineFailureTest, MessageOnlyHasNoButton)
{
    NativeInlineFailure failure(QStringLiteral("The list could not be loaded."));
    show(&failure, QSize(360, 80));
    EXPECT_EQ(failure.retryButton(), nullptr);
    EXPECT_EQ(failure.findChild<QWidget*>(QStringLiteral("native.inlineFailure.detail")), nullptr);
    EXPECT_EQ(failure.rowColor(), NativeCreationStyle::rust(ColorScheme::light));
    // The inline tint at 4.5 % of the failure colour over white.
    const QColor tint = pixel(&failure, QPoint(failure.width() - 4, failure.height() / 2));
    EXPECT_NEAR(tint.alphaF(), 0.045, 0.01);
}

TEST_F(NativeInlineFailureTest, RetryShowsLoadingUntilItReturns)
{
    bool release = false;
    int runs = 0;
    NativeInlineFailure failure(QStringLiteral("Failed"), QStringLiteral("Details"),
                                NativeInlineFailure::Surface::inlineSurface, [&]() -> QCoro::Task<void> {
                                    ++runs;
                                    while (!release) {
                                        QTimer timer;
                                        timer.start(5);
                                        co_await timer;
                                    }
                                });
    show(&failure, QSize(360, 160));
    auto* button = find<NativeButton>(&failure, QStringLiteral("native.inlineFailure.retry"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), text("r2.retry"));
    click(button);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(failure.retrying());
    EXPECT_EQ(button->text(), text("native.loading"));
    EXPECT_FALSE(button->isEnabled());
    click(button);
    EXPECT_EQ(runs, 1);
    release = true;
    for (int i = 0; i < 200 && failure.retrying(); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(failure.retrying());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), text("r2.retry"));
    auto* detail = find<NativeText>(&failure, QStringLiteral("native.inlineFailure.detail"));
    EXPECT_EQ(detail->foregroundColor(), NativeCreationStyle::ink(ColorScheme::light));
}

TEST_F(NativeInlineFailureTest, RoomSurfaceIsInkAndAtMost480Wide)
{
    NativeInlineFailure failure(
        QStringLiteral("The reply did not arrive. It may come later, please wait a little and try again."),
        std::nullopt, NativeInlineFailure::Surface::room);
    show(&failure, QSize(700, 120));
    EXPECT_LE(failure.width() - 2 * NativeInlineFailure::roomShadowMargin, 480);
    EXPECT_EQ(failure.rowColor(), NativeCreationStyle::ink(ColorScheme::light));
}

} // namespace
} // namespace palvine

#include <QVBoxLayout>

namespace palvine {
namespace {

TEST_F(NativeInlineFailureTest, WrappedTextIsNeverCutAtTheLargestSize)
{
    ViewEnvironment::shared().setTypeSize(DynamicTypeSize::accessibility5);
    QWidget panel;
    auto* column = new QVBoxLayout(&panel);
    auto* failure = new NativeInlineFailure(QStringLiteral("The list could not be loaded."),
                                            QStringLiteral("Check the connection and try again."));
    column->addWidget(failure);
    // Laid out short first, then at its height for the width, as a growing window does.
    show(&panel, QSize(560, 100));
    panel.resize(560, panel.heightForWidth(560));
    settle();
    for (const char* name : {"native.inlineFailure.message", "native.inlineFailure.detail"}) {
        auto* text = find<NativeText>(&panel, QString::fromLatin1(name));
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << name;
    }
}

} // namespace
} // namespace palvine
