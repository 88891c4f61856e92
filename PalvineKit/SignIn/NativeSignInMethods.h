#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QJsonValue>
#include <QStringList>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace palvine {

class PalvineClient;

// The sign-in methods of the signed-in account, read-only: the code line, then one line per linked
// provider account. It loads the list each time it is shown.
class NativeSignInMethods : public QWidget {
    Q_OBJECT
public:
    explicit NativeSignInMethods(PalvineClient* client, QWidget* parent = nullptr);

    // Loads again, in a run of its own (the Retry button's).
    void load();
    // The identifiers of a list-accounts answer: non-empty, unique, sorted; absent when it is no list.
    static std::optional<QStringList> providers(const QJsonValue& answer);
    // The line shown for a provider identifier.
    static QString label(const QString& provider);

    const std::optional<QStringList>& providers() const { return m_providers; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }

signals:
    void changed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start(TaskHandle& handle);
    void rebuild();

    PalvineClient* m_client;
    std::optional<QStringList> m_providers;
    bool m_busy = false;
    std::optional<QString> m_error;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
    TaskHandle m_appearance{this};
    TaskHandle m_retry{this};
};

} // namespace palvine
