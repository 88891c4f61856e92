#pragma once

#include "PalvineModels/Chat/ChatFeedbackMark.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/NativeChatBCapabilities.h"
#include "PalvineModels/Chat/NativeReplyAlternates.h"
#include "PalvineModels/Chat/NativeReplyLength.h"

#include <QObject>
#include <QString>
#include <optional>

namespace palvine {

// What a reply's feedback row and menu use of the conversation's chat state: paired marks with their
// reasons and thanks, reply versions, pins and the reply length. The chat state implements it and
// emits changed() whenever one of these answers may differ; the operations start their own work.
class NativeChatFeedbackState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool hasService() const = 0;
    virtual NativeChatBCapabilities capabilities() const = 0;
    virtual bool busy() const = 0;
    virtual std::optional<ChatFeedbackMark> mark(const ChatMessage& message) const = 0;
    // The reply under which the reason chips show, the one whose thanks show, and the one under
    // which the offer of shorter replies shows.
    virtual std::optional<QString> asking() const = 0;
    virtual std::optional<QString> thanking() const = 0;
    virtual std::optional<QString> suggestShorter() const = 0;
    // The reply for which another version is being made.
    virtual std::optional<QString> replacing() const = 0;
    virtual std::optional<NativeReplyAlternates> alternates(const QString& replyID) const = 0;
    virtual bool canVary(const ChatMessage& message) const = 0;
    virtual bool isPinned(const QString& messageID) const = 0;
    virtual QString displayText(const ChatMessage& message) const = 0;

    virtual void rate(const QString& kind, const ChatMessage& message) = 0;
    virtual void chooseReason(const QString& reason, const ChatMessage& message) = 0;
    virtual void closeReasons() = 0;
    virtual void alternate(const ChatMessage& message) = 0;
    virtual void step(const ChatMessage& message, int by) = 0;
    virtual void setLength(NativeReplyLength length) = 0;
    virtual void togglePin(const ChatMessage& message) = 0;

    // Marks, reasons and thanks go through the chat state.
    bool paired() const { return hasService() && capabilities().pairedFeedback; }
    bool pins() const { return hasService() && capabilities().pins; }

signals:
    void changed();
};

} // namespace palvine
