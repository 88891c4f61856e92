#pragma once

#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineModels/JSONValue.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// The person's invitation link, the programme's rules and their progress, all as the service wrote
// them in the person's language; the page only lays the document out.
class NativeInviteView : public NativeSettingsPage {
    Q_OBJECT
public:
    explicit NativeInviteView(PalvineClient* client, QWidget* parent = nullptr);

    const JSONValue& value() const { return m_value; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }

    QCoro::Task<void> load();

    // A count as a whole number, its fraction dropped; 0 for anything that is not a finite number in range.
    static qint64 count(const JSONValue& number);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    PalvineClient* m_client;
    JSONValue m_value;
    bool m_busy = false;
    std::optional<QString> m_error;
    QWidget* m_content;
};

} // namespace palvine
