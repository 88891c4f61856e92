#include "PalvineTransport/Transport/ServiceAnswer.h"

#include "PalvineModels/Core/PalvineError.h"

namespace palvine {

void ServiceAnswer::accept(const HttpReply& reply, Accepted accepted)
{
    if (reply.status == 0)
        throw PalvineError::invalidResponse();
    const bool success = reply.status >= 200 && reply.status <= 299;
    bool accepts = success;
    if (accepted == Accepted::noContentOnly)
        accepts = reply.status == 204;
    else if (accepted == Accepted::successOrGone)
        accepts = success || reply.status == 404;
    if (!accepts)
        throw PalvineError::server(reply.status, QString::fromUtf8(reply.body));
}

} // namespace palvine
