#pragma once

#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineModels/JSONValue.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

namespace palvine {

class PalvineClient;

// The links the person has shared: each companion's public address can be copied again, or revoked
// after a confirmation. Loads each time it is shown; a failure keeps the list that was shown.
class NativeSharedLinksView : public NativeSettingsPage {
    Q_OBJECT
public:
    explicit NativeSharedLinksView(PalvineClient* client, QWidget* parent = nullptr);

    const QList<JSONValue>& links() const { return m_links; }
    bool loaded() const { return m_loaded; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    // The confirmation over the window, while a revocation waits for it.
    QWidget* confirmation() const { return m_confirmation; }

    QCoro::Task<void> load();
    QCoro::Task<void> revoke(QString slug);
    // Asks to revoke the link of this record; the confirmation's destructive button revokes it.
    void askToRevoke(const JSONValue& record);
    void confirmRevoke();

    // Only an absolute address whose scheme is exactly "https" is offered again.
    static bool shareable(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    PalvineClient* m_client;
    QList<JSONValue> m_links;
    bool m_loaded = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<JSONValue> m_revoking;
    QPointer<QWidget> m_confirmation;
    QWidget* m_content;
};

} // namespace palvine
