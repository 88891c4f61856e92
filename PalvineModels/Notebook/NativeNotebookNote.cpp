#include "PalvineModels/Notebook/NativeNotebookNote.h"

#include "PalvineModels/Text/NativeDate.h"

namespace palvine {

NativeNotebookNote::NativeNotebookNote(QString id, QString text, QString kind, std::optional<QString> originalText,
                                       QString status, std::optional<QString> dueAt, std::optional<QString> taskId,
                                       std::optional<QString> source, QString createdAt)
    : id(std::move(id)), text(std::move(text)), kind(std::move(kind)), status(std::move(status)),
      dueAt(std::move(dueAt)), taskId(std::move(taskId)), createdAt(std::move(createdAt))
{
    this->originalText = originalText.value_or(this->text);
    this->source =
        source.value_or(this->kind == QLatin1String("todo") ? QStringLiteral("todo") : QStringLiteral("idea"));
}

std::optional<QDateTime> NativeNotebookNote::due() const
{
    if (!dueAt)
        return std::nullopt;
    return NativeDate::parse(*dueAt);
}

} // namespace palvine
