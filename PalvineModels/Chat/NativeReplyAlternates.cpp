#include "PalvineModels/Chat/NativeReplyAlternates.h"

#include <algorithm>
#include <limits>

namespace palvine {

NativeReplyAlternates::NativeReplyAlternates(const QString& original, const QStringList& versions, qint64 index)
    : m_versions(QStringList{original} + versions)
{
    if (m_versions.size() > localLimit)
        m_versions.resize(localLimit);
    m_index = clamped(index);
}

NativeReplyAlternates::NativeReplyAlternates(const ReplyVersions& wire) : m_settled(wire.settled)
{
    for (const auto& item : wire.items)
        m_versions.append(item.content);
    m_index = clamped(wire.selected);
}

qint64 NativeReplyAlternates::clamped(qint64 index) const
{
    // With no versions the index rests at 0.
    const qint64 last = std::max<qint64>(0, m_versions.size() - 1);
    return std::clamp<qint64>(index, 0, last);
}

bool NativeReplyAlternates::canAdd() const
{
    return !m_settled && m_versions.size() < localLimit;
}

QString NativeReplyAlternates::selected() const
{
    return m_index < m_versions.size() ? m_versions.at(m_index) : QString();
}

void NativeReplyAlternates::settle()
{
    m_settled = true;
}

void NativeReplyAlternates::move(qint64 step)
{
    // Saturating, so that a huge step cannot overflow before the clamp.
    qint64 target = 0;
    if (__builtin_add_overflow(m_index, step, &target))
        target = step < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    m_index = clamped(target);
}

void NativeReplyAlternates::append(const QString& text)
{
    if (m_settled || m_versions.size() >= localLimit || text.isEmpty())
        return;
    m_versions.append(text);
    m_index = m_versions.size() - 1;
}

} // namespace palvine
