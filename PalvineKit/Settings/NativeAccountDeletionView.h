#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

namespace palvine {

class NativeAccountSession;
class NativeButton;
class NativeLabelledField;
class NativeText;

// The page on which the user deletes the account: what deletion means, a confirmation word to type,
// Cancel and Delete. It shares its session with the page that opened it; nothing responds while the
// deletion runs.
class NativeAccountDeletionView : public QWidget {
    Q_OBJECT
public:
    using Deleted = std::function<QCoro::Task<void>()>;

    NativeAccountDeletionView(NativeAccountSession& session, Deleted deleted, std::function<void()> cancelled,
                              QWidget* parent = nullptr);

    NativeButton* deleteButton() const { return m_delete; }
    NativeButton* cancelButton() const { return m_cancel; }
    NativeLabelledField* wordField() const { return m_word; }
    void cancel();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void submit();

    NativeAccountSession& m_session;
    Deleted m_deleted;
    std::function<void()> m_cancelled;
    NativeLabelledField* m_word;
    NativeText* m_deleting;
    QWidget* m_failure;
    NativeButton* m_cancel;
    NativeButton* m_delete;
    QString m_shownFailure;
};

} // namespace palvine
