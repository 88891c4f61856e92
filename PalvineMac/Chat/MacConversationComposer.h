#pragma once

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;

namespace palvine {

class NativeButton;

// The one-line chat input at the bottom of the room's conversation: the draft's field, a stop button
// while the companion answers or speaks, the owner's voice control, and the send button. It keeps no
// model: its owner sets the draft and the flags and answers its signals.
class MacConversationComposer : public QWidget {
    Q_OBJECT
public:
    explicit MacConversationComposer(QWidget* parent = nullptr);

    // Shows `text` as the draft; the person's own edits arrive through textEdited().
    void setText(const QString& text);
    QString text() const;
    void setName(const QString& name);
    // Sending is impossible from here right now.
    void setBlocked(bool blocked);
    // A turn is being sent.
    void setBusy(bool busy);
    // The companion is speaking.
    void setSpeaking(bool speaking);
    // The voice control between the stop and the send buttons; the composer takes it over.
    void setVoice(QWidget* voice);

    QLineEdit* field() const { return m_field; }
    NativeButton* sendButton() const { return m_send; }
    NativeButton* stopButton() const { return m_stop; }

signals:
    void textEdited(const QString& text);
    void send();
    void stop();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void submit();
    void refresh();
    void applyEnvironment();

    QLineEdit* m_field;
    NativeButton* m_stop;
    NativeButton* m_send;
    QHBoxLayout* m_row;
    QPointer<QWidget> m_voice;
    QString m_name;
    bool m_blocked = false;
    bool m_busy = false;
    bool m_speaking = false;
};

} // namespace palvine
