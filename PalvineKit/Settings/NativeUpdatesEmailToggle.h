#pragma once

#include <QWidget>

namespace palvine {

class NativeSettingsToggleRow;
class NativeUpdatesEmailSession;
class PalvineClient;

// The update e-mails switch as a settings row, with a failure line that retries the read. It shows
// what the service confirmed; flipping it asks the service and waits for its answer.
class NativeUpdatesEmailToggle : public QWidget {
    Q_OBJECT
public:
    explicit NativeUpdatesEmailToggle(PalvineClient* client, QWidget* parent = nullptr);

    NativeUpdatesEmailSession& session() const { return *m_session; }
    NativeSettingsToggleRow* row() const { return m_row; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    NativeUpdatesEmailSession* m_session;
    NativeSettingsToggleRow* m_row;
    QWidget* m_failure;
    QString m_shownFailure;
};

} // namespace palvine
