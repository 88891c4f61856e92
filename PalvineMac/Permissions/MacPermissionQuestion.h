#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>

namespace palvine {

class NativeButton;

// The question that stands for the desktop's permission prompt, which Linux does not have: the
// question, a line of detail, "Don't Allow" and "Allow". Only "Allow" grants; closing the window refuses.
class MacPermissionQuestion : public QDialog {
    Q_OBJECT
public:
    MacPermissionQuestion(const QString& question, const QString& detail, QWidget* parent = nullptr);

    NativeButton* allowButton() const { return m_allow; }
    NativeButton* refuseButton() const { return m_refuse; }

    // Shows the question and answers whether the person allowed it.
    static QCoro::Task<bool> ask(QString question, QString detail);
    // The question of the notification permission, for the notification centre.
    static std::function<QCoro::Task<bool>()> notificationsPrompt();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NativeButton* m_allow;
    NativeButton* m_refuse;
};

} // namespace palvine
