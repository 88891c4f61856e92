#pragma once

#include "PalvineModels/Chat/ChatMessage.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

class NativeChatBubble;
class NativeText;

// Sizes and places one bubble: it claims the whole width it is offered, caps the bubble at 274
// points, hugs narrower content and lines the user's own bubble up on the trailing edge.
struct ConversationBubbleLayout {
    static constexpr double maximumWidth = 274;
    static constexpr double unspecifiedWidth = 320;
    // The bubble's size when offered a width.
    using Measure = std::function<QSizeF(double width)>;

    bool mine = false;

    QSizeF sizeThatFits(std::optional<double> width, const Measure& measure) const;
    QRectF place(const QRectF& bounds, const Measure& measure) const;
};

// One chat message as one bubble: its text with the cards that belong to it, on the user's side or
// the companion's.
class ConversationBubble : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& memoryID)> openMemory;
        // The reply action of an attachment's tool; none when the tool opens nothing.
        std::function<std::function<void()>(const QString& tool)> toolAction;
        std::function<void(const QString& kind, const QString& id)> openSource;
    };

    // `name` is the companion's: the accessible name of its messages.
    ConversationBubble(const ChatMessage& message, const QString& name, Actions actions = {},
                       QWidget* parent = nullptr);

    bool mine() const { return m_layout.mine; }
    NativeText* text() const { return m_text; }
    // A streamed reply grows in place: the bubble is measured and placed again.
    void setText(const QString& text);
    NativeChatBubble* bubble() const { return m_bubble; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF measure(double width) const;

    // Text alone is measured once per text, font and width: every layout pass of the history asks
    // each bubble again, and a streamed reply changes only its own bubble.
    struct Measured {
        QFont font;
        double width = 0;
        QSizeF size;
    };
    mutable QList<Measured> m_measured;

    ConversationBubbleLayout m_layout;
    NativeChatBubble* m_bubble;
    NativeText* m_text;
    bool m_hasCards = false;
};

} // namespace palvine
