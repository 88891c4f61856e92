#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace palvine {

// One note of the companion's notebook: an idea ("note") or a to-do ("todo"), as the service keeps it.
struct NativeNotebookNote {
    QString id;
    QString text;
    QString kind;
    QString originalText;
    QString status;
    std::optional<QString> dueAt;
    std::optional<QString> taskId;
    QString source;
    QString createdAt;

    // For decoding only.
    NativeNotebookNote() = default;
    // A note made here: the original text defaults to `text`, the source to "todo" for a to-do and
    // "idea" for anything else.
    NativeNotebookNote(QString id, QString text, QString kind, std::optional<QString> originalText, QString status,
                       std::optional<QString> dueAt, std::optional<QString> taskId, std::optional<QString> source,
                       QString createdAt);

    // `dueAt` as a moment; absent when it is absent or not an internet date-time.
    std::optional<QDateTime> due() const;

    bool operator==(const NativeNotebookNote&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeNotebookNote);

} // namespace palvine
