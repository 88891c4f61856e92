#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace palvine {

class NativeChatControlState;

// The voice calls that followed one message of the thread: a chip with each call's length and, after a
// longer call, the companion's follow-up line as its message.
class NativeChatCallLines : public QWidget {
    Q_OBJECT
public:
    // Makes the avatar beside a follow-up line (none for an empty slot).
    using Avatar = std::function<QWidget*()>;

    NativeChatCallLines(NativeChatControlState* state, QString name, Avatar avatar,
                        std::optional<QString> afterMessageID, QWidget* parent = nullptr);

private:
    void rebuild();

    QPointer<NativeChatControlState> m_state;
    QString m_name;
    Avatar m_avatar;
    std::optional<QString> m_after;
    QVBoxLayout* m_column;
};

} // namespace palvine
