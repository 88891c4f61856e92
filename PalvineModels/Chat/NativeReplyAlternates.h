#pragma once

#include "PalvineModels/Chat/ReplyVersions.h"

#include <QString>
#include <QStringList>

namespace palvine {

// The versions of one companion reply as the chat screen browses them. At most three arise
// locally; a version list from the service is taken whole.
class NativeReplyAlternates {
public:
    static constexpr qsizetype localLimit = 3;

    NativeReplyAlternates(const QString& original, const QStringList& versions, qint64 index);
    explicit NativeReplyAlternates(const ReplyVersions& wire);

    const QStringList& versions() const { return m_versions; }
    qint64 index() const { return m_index; }
    bool settled() const { return m_settled; }

    bool canAdd() const;
    // The shown version; the empty text when there are no versions.
    QString selected() const;

    void settle();
    void move(qint64 step);
    void append(const QString& text);

    bool operator==(const NativeReplyAlternates&) const = default;

private:
    qint64 clamped(qint64 index) const;

    QStringList m_versions;
    qint64 m_index = 0;
    bool m_settled = false;
};

} // namespace palvine
