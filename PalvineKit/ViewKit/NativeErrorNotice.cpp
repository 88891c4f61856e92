#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineModels/JSONValue.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace palvine {

namespace {

QString localised(const char* key)
{
    return NativeCopy::format(QString::fromLatin1(key), {}, NativeCopy::locale());
}

QString fallbackOr(const std::optional<QString>& fallback, const char* key)
{
    return fallback ? *fallback : localised(key);
}

} // namespace

QString nativeErrorNotice(std::exception_ptr error, const std::optional<QString>& fallback)
{
    const std::optional<PalvineError> failure = palvineError(error);
    if (!failure || failure->kind() != PalvineError::Kind::server)
        return fallbackOr(fallback, "native.unavailable");
    const qint64 status = failure->status();
    const QString body = failure->body();
    if (status == 409)
        return localised(body.contains(QLatin1String("native_bond_unavailable")) ? "d.unavailable" : "d.conflict");

    const std::optional<JSONValue> document = JSONValue::decodeIfValid(body.toUtf8());
    if (document && document->qt().isObject()) {
        const QJsonObject object = document->qt().toObject();
        const QJsonValue kind = object.value(QLatin1String("error"));
        if (kind.isString() && kind.toString() == QLatin1String("moderation")) {
            const QJsonValue category = object.value(QLatin1String("category"));
            return QStringLiteral("safety-notice:") + (category.isString() ? category.toString() : QString());
        }
    }
    if (status == 503 && body.contains(QLatin1String("check_unavailable")))
        return QStringLiteral("safety-notice:check_unavailable");
    if (status == 404)
        return fallbackOr(fallback, "native.sourceMissing");
    return fallbackOr(fallback, "native.unavailable");
}

CompanionKindClass classifyCompanionKind(const QString& kind)
{
    const QString base = kind.section(QLatin1Char('@'), 0, 0);
    if (base == QLatin1String("human") || base == QLatin1String("memorial") || base == QLatin1String("human_memorial"))
        return CompanionKindClass::humanOrMemorial;
    if (base == QLatin1String("dog") || base == QLatin1String("cat") || base == QLatin1String("animal"))
        return CompanionKindClass::animal;
    return CompanionKindClass::other;
}

} // namespace palvine
