#pragma once

#include "PalvineModels/Chat/CompanionMemory.h"
#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace palvine {

class NativeButton;
class PalvineClient;

// A page showing one thing the companion remembers, found by identifier in the companion's memory
// list, which it loads each time it is shown.
class ChatMemorySourceView : public QWidget {
    Q_OBJECT
public:
    ChatMemorySourceView(PalvineClient* client, QString petID, QString memoryID, QWidget* parent = nullptr);

    void setMemoryID(QString memoryID);
    void load();
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    const std::optional<CompanionMemory>& memory() const { return m_memory; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    QPointer<PalvineClient> m_client;
    QString m_petID;
    QString m_memoryID;
    std::optional<CompanionMemory> m_memory;
    bool m_loading = true;
    bool m_failed = false;
    QVBoxLayout* m_column;
    TaskHandle m_load{this};
};

} // namespace palvine
