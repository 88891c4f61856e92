#include "PalvineMac/SignIn/NativeSignInRefusal.h"
#include "PalvineModels/JSONValue.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

std::optional<QString> text(const QJsonValue& value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

std::optional<QStringList> texts(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

} // namespace

NativeSignInRefusal NativeSignInRefusal::fromBody(qint64 status, const QByteArray& body)
{
    const std::optional<JSONValue> document = JSONValue::decodeIfValid(body);
    const QJsonObject top = document ? document->qt().toObject() : QJsonObject();
    const QJsonObject inner = top.value("error").toObject();
    NativeSignInRefusal refusal;
    refusal.status = status;
    refusal.code = text(inner.value("code"));
    if (!refusal.code)
        refusal.code = text(top.value("code"));
    if (!refusal.code)
        refusal.code = text(top.value("error"));
    refusal.message = text(inner.value("message"));
    if (!refusal.message)
        refusal.message = text(top.value("message"));
    refusal.reasons = texts(inner.value("reasons")).value_or(texts(top.value("reasons")).value_or(QStringList()));
    return refusal;
}

std::optional<NativeSignInRefusal> NativeSignInRefusal::from(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const PalvineError& failure) {
        if (failure.kind() == PalvineError::Kind::server)
            return fromBody(failure.status(), failure.body().toUtf8());
    } catch (...) {
    }
    return std::nullopt;
}

std::optional<QString> NativeSignInRefusal::codeRefusalText(const std::exception_ptr& error)
{
    const std::optional<NativeSignInRefusal> refusal = from(error);
    if (!refusal)
        return std::nullopt;
    if (refusal->code) {
        const QString code = refusal->code->toUpper();
        if (code == QLatin1String("INVALID_OTP") || code == QLatin1String("OTP_EXPIRED") ||
            code == QLatin1String("INVALID_CODE"))
            return copy("auth.code_wrong");
        if (code == QLatin1String("TOO_MANY_ATTEMPTS"))
            return copy("auth.code_too_many");
    }
    if (refusal->status == 429)
        return copy("auth.code_too_many");
    return std::nullopt;
}

QString NativeSignInRefusal::passwordRefusalText(const std::exception_ptr& error)
{
    const std::optional<NativeSignInRefusal> refusal = from(error);
    if (!refusal || (refusal->status != 400 && refusal->status != 401 && refusal->status != 403))
        return copy("shell.unable_to_sign_in_check_your_account_details_and_connection");
    const QString code = refusal->code.value_or(QString()).toUpper();
    if (code == QLatin1String("INVALID_PASSWORD"))
        return copy("auth.password_wrong");
    if (code == QLatin1String("CREDENTIAL_ACCOUNT_NOT_FOUND") || code == QLatin1String("NO_PASSWORD") ||
        code == QLatin1String("PASSWORD_NOT_SET"))
        return copy("auth.password_not_set");
    return copy("auth.password_wrong_or_missing");
}

QStringList NativeSignInRefusal::weaknessHints(const std::exception_ptr& error)
{
    const std::optional<NativeSignInRefusal> refusal = from(error);
    if (!refusal)
        return {copy("auth.weak.other")};
    QStringList reasons = refusal->reasons;
    const QString code = refusal->code.value_or(QString()).toUpper();
    if (reasons.isEmpty() && code == QLatin1String("PASSWORD_TOO_SHORT"))
        reasons = {QStringLiteral("too_short")};
    if (reasons.isEmpty() && code == QLatin1String("PASSWORD_TOO_LONG"))
        reasons = {QStringLiteral("too_long")};
    if (reasons.isEmpty() && refusal->message) {
        static const QRegularExpression named(
            QStringLiteral("\\((too_short|too_long|common|contains_email|repetitive)\\)"));
        const QRegularExpressionMatch match = named.match(*refusal->message);
        if (match.hasMatch())
            reasons = {match.captured(1)};
    }
    static const QHash<QString, const char*> keys{{QStringLiteral("too_short"), "auth.weak.too_short"},
                                                  {QStringLiteral("common"), "auth.weak.common"},
                                                  {QStringLiteral("contains_email"), "auth.weak.contains_email"},
                                                  {QStringLiteral("repetitive"), "auth.weak.repetitive"},
                                                  {QStringLiteral("too_long"), "auth.weak.too_long"}};
    QStringList hints;
    for (const QString& reason : std::as_const(reasons)) {
        const QString hint = copy(keys.value(reason, "auth.weak.other"));
        if (!hints.contains(hint))
            hints.append(hint);
    }
    if (hints.isEmpty())
        hints.append(copy("auth.weak.other"));
    return hints;
}

} // namespace palvine
