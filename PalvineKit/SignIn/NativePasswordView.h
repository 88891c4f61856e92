#pragma once

#include "PalvineKit/ViewKit/NativeBadges.h"
#include "Platform/Async/TaskHandle.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace palvine {

class NativeButton;
class NativeInlineFailure;
class NativeLabelledField;
class NativeText;
class NativeUICard;
class PalvineClient;

// The page that gives the signed-in account its first password or changes it. It asks the service
// whether a password exists, then shows the form of that mode.
class NativePasswordView : public NativeCanvas {
    Q_OBJECT
public:
    NativePasswordView(PalvineClient* client, QString email, bool showSignInMethods, QWidget* parent = nullptr);

    bool canSave() const;
    // Retry's load, in a run of its own.
    void load();
    void save();

    const std::optional<bool>& hasPassword() const { return m_hasPassword; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    bool saved() const { return m_saved; }
    // The sheet may close only while nothing is being sent.
    bool canDismiss() const { return !m_busy; }

    QSize sizeHint() const override { return {480, 640}; }

signals:
    void changed();
    void dismissRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startLoad(TaskHandle& handle);
    void refresh();
    QString current() const;
    QString password() const;
    QString confirmation() const;

    PalvineClient* m_client;
    QString m_email;
    std::optional<bool> m_hasPassword;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_saved = false;

    NativeButton* m_cancel;
    NativeText* m_savedText;
    NativeButton* m_done;
    NativeUICard* m_loadingCard;
    NativeText* m_loadingLine;
    NativeButton* m_retry;
    NativeText* m_subtitle;
    NativeUICard* m_form;
    NativeLabelledField* m_currentField;
    NativeLabelledField* m_passwordField;
    NativeLabelledField* m_confirmationField;
    NativeText* m_weak;
    NativeText* m_mismatch;
    NativeInlineFailure* m_failure = nullptr;
    NativeButton* m_save;
    TaskHandle m_appearance{this};
    TaskHandle m_retryLoad{this};
    TaskHandle m_saving{this};
};

} // namespace palvine
