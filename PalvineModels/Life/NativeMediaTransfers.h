#pragma once

#include <QtGlobal>
#include <atomic>

namespace palvine {

// The process-wide count of downloaded media bytes. Downloads on any thread add to it without loss.
class NativeMediaTransfers {
public:
    static NativeMediaTransfers& shared();

    qint64 bytes() const { return m_bytes.load(std::memory_order_relaxed); }
    // Adds `count`; the total stops at the limits of a 64-bit count instead of wrapping.
    void record(qint64 count);

    NativeMediaTransfers() = default;
    NativeMediaTransfers(const NativeMediaTransfers&) = delete;
    NativeMediaTransfers& operator=(const NativeMediaTransfers&) = delete;

private:
    std::atomic<qint64> m_bytes{0};
};

} // namespace palvine
