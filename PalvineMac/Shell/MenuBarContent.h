#pragma once

#include "PalvineModels/Chat/ChatMessage.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QProgressBar;
class QVBoxLayout;

namespace palvine {

class MacAppModel;
class MenuBarRow;
class NativeButton;
class NativeText;
struct MacCompanion;

// The tray panel's content: the selected companion's picture, name and status, the clock, a
// one-line quick send with the reply under it, a companion switcher and the panel's actions.
// Rebuilt from the model on every change; the typed line lives as long as the view.
class MenuBarContent : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> openMainWindow;
        std::function<void()> openSettings;
        std::function<void()> quit;
    };

    static constexpr int panelWidth = 320;

    MenuBarContent(MacAppModel& model, Actions actions, QWidget* parent = nullptr);

    // What the reply preview shows under the quick send.
    struct Preview {
        enum class Kind { none, progress, text };
        Kind kind = Kind::none;
        QString text;
        bool operator==(const Preview&) const = default;
    };
    static Preview preview(bool sent, bool sending, const QString& streamingReply, const QList<ChatMessage>& messages);
    // People and memorials get the person picture.
    static bool personKit(const QString& kitId);
    QString statusLine() const;

    // Sends the typed line to the selected companion through the model's one chat send.
    void sendLine();
    bool sent() const { return m_sent; }
    QLineEdit* lineEdit() const { return m_line; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<MacCompanion> selectedCompanion() const;
    void refresh();
    void refreshClock();
    void refreshSwitcher();
    QWidget* makeQuickSend();
    QWidget* makeActions();

    QPointer<MacAppModel> m_model;
    Actions m_actions;
    bool m_sent = false;

    QWidget* m_picture = nullptr;
    NativeText* m_title = nullptr;
    NativeText* m_status = nullptr;
    NativeText* m_clock = nullptr;
    QWidget* m_quickSend = nullptr;
    QLineEdit* m_line = nullptr;
    NativeButton* m_send = nullptr;
    QWidget* m_reply = nullptr;
    NativeText* m_replyText = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_switcher = nullptr;
    QVBoxLayout* m_switcherRows = nullptr;
    QStringList m_switcherShown;
    QList<std::pair<MenuBarRow*, const char*>> m_rowTitles;
    MenuBarRow* m_sound = nullptr;
    QTimer m_minute;
};

} // namespace palvine
