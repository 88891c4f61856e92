#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

class PalvineClient;

// The picture of one gift, named by a service reference: a placeholder until the first outcome, then
// the picture (kept once shown) or the gift symbol. Reports every completed load to its owner (true for
// a failure) and loads again when shown, or when the reference, the account or the attempt changes.
class NativeGiftPicture : public QWidget {
    Q_OBJECT
public:
    using Status = std::function<void(bool failed)>;

    NativeGiftPicture(PalvineClient* client, QString reference, int attempt, Status status, QWidget* parent = nullptr);

    void setAttempt(int attempt);
    bool failed() const { return m_failed; }
    const std::optional<QImage>& picture() const { return m_image; }
    bool loading() const { return m_load.isRunning(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString identity() const;
    void reload();

    PalvineClient* m_client;
    QString m_reference;
    int m_attempt;
    Status m_status;
    std::optional<QImage> m_image;
    bool m_failed = false;
    QString m_loaded; // the identity of the last load started
    TaskHandle m_load{this};
};

} // namespace palvine
