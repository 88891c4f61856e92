#pragma once

#include "PalvineKit/ViewKit/NativePageTemplates.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace palvine {

class NativeAccountSession;
class NativeButton;
class NativeSkeleton;
class NativeText;
class NativeTextInput;
class PalvineClient;

// The signed-in user's account page: the picture's initials, the name and e-mail address, editing the
// name, removing the picture, and signing out. It owns one account session, loads it each time it
// is shown and resets it when it is hidden.
class NativeAccountView : public NativeSettingsPage {
    Q_OBJECT
public:
    using SignOut = std::function<QCoro::Task<void>()>;

    // Without `signOut` the page has no sign-out row.
    NativeAccountView(PalvineClient* client, SignOut signOut, QWidget* parent = nullptr);
    ~NativeAccountView() override;

    NativeAccountSession& session() const { return *m_session; }
    bool editing() const { return m_editing; }
    void setEditing(bool editing);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    NativeAccountSession* m_session;
    SignOut m_signOut;
    bool m_editing = false;
    QWidget* m_failure;
    NativeSkeleton* m_loading;
    QWidget* m_avatar;
    NativeText* m_name;
    NativeText* m_email;
    NativeButton* m_addName;
    QWidget* m_editGroup;
    NativeTextInput* m_nameField;
    QWidget* m_removePicture;
    NativeButton* m_save;
    QWidget* m_saveBar;
    QString m_shownFailure;
};

} // namespace palvine
