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

namespace palvine {

const auto& NativeNotebookNote::codingFields()
{
    using coding::field;
    using N = NativeNotebookNote;
    static const auto fields =
        std::make_tuple(field("id", &N::id), field("text", &N::text), field("kind", &N::kind),
                        field("originalText", &N::originalText), field("status", &N::status), field("dueAt", &N::dueAt),
                        field("taskId", &N::taskId), field("source", &N::source), field("createdAt", &N::createdAt));
    return fields;
}

PALVINE_CODING_DEFINE(NativeNotebookNote);

} // namespace palvine
