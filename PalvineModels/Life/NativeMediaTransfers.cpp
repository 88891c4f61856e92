#include "PalvineModels/Life/NativeMediaTransfers.h"

#include <QtNumeric>
#include <limits>

namespace palvine {

NativeMediaTransfers& NativeMediaTransfers::shared()
{
    static NativeMediaTransfers transfers;
    return transfers;
}

void NativeMediaTransfers::record(qint64 count)
{
    qint64 current = m_bytes.load(std::memory_order_relaxed);
    qint64 next = 0;
    do {
        if (qAddOverflow(current, count, &next))
            next = count > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    } while (!m_bytes.compare_exchange_weak(current, next, std::memory_order_relaxed));
}

} // namespace palvine
