#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace palvine {

// The groups in which the chat shows memories, in the order shown. Made from its text with
// `coding::fromWireString` (no value for any other text).
enum class NativeMemoryGroup { people, plans, mind, interests, likes };

template <> struct coding::EnumCoding<NativeMemoryGroup> {
    static constexpr std::array strings{std::pair{NativeMemoryGroup::people, std::string_view("people")},
                                        std::pair{NativeMemoryGroup::plans, std::string_view("plans")},
                                        std::pair{NativeMemoryGroup::mind, std::string_view("mind")},
                                        std::pair{NativeMemoryGroup::interests, std::string_view("interests")},
                                        std::pair{NativeMemoryGroup::likes, std::string_view("likes")}};
};

inline constexpr std::array nativeMemoryGroups{NativeMemoryGroup::people, NativeMemoryGroup::plans,
                                               NativeMemoryGroup::mind, NativeMemoryGroup::interests,
                                               NativeMemoryGroup::likes};

enum class NativeMemorySensitivity { ordinary, boundary, health };

// One memory as the chat shows it, identified by `id`.
struct NativeChatMemory {
    QString id;
    QString content;
    NativeMemoryGroup group = NativeMemoryGroup::people;
    NativeMemorySensitivity sensitivity = NativeMemorySensitivity::ordinary;
    QDateTime createdAt;
    bool seen = false;
    std::optional<QString> pinnedMessageID;
    std::optional<QString> speaker;

    bool operator==(const NativeChatMemory&) const = default;

    // Unseen, unpinned and remembered less than a day before `at` (never when `at` is earlier).
    bool isNew(const QDateTime& at) const;
    // Ordinary memories of what the user said may be credited to them.
    bool canAttribute() const;
    // ... and announced, unless already pinned to a message.
    bool canAnnounce() const;
};

// A memory used in a reply, with the index of the reply bubble it belongs to.
struct NativeMemoryUse {
    NativeChatMemory memory;
    qint64 bubbleIndex = 0;

    bool operator==(const NativeMemoryUse&) const = default;
};

} // namespace palvine
