#pragma once

#include "PalvineKit/ChatThread/NativeChatFeedbackRow.h"
#include "PalvineKit/ViewKit/NativeDeferredRebuild.h"
#include "PalvineMac/Chat/ConversationBubble.h"
#include "PalvineModels/Chat/ChatMessage.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace palvine {

class NativeChatFeedbackStore;

class MacAppModel;

// The scrolling history of the conversation panel: the shown messages for the search text, the
// user's pending line, failed turns with their retry, and the reply while it streams in, paced. It
// follows the end of the conversation while nothing is searched. Rebuilt from the model on change.
class MacConversationHistory : public QScrollArea {
    Q_OBJECT
public:
    struct Style {
        int spacing = 8;
        int paddingH = 14;
        int paddingV = 10;
        double notePoints = 13;
    };

    // What the messages' cards and menus ask of the panel.
    struct Actions {
        ConversationBubble::Actions cards;
        std::function<void(const QString& messageID)> report;
    };

    explicit MacConversationHistory(MacAppModel& model, QWidget* parent = nullptr);

    void setActions(Actions actions);

    // The feedback row under the reply that may be rated, while there is one.
    NativeChatFeedbackRow* feedbackRow() const { return m_feedbackRow; }

    void setSearch(QString search);
    const QString& search() const { return m_search; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Everything the rows are built from but the streamed text itself.
    struct Shape {
        const void* messages = nullptr;
        qsizetype messageCount = 0;
        std::optional<QString> pacedID;
        qsizetype pacedCount = 0;
        std::optional<QString> pending;
        QList<QUuid> failed;
        bool sending = false;
        QString search;
        qsizetype streamingPieces = -1; // -1: no streaming row
        bool operator==(const Shape&) const = default;
    };

    Shape currentShape() const;
    void scheduleRebuild();
    // A change of the streamed text alone updates its bubbles in place; anything else rebuilds.
    void refresh();
    void rebuild();
    ConversationBubble* addBubble(const ChatMessage& message, const QString& name);
    // The context menu of a message the service keeps: its marks and its report.
    void attachMenu(ConversationBubble* bubble, const ChatMessage& message);
    // A new account or companion starts without a search.
    void followIdentity();
    void addFailedTurn(const QString& note, const QUuid& id, bool busy);
    // The like and dislike controls under the one reply that may be rated, shown while the pointer
    // is over that reply.
    void addFeedbackRow(const ChatMessage& message, ConversationBubble* last);
    // The reader reached the top: the page of messages before the shown ones is built, and the
    // reader's place is kept.
    void showEarlier(int value);

    Style m_style;
    Actions m_actions;
    QStringList m_identity;
    // The marks given in this panel, kept while it lives.
    NativeChatFeedbackStore* m_feedbackStore;
    MacAppModel& m_model;
    QString m_search;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    Shape m_shape;
    QList<QPointer<ConversationBubble>> m_streamingTexts;
    QPointer<NativeChatFeedbackRow> m_feedbackRow;
    NativeDeferredRebuild m_rebuild{this, [this] { refresh(); }};
    // The newest messages are built first and earlier ones a page at a time as the reader scrolls up
    // to them, so that a long conversation opens as fast as a short one.
    static constexpr qsizetype rowsPerPage = 60;
    qsizetype m_shownLimit = rowsPerPage;
    qsizetype m_hiddenCount = 0;
    // Set while a rebuild has not yet placed the scroll position.
    bool m_placing = false;
    std::optional<int> m_keepFromEnd;
};

} // namespace palvine
