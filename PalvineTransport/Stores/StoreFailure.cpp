#include "PalvineTransport/Stores/StoreFailure.h"

#include "PalvineModels/Core/PalvineError.h"

namespace palvine {

QString describeFailure(std::exception_ptr error)
{
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const PalvineError& caught) {
        return caught.errorDescription();
    } catch (const std::exception& caught) {
        return QString::fromUtf8(caught.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace palvine
