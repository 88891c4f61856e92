#pragma once

#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineModels/JSONValue.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace palvine {

class PalvineClient;

// What is new in the product, as the service describes it: one card per update with its texts, an
// optional picture or film and its date. An update that can be tried hands the service's target to
// the host. Loads each time it is shown; a failed reload keeps the cards that were shown.
class NativeUpdatesView : public NativeSettingsPage {
    Q_OBJECT
public:
    // Opens a tried update's target; false when the host could not.
    using Open = std::function<bool(const JSONValue& target)>;

    NativeUpdatesView(PalvineClient* client, Open open, QWidget* parent = nullptr);

    const QList<JSONValue>& rows() const { return m_rows; }
    bool loaded() const { return m_loaded; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    // The media reference of the film in the sheet; the sheet is up exactly while it is set.
    const std::optional<QString>& playing() const { return m_playing; }
    QWidget* filmSheet() const { return m_filmSheet; }

    QCoro::Task<void> load();
    QCoro::Task<void> tryUpdate(QString id);
    void play(const QString& reference);
    void closeFilm();

    // One to 64 of a-z, 0-9 and "-".
    static bool isUpdateId(const QString& id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* card(const JSONValue& record);

    PalvineClient* m_client;
    Open m_open;
    std::optional<QString> m_playing;
    QList<JSONValue> m_rows;
    bool m_loaded = false;
    bool m_busy = false;
    std::optional<QString> m_error;
    QPointer<QWidget> m_filmSheet;
    QWidget* m_content;
};

} // namespace palvine
