#include "PalvineModels/Core/AddressUserInfo.h"

namespace palvine {

bool hasUserInfo(const QUrl& address)
{
    return !address.userName().isEmpty() || !address.password().isEmpty() ||
           address.authority(QUrl::FullyEncoded).contains(u'@');
}

} // namespace palvine
