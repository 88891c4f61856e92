#pragma once

#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineModels/JSONValue.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QUuid>

#include <optional>

namespace palvine {

class PalvineClient;

// The photos the person uploaded for one companion: each can be opened, or deleted after a
// confirmation. Loads each time it is shown; a photo still loading when the page is hidden is never
// shown. Embedded in another window it has no heading of its own.
class NativeSharedPhotosView : public NativeSettingsPage {
    Q_OBJECT
public:
    static constexpr int maximumPixelSize = 4096;

    NativeSharedPhotosView(PalvineClient* client, QString petID, bool embedded, QWidget* parent = nullptr);

    const QList<JSONValue>& photos() const { return m_photos; }
    const std::optional<QString>& deleting() const { return m_deleting; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QImage>& image() const { return m_image; }
    bool more() const { return m_more; }
    // The confirmation over the window, while a deletion waits for it.
    QWidget* confirmation() const { return m_confirmation; }

    QCoro::Task<void> loadPhotos();
    QCoro::Task<void> openPhoto(QString key);
    QCoro::Task<void> deletePhoto(QString key);
    // Asks to delete the photo with this key; the confirmation's delete button deletes it.
    void askToDelete(const QString& key);
    void confirmDelete();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void closeConfirmation();

    PalvineClient* m_client;
    QString m_petID;
    bool m_embedded;
    QList<JSONValue> m_photos;
    std::optional<QString> m_deleting;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::optional<QImage> m_image;
    QUuid m_generation = QUuid::createUuid();
    bool m_more = false;
    QPointer<QWidget> m_confirmation;
    QWidget* m_refresh = nullptr;
    QWidget* m_content;
};

} // namespace palvine
