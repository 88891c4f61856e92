#include "PalvineModels/Events/NativeEvent.h"

namespace palvine {

const auto& NativeEvent::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("id", &NativeEvent::id), field("kind", &NativeEvent::kind),
                        field("unread", &NativeEvent::unread), field("status", &NativeEvent::status),
                        field("occurredAt", &NativeEvent::occurredAt), field("dueAt", &NativeEvent::dueAt));
    return fields;
}

PALVINE_CODING_DEFINE(NativeEvent);

const auto& NativeEventSummary::codingFields()
{
    using coding::field;
    using S = NativeEventSummary;
    static const auto fields = std::make_tuple(field("updatedAt", &S::updatedAt), field("unreadCount", &S::unreadCount),
                                               field("pendingCount", &S::pendingCount), field("hasMore", &S::hasMore),
                                               field("events", &S::events));
    return fields;
}

PALVINE_CODING_DEFINE(NativeEventSummary);

const auto& NativeReminder::codingFields()
{
    using coding::field;
    using R = NativeReminder;
    static const auto fields =
        std::make_tuple(field("deliveredAt", &R::deliveredAt), field("id", &R::id), field("tool", &R::tool),
                        field("text", &R::text), field("dueAt", &R::dueAt), field("status", &R::status));
    return fields;
}

PALVINE_CODING_DEFINE(NativeReminder);

const auto& NativeNotice::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("key", &NativeNotice::key), field("params", &NativeNotice::params));
    return fields;
}

PALVINE_CODING_DEFINE(NativeNotice);

const auto& NativeEventDetail::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("event", &NativeEventDetail::event), field("notice", &NativeEventDetail::notice),
                        field("task", &NativeEventDetail::task));
    return fields;
}

PALVINE_CODING_DEFINE(NativeEventDetail);

} // namespace palvine
