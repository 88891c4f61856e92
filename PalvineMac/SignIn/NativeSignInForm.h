#pragma once

#include <QWidget>

namespace palvine {

class NativeButton;
class NativeLabelledField;
class NativeSignInFlow;
class NativeText;

// The sign-in form over a flow: the e-mail and code steps (sign-in, sign-up, reset), the password
// step, the new password, an account that already has one, and the pending entry.
// Every control is disabled while the flow is busy.
class NativeSignInForm : public QWidget {
    Q_OBJECT
public:
    explicit NativeSignInForm(NativeSignInFlow& flow, QWidget* parent = nullptr);

    // Entry fields and main buttons: 42 points tall, 56 at the accessibility type sizes.
    static int controlHeight(bool accessibilitySize);

private:
    void update();
    void submit();
    void applyEnvironment();

    NativeSignInFlow& m_flow;
    NativeText* m_prompt;
    NativeLabelledField* m_email;
    NativeLabelledField* m_code;
    NativeLabelledField* m_password;
    NativeLabelledField* m_newPassword;
    NativeText* m_hints;
    NativeButton* m_primary;
    NativeButton* m_resend;
    NativeButton* m_link;
    NativeButton* m_signUp;
    NativeButton* m_forgot;
    NativeButton* m_later;
    NativeButton* m_google;
    NativeButton* m_cancelGoogle;
    NativeButton* m_back;
    NativeButton* m_signOut;
    NativeText* m_notice;
    int m_inputAttention = 0;
};

} // namespace palvine
