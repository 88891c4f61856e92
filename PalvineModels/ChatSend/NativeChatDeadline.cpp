#include "PalvineModels/ChatSend/NativeChatDeadline.h"

#include "PalvineModels/Core/PalvineError.h"

namespace palvine {

PALVINE_LOG_CATEGORY(logChatSend, "com.palvine.app", "ChatSend")

long NativeChatDeadline::errorCode(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutError&) {
        return TimeoutError::code;
    } catch (const PalvineError& palvine) {
        return long(palvine.kind()); // the case's position, as an error enumeration reports it
    } catch (...) {
        return 1;
    }
}

void NativeChatDeadline::logStart(const QString& stage)
{
    qCInfo(logChatSend).noquote() << QStringLiteral("stage=%1").arg(stage);
}

void NativeChatDeadline::logFailure(const QString& stage, std::exception_ptr error)
{
    qCCritical(logChatSend).noquote() << QStringLiteral("stage=%1 failed code=%2").arg(stage).arg(errorCode(error));
}

} // namespace palvine
