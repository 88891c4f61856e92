#pragma once

#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineModels/JSONValue.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace palvine {

class PalvineClient;

// The notifications the service keeps for the account: open what one points to, mark it read (which
// takes it off the list), reload, or go to the notification settings. Without the service's
// capability there is no list.
class NativeAccountNotificationsView : public NativeSettingsPage {
    Q_OBJECT
public:
    // Opens a notification's target; false when it could not.
    using Open = std::function<bool(const JSONValue& target)>;

    NativeAccountNotificationsView(PalvineClient* client, Open open, QWidget* parent = nullptr);

    const QList<JSONValue>& rows() const { return m_rows; }
    bool loaded() const { return m_loaded; }
    bool supported() const { return m_supported; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }

    QCoro::Task<void> load();
    void openTarget(const JSONValue& row);
    QCoro::Task<void> markRead(JSONValue row);

    // "/api/notifications/<1 to 128 of A-Z a-z 0-9 _ ->/read" and nothing else.
    static bool isReadPath(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    PalvineClient* m_client;
    Open m_open;
    QList<JSONValue> m_rows;
    bool m_loaded = false;
    bool m_supported = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    QWidget* m_content;
};

} // namespace palvine
