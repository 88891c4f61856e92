#pragma once

#include <QUrl>

namespace palvine {

// True when the address carries a user part at all, an empty one ("https://@host", "https://:@host")
// included: QUrl answers an empty user name and password for those, so they are told apart by the
// authority's text. Every safe-address rule refuses such addresses through this one test.
bool hasUserInfo(const QUrl& address);

} // namespace palvine
