#pragma once

#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/NativeChatMemory.h"

#include <QObject>
#include <QString>
#include <optional>

namespace palvine {

// What the thread's views use of the conversation's chat state: the reply version shown, the reply
// being replaced, pins and the memories a reply drew on. The chat state implements it and emits
// changed() whenever one of these answers may differ.
class NativeChatThreadState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The version of the reply shown, or the message's display content.
    virtual QString displayText(const ChatMessage& message) const = 0;
    // The reply for which another version is being made.
    virtual std::optional<QString> replacing() const = 0;
    virtual bool isPinned(const QString& messageID) const = 0;
    // The memory a reply drew on, when it may be shown.
    virtual std::optional<NativeMemoryUse> memoryUse(const QString& replyID) const = 0;
    // Opens the memory view at `memoryID` (the focused memory first, then the view).
    virtual void openMemory(const QString& memoryID) = 0;

signals:
    void changed();
};

} // namespace palvine
