#pragma once

#include "PalvineModels/Chat/ChatMessage.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace palvine {

class NativeChatPacing;
class NativeChatThreadState;
class NativeText;

// One message of a thread as a group of rows: a language-model reply cut into up to three bubbles
// that the pacer reveals one by one, with the avatar, tail and extra view on the final piece, typing
// dots while more is coming, a memory link, a pinned note, the row shown while another version is
// made, or a call chip. The group owns `avatar` and `extra`.
class NativeChatMessageGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int avatarWidth = 28;
    static constexpr int rowSpacing = 3;

    NativeChatMessageGroup(ChatMessage message, QString name, NativeChatPacing* pacer, NativeChatThreadState* state,
                           QWidget* avatar, QWidget* extra, QWidget* parent = nullptr);
    // The reply still streaming in, from the text received so far.
    NativeChatMessageGroup(const QString& streamingText, QString name, NativeChatPacing* pacer,
                           NativeChatThreadState* state, QWidget* avatar, QWidget* parent = nullptr);

    // A streaming group's new text: only the pieces that changed are redrawn.
    void setStreamingText(const QString& text);

    const ChatMessage& message() const { return m_message; }
    bool streaming() const { return m_streaming; }
    QStringList pieces() const;
    bool isPaced() const;
    int shownCount() const;
    bool showsTyping() const;
    // The texts of the bubbles on screen, in order.
    QStringList shownTexts() const;
    // The call chip's duration text for `seconds`: minutes:seconds, or none when unusable.
    static std::optional<QString> callDuration(double seconds);

private:
    struct Layout {
        int mode = 0;
        int shown = 0;
        int pieceCount = 0;
        bool typing = false;
        bool pinned = false;
        int memoryPiece = -1;
        bool operator==(const Layout&) const = default;
    };

    bool mine() const;
    QString text() const;
    Layout plan() const;
    void refresh();
    void rebuild(const Layout& layout);
    void clear();
    void followEnvironment();
    QWidget* pieceRow(int index, const QString& piece, bool final, int memoryPiece);
    QWidget* typingRow(bool withAvatar);
    QWidget* placeholder();

    ChatMessage m_message;
    QString m_name;
    QPointer<NativeChatPacing> m_pacer;
    QPointer<NativeChatThreadState> m_state;
    QPointer<QWidget> m_avatar;
    QPointer<QWidget> m_extra;
    bool m_streaming = false;
    std::optional<bool> m_writtenReduceMotion;
    std::optional<Layout> m_layout;
    QVBoxLayout* m_column = nullptr;
    QList<QWidget*> m_rows;
    QList<NativeText*> m_texts;
};

} // namespace palvine
