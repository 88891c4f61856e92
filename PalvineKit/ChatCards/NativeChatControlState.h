#pragma once

#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Chat/NativeChatBCapabilities.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineModels/Chat/NativeReplyLength.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// The notice the chat state shows for a few seconds.
struct NativeChatNotice {
    enum class Kind { remembered, pinned, cap };
    Kind kind = Kind::remembered;
    QStringList memoryIDs; // remembered
    QString messageID;     // pinned
};

// What the chat's controls (length menu, notice strip, call lines, topic card) use of the
// conversation's chat state. The chat state implements it and emits changed() whenever one of these
// answers may differ; the operations start their own work and return at once.
class NativeChatControlState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A chat service is attached.
    virtual bool hasService() const = 0;
    virtual NativeChatBCapabilities capabilities() const = 0;
    virtual NativeReplyLength length() const = 0;
    // A service operation is running.
    virtual bool busy() const = 0;
    virtual QList<NativeChatCall> calls() const = 0;
    virtual std::optional<NativeChatNotice> notice() const = 0;
    virtual QList<CompanionMemory> memories() const = 0;
    // The memories that carry a pinned message.
    virtual QList<CompanionMemory> pinnedMemories() const = 0;
    virtual QList<NativeChatTopic> topics() const = 0;
    // Topics may show: a service, the capability, not a memorial, not listening, distressed or after goodnight.
    virtual bool showsTopics() const = 0;

    virtual void setLength(NativeReplyLength length) = 0;
    // Focuses `memoryID` (none clears the focus) and shows the memory view.
    virtual void openMemories(std::optional<QString> memoryID) = 0;
    virtual void dismissNotice() = 0;
    virtual void togglePin(const ChatMessage& message) = 0;
    // Keeps the conversation's topics fresh until stopTopics().
    virtual void loadTopics() = 0;
    virtual void stopTopics() = 0;
    virtual void checkTopics() = 0;
    virtual void pickTopic(const QString& topicID) = 0;
    virtual void dismissTopic(const QString& topicID) = 0;
    virtual void skipTopics() = 0;

signals:
    void changed();
};

} // namespace palvine
