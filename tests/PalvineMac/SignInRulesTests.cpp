#include "PalvineMac/SignIn/MacSignInSurface.h"
#include "PalvineMac/SignIn/NativeSignInFlow.h"
#include "PalvineMac/SignIn/NativeSignInRefusal.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), QStringLiteral("en"));
}

std::exception_ptr serverError(qint64 status, const char* body)
{
    return std::make_exception_ptr(PalvineError::server(status, QString::fromUtf8(body)));
}

} // namespace

TEST(NativeSignInRules, CodesTakeDecimalDigitsOfAnyScriptAndSendASCII)
{
    const struct {
        QString typed;
        std::optional<QString> sent;
    } cases[] = {
        {QStringLiteral("042917"), QStringLiteral("042917")},
        {QString::fromUtf8("٠٤٢٩١٧"), QStringLiteral("042917")},       // Arabic-Indic
        {QString::fromUtf8("۱۲۳۴۵۶"), QStringLiteral("123456")},       // Extended Arabic-Indic
        {QString::fromUtf8("१२३४५६"), QStringLiteral("123456")},       // Devanagari
        {QString::fromUtf8("１２３４５６"), QStringLiteral("123456")}, // full width
        {QString::fromUtf8("𝟏𝟐𝟑𝟒𝟓𝟔"), QStringLiteral("123456")},       // outside the basic plane: six characters
        {QString::fromUtf8("12345"), std::nullopt},
        {QString::fromUtf8("1234567"), std::nullopt},
        {QString::fromUtf8("12345a"), std::nullopt},
        {QString::fromUtf8("12 456"), std::nullopt},
        {QString::fromUtf8(" 123456"), std::nullopt},
        {QString::fromUtf8("12345²"), std::nullopt}, // a superscript is a digit but not a decimal one
        {QString::fromUtf8("12345½"), std::nullopt},
        {QString::fromUtf8("ⅠⅡⅢⅣⅤⅥ"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.typed.toStdString());
        EXPECT_EQ(NativeSignInFlow::asciiCode(entry.typed), entry.sent);
    }
}

TEST(NativeSignInRules, EmailNeedsAnAtSignAfterTheStartAndAFullStopAfterIt)
{
    const struct {
        const char* typed;
        bool valid;
    } cases[] = {
        {"ada@example.com", true},
        {"  ada@example.com\n", true},
        {"@example.com", false},
        {"ada.example.com", false},
        {"ada@example", false},
        {"a.da@example", false},
        {"", false},
        {"a@b.c", true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.typed);
        EXPECT_EQ(NativeSignInFlow::isValidEmail(QString::fromUtf8(entry.typed)), entry.valid);
    }
    EXPECT_EQ(NativeSignInFlow::trimmedEmail(QStringLiteral(" \tada@example.com\n")),
              QStringLiteral("ada@example.com"));
}

TEST(NativeSignInRules, RefusalsReadTheirCodeFromTheNestedOrTopLevelBody)
{
    const auto nested = NativeSignInRefusal::fromBody(
        400, R"({"error":{"code":"invalid_otp","message":"No.","reasons":["too_short"]},"code":"OTHER"})");
    EXPECT_EQ(nested.code, QStringLiteral("invalid_otp"));
    EXPECT_EQ(nested.message, QStringLiteral("No."));
    EXPECT_EQ(nested.reasons, QStringList{QStringLiteral("too_short")});
    const auto textError = NativeSignInRefusal::fromBody(403, R"({"error":"TOO_MANY_ATTEMPTS","reasons":[1]})");
    EXPECT_EQ(textError.code, QStringLiteral("TOO_MANY_ATTEMPTS"));
    EXPECT_TRUE(textError.reasons.isEmpty());
    const auto unreadable = NativeSignInRefusal::fromBody(502, "<html>");
    EXPECT_EQ(unreadable.status, 502);
    EXPECT_FALSE(unreadable.code);
    EXPECT_FALSE(unreadable.message);
    EXPECT_FALSE(NativeSignInRefusal::from(std::make_exception_ptr(PalvineError::invalidResponse())));
}

TEST(NativeSignInRules, RefusedCodesAndPasswordsGetTheirTexts)
{
    EXPECT_EQ(NativeSignInRefusal::codeRefusalText(serverError(400, R"({"error":{"code":"invalid_otp"}})")),
              copy("auth.code_wrong"));
    EXPECT_EQ(NativeSignInRefusal::codeRefusalText(serverError(400, R"({"code":"OTP_EXPIRED"})")),
              copy("auth.code_wrong"));
    EXPECT_EQ(NativeSignInRefusal::codeRefusalText(serverError(403, R"({"code":"TOO_MANY_ATTEMPTS"})")),
              copy("auth.code_too_many"));
    EXPECT_EQ(NativeSignInRefusal::codeRefusalText(serverError(429, "")), copy("auth.code_too_many"));
    EXPECT_FALSE(NativeSignInRefusal::codeRefusalText(serverError(500, R"({"code":"BOOM"})")));
    EXPECT_FALSE(NativeSignInRefusal::codeRefusalText(std::make_exception_ptr(PalvineError::invalidResponse())));

    EXPECT_EQ(NativeSignInRefusal::passwordRefusalText(serverError(401, R"({"code":"INVALID_PASSWORD"})")),
              copy("auth.password_wrong"));
    EXPECT_EQ(NativeSignInRefusal::passwordRefusalText(serverError(500, R"({"code":"INVALID_PASSWORD"})")),
              copy("shell.unable_to_sign_in_check_your_account_details_and_connection"));
    EXPECT_EQ(NativeSignInRefusal::passwordRefusalText(serverError(400, R"({"code":"no_password"})")),
              copy("auth.password_not_set"));
    EXPECT_EQ(NativeSignInRefusal::passwordRefusalText(serverError(403, "{}")), copy("auth.password_wrong_or_missing"));
}

TEST(NativeSignInRules, LegalLinksAreReadByTheirSchemeAsWrittenAndTheirEnd)
{
    using Page = MacSignInSurface::LegalPage;
    const struct {
        const char* link;
        std::optional<Page> page;
    } cases[] = {
        {"palvine-legal:privacy", Page::privacy},      {"palvine-legal://documents/privacy", Page::privacy},
        {"palvine-legal:privacy-policy", Page::terms}, // only the end of the address counts
        {"palvine-legal:terms", Page::terms},          {"Palvine-Legal:privacy", std::nullopt},
        {"https://palvine.app/privacy", std::nullopt}, {"privacy", std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.link);
        EXPECT_EQ(MacSignInSurface::legalPage(QString::fromUtf8(entry.link)), entry.page);
    }
}

} // namespace palvine
