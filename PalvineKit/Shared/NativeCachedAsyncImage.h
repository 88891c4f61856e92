#pragma once

#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "Platform/Async/TaskHandle.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace palvine {

// Where a load of the cached image stands.
struct NativeAsyncImagePhase {
    enum class Kind { empty, success, failure };
    Kind kind = Kind::empty;
    QImage image;
    std::exception_ptr error;
    // The load ended without an image (a failure, or bytes that are no image within the budget).
    bool ended = false;
};

// An image at a service media address, fetched through the media resolver for the signed-in account
// and decoded off the main thread at most 1600 pixels on its longer side. Loads are keyed by address
// and account, so a changed key shows the empty phase at once. Without custom content it shows the
// image fitted, a skeleton while loading, and a neutral placeholder once a load ended without an image.
class NativeCachedAsyncImage : public QWidget {
    Q_OBJECT
public:
    using Content = std::function<QWidget*(const NativeAsyncImagePhase&)>;
    static constexpr int maximumPixelSize = 1600;

    explicit NativeCachedAsyncImage(NativeMediaResolver media, std::optional<QUrl> url = std::nullopt,
                                    QString account = {}, Content content = {}, QWidget* parent = nullptr);

    void setURL(std::optional<QUrl> url);
    void setAccount(QString account);
    void setMedia(NativeMediaResolver media);
    const NativeAsyncImagePhase& phase() const { return m_phase; }

    QSize sizeHint() const override { return {160, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Request {
        std::optional<QUrl> url;
        QString account;
        bool operator==(const Request&) const = default;
    };
    void load();
    void present(NativeAsyncImagePhase phase);

    NativeMediaResolver m_media;
    Request m_request;
    Content m_content;
    std::optional<Request> m_loadedKey;
    NativeAsyncImagePhase m_phase;
    QWidget* m_shown = nullptr;
    TaskHandle m_load{this};
};

} // namespace palvine
