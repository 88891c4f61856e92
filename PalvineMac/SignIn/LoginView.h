#pragma once

#include <QTimer>
#include <QWidget>

namespace palvine {

class MacSessionServices;
class MacSignInSurface;
class NativeSignInAgreement;
class NativeSignInFlow;
class NativeSignInForm;

// What a main window shows while nobody may use it: the sign-in surface over one sign-in flow. With
// no usable service address the whole surface is disabled and says why.
class LoginView : public QWidget {
    Q_OBJECT
public:
    explicit LoginView(MacSessionServices& services, QWidget* parent = nullptr);

    NativeSignInFlow& flow() const { return *m_flow; }
    MacSignInSurface* surface() const { return m_surface; }

    // The address of a legal document of the service, opened in the browser.
    static QUrl legalAddress(const QUrl& origin, bool privacy);

private:
    void update();

    NativeSignInFlow* m_flow;
    NativeSignInAgreement* m_agreement;
    NativeSignInForm* m_form;
    MacSignInSurface* m_surface;
    QTimer m_attention;
    int m_agreementAttention = 0;
};

} // namespace palvine
