#pragma once

#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineModels/JSONValue.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace palvine {

class NativeAccountSession;
class NativeButton;
class NativeSkeleton;
class NativeText;
class NativeTextInput;
class PalvineClient;

// The signed-in user's account page: the picture's initials, the name and e-mail address, editing the
// name, removing the picture, the update e-mails, the data export, signing out and deletion. It owns one account
// session, loads it each time it is shown and resets it when it is hidden.
class NativeAccountView : public NativeSettingsPage {
    Q_OBJECT
public:
    using SignOut = std::function<QCoro::Task<void>()>;
    // Where to save the data export; absent when the person cancels. The file dialog by default.
    using SaveLocation = std::function<std::optional<QString>(const QString& suggestedName)>;

    // Without `signOut` the page has no sign-out row; `onDeleted` runs after the account was deleted.
    NativeAccountView(PalvineClient* client, SignOut signOut, SignOut onDeleted, SaveLocation saveLocation = {},
                      QWidget* parent = nullptr);
    ~NativeAccountView() override;

    NativeAccountSession& session() const { return *m_session; }
    bool editing() const { return m_editing; }
    void setEditing(bool editing);
    // Downloads the export and saves it where the person chooses.
    void exportData();
    // Opens the deletion page over the window.
    void openDeletion();
    // Opens the password page over the window.
    void openPassword();
    // The host's handler of a tried product update's target; without one a try is unavailable.
    void setOpenUpdate(std::function<bool(const JSONValue& target)> open) { m_openUpdate = std::move(open); }
    QWidget* deletionSheet() const { return m_deletionSheet; }
    QWidget* passwordSheet() const { return m_passwordSheet; }

    // The export's file name as offered.
    static inline const QString exportFileName = QStringLiteral("palvine-export.json");

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    QCoro::Task<void> runExport();

    NativeAccountSession* m_session;
    SignOut m_signOut;
    SignOut m_onDeleted;
    SaveLocation m_saveLocation;
    std::function<bool(const JSONValue& target)> m_openUpdate;
    bool m_editing = false;
    std::optional<QString> m_exportError;
    QPointer<QWidget> m_deletionSheet;
    QPointer<QWidget> m_passwordSheet;
    QWidget* m_exportButton = nullptr;
    QWidget* m_deleteRow = nullptr;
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
