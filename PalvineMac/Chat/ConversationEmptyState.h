#pragma once

#include "PalvineKit/ViewKit/NativeText.h"

namespace palvine {

// The line the conversation shows before its first message.
class ConversationEmptyState : public NativeText {
    Q_OBJECT
public:
    explicit ConversationEmptyState(QWidget* parent = nullptr);
};

} // namespace palvine
