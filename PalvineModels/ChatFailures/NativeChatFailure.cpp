#include "PalvineModels/ChatFailures/NativeChatFailure.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

namespace {

QString reasonCode(const JSONValue& body)
{
    if (body.kind() != JSONValue::Kind::object)
        return {};
    const JSONValue error = body["error"];
    if (error.kind() == JSONValue::Kind::string && !error.string().isEmpty())
        return error.string();
    if (error.kind() == JSONValue::Kind::object && error["code"].kind() == JSONValue::Kind::string)
        return error["code"].string();
    return {};
}

} // namespace

NativeChatFailure NativeChatFailure::classify(std::exception_ptr error)
{
    const auto failure = palvineError(error);
    if (!failure || failure->kind() != PalvineError::Kind::server)
        return unsent();
    JSONValue body;
    try {
        body = JSONValue::decode(failure->body().toUtf8());
    } catch (...) {
        return unsent();
    }
    const QString code = reasonCode(body);
    if (code == QLatin1String("paused") || code == QLatin1String("daily_limit"))
        return held(code);
    return unsent();
}

QString NativeChatFailure::noteKey() const
{
    if (m_case == Case::unsent)
        return QStringLiteral("shell.parity_chat_unsent");
    return m_code == QLatin1String("daily_limit") ? QStringLiteral("shell.parity_chat_daily")
                                                  : QStringLiteral("shell.parity_chat_held");
}

QString NativeChatFailure::note() const
{
    return NativeCopy::text(noteKey(), NativeCopy::locale());
}

} // namespace palvine
