#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace palvine {

// The one line a feature shows for a failed service call: a localised text, the caller's fallback,
// or a safety tag "safety-notice:<category>" that callers show as their safety notice.
QString nativeErrorNotice(std::exception_ptr error, const std::optional<QString>& fallback = std::nullopt);

inline bool isSafetyNotice(const QString& notice)
{
    return notice.startsWith(QLatin1String("safety-notice:"));
}

enum class CompanionKindClass { humanOrMemorial, animal, other };

// Sorts a companion's kind text ("dog@2" counts as "dog") into three classes; exact and case-sensitive.
CompanionKindClass classifyCompanionKind(const QString& kind);

} // namespace palvine
