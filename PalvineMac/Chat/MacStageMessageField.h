#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace palvine {

class MacAppModel;
class MacWindowContext;
class NativeButton;

// The one-line message field over the companion's stage with its round send button. The field edits
// the window's draft for the open companion; return and the button both hand it to `submit`.
class MacStageMessageField : public QWidget {
    Q_OBJECT
public:
    MacStageMessageField(MacAppModel& model, MacWindowContext& context, std::function<bool()> ownsPlayback,
                         std::function<void()> submit, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    NativeButton* sendButton() const { return m_send; }
    // Follows the model, the window and the playback's owner.
    void refresh();

private:
    void applyEnvironment();

    QPointer<MacAppModel> m_model;
    QPointer<MacWindowContext> m_context;
    std::function<bool()> m_ownsPlayback;
    std::function<void()> m_submit;
    QLineEdit* m_field;
    NativeButton* m_send;
};

} // namespace palvine
