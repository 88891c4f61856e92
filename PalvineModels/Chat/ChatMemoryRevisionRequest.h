#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QHash>
#include <QString>

namespace palvine {

// Whom a memory is about.
enum class ChatMemorySubject { user, companion, shared };

template <> struct coding::EnumCoding<ChatMemorySubject> {
    static constexpr std::array strings{std::pair{ChatMemorySubject::user, std::string_view("user")},
                                        std::pair{ChatMemorySubject::companion, std::string_view("companion")},
                                        std::pair{ChatMemorySubject::shared, std::string_view("shared")}};
};

inline size_t qHash(ChatMemorySubject subject, size_t seed = 0)
{
    return qHash(coding::wireString(subject), seed);
}

// Replaces the content of one memory; the memory's identifier travels in the path.
struct ChatMemoryRevisionRequest {
    QString content;
    ChatMemorySubject subject = ChatMemorySubject::user;
    qint64 revision = 0;
    bool confirm = false;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatMemoryRevisionRequest);

// Asks the service to keep one memory; the application always sends `keep` true.
struct ChatMemoryKeepRequest {
    bool keep = true;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatMemoryKeepRequest);

} // namespace palvine
