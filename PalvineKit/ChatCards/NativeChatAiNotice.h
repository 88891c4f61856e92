#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

namespace palvine {

class Clock;
class NativeButton;
class UserDefaults;

// The card that reminds the user they chat with an AI companion, with a link to the service's safety
// page and a button that puts it away. It comes back as the receipt rule says, checked when the
// companion or the message count changes and every minute meanwhile.
class NativeChatAiNotice : public QWidget {
    Q_OBJECT
public:
    using OpenURL = std::function<void(const QUrl&)>;
    static constexpr std::chrono::seconds checkEvery{60};

    // `site` gets the path component "safety"; `clock` and `defaults` default to the shared ones.
    NativeChatAiNotice(QString petID, QString name, const QUrl& site, qint64 activity, UserDefaults* defaults = nullptr,
                       std::shared_ptr<Clock> clock = {}, OpenURL open = {}, QWidget* parent = nullptr);

    // A new message count (or companion) starts a fresh check.
    void setActivity(QString petID, QString name, qint64 activity);
    void dismiss();
    bool shown() const { return m_shown; }
    const QUrl& safety() const { return m_safety; }
    NativeButton* okButton() const { return m_ok; }
    NativeButton* moreLink() const { return m_more; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restart();
    void setShown(bool shown);

    QString m_petID;
    QString m_name;
    QUrl m_safety;
    qint64 m_activity;
    UserDefaults* m_defaults;
    std::shared_ptr<Clock> m_clock;
    bool m_shown = false;
    QWidget* m_card;
    class NativeText* m_text;
    NativeButton* m_more;
    NativeButton* m_ok;
    TaskHandle m_watch{this};
};

} // namespace palvine
