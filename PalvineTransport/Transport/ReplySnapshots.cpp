#include "PalvineTransport/Transport/ReplySnapshots.h"

namespace palvine {

ReplySnapshots::~ReplySnapshots() = default;

} // namespace palvine
