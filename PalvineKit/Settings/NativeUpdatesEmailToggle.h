#pragma once

#include <QWidget>

namespace palvine {

class NativeButton;
class NativeSettingsToggleRow;
class NativeSkeleton;
class NativeToggle;
class NativeUpdatesEmailSession;
class PalvineClient;

// The update e-mails switch, compact as a settings row with a failure line that retries the read, or
// as a card with a header, a described switch, a loading placeholder and a failure with a retry
// button. It shows what the service confirmed; flipping it asks the service and waits for its answer.
class NativeUpdatesEmailToggle : public QWidget {
    Q_OBJECT
public:
    explicit NativeUpdatesEmailToggle(PalvineClient* client, bool compact = true, QWidget* parent = nullptr);

    NativeUpdatesEmailSession& session() const { return *m_session; }
    // The compact form's row; null in the card form.
    NativeSettingsToggleRow* row() const { return m_row; }
    // The card form's switch, placeholder and retry button; null in the compact form.
    NativeToggle* toggle() const { return m_toggle; }
    NativeSkeleton* loading() const { return m_loading; }
    NativeButton* retry() const { return m_retry; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildCard();
    void flip(bool on);
    void refresh();
    void showFailure(const QString& failure);

    NativeUpdatesEmailSession* m_session;
    NativeSettingsToggleRow* m_row = nullptr;
    NativeToggle* m_toggle = nullptr;
    NativeSkeleton* m_loading = nullptr;
    NativeButton* m_retry = nullptr;
    QWidget* m_failure;
    QString m_shownFailure;
};

} // namespace palvine
