#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace palvine {

class NativeButton;
class NativeInlineFailure;

// The adults-only page: asks a signed-in user to confirm being 18 or older, or to sign out. It sends
// nothing itself; its presenter confirms with the service and sets `busy` and `error`.
class NativeAgeConfirmation : public QWidget {
    Q_OBJECT
public:
    NativeAgeConfirmation(bool busy, std::optional<QString> error, bool padded, std::function<void()> confirm,
                          std::function<void()> signOut, QWidget* parent = nullptr);

    void setBusy(bool busy);
    void setError(std::optional<QString> error);
    bool busy() const { return m_busy; }

    static constexpr int spacing = 20;
    static constexpr int padding = 32;
    static constexpr int maximumWidth = 520;

private:
    void refresh();

    bool m_busy;
    std::optional<QString> m_error;
    std::function<void()> m_confirm;
    std::function<void()> m_signOut;
    QVBoxLayout* m_stack;
    NativeInlineFailure* m_failure = nullptr;
    NativeButton* m_confirmButton;
    NativeButton* m_signOutButton;
};

} // namespace palvine
