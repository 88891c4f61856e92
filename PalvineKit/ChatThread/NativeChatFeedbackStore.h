#pragma once

#include "PalvineModels/Chat/ChatFeedbackMark.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "Platform/Async/TaskHandle.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace palvine {

class PalvineClient;

// The like and dislike marks one conversation panel gives to replies. A change shows at once and
// goes to the service in the background; a failed send is taken back unless the mark changed since.
// Sends for one message go one at a time, and only the newest waiting change follows the one in
// flight, so the service ends with the mark shown.
class NativeChatFeedbackStore : public QObject {
    Q_OBJECT
public:
    explicit NativeChatFeedbackStore(QObject* parent = nullptr);
    ~NativeChatFeedbackStore() override;

    // The mark to show: the store's entry once the user changed it here, else the message's own.
    std::optional<ChatFeedbackMark> mark(const ChatMessage& message) const;
    // A second tap on the kind shown clears the mark.
    void rate(const QString& kind, const ChatMessage& message, const QString& petID, PalvineClient* client);
    // A second tap on the chosen reason clears it; the mark becomes a dislike either way.
    void chooseReason(const QString& reason, const ChatMessage& message, const QString& petID, PalvineClient* client);

    // The reply under which the dislike reasons show.
    const std::optional<QString>& asking() const { return m_asking; }
    // Whether a send for the message is in flight or waiting (tests and busy looks).
    bool sending(const QString& messageID) const;

signals:
    // The marks changed (also when only what the user changed decides a mark).
    void marksChanged();
    void askingChanged();

private:
    struct Change {
        std::optional<ChatFeedbackMark> sent;
        std::optional<ChatFeedbackMark> previous;
        QString petID;
        PalvineClient* client = nullptr;
    };
    struct Lane {
        std::optional<Change> waiting;
        std::unique_ptr<TaskHandle> task;
    };

    void setAsking(std::optional<QString> asking);
    void record(const QString& messageID, std::optional<ChatFeedbackMark> mark);
    void submit(const QString& messageID, Change change);
    void sendNext(const QString& messageID);
    void undo(const QString& messageID, const Change& change);

    QHash<QString, ChatFeedbackMark> m_marks;
    std::optional<QString> m_asking;
    QSet<QString> m_seen;
    std::map<QString, Lane> m_lanes;
};

} // namespace palvine
