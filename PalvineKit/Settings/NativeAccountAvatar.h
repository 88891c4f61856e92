#pragma once

#include "PalvineModels/JSONValue.h"
#include "Platform/Async/TaskHandle.h"

#include <QImage>
#include <QWidget>

namespace palvine {

class PalvineClient;

// The account's round picture: fetched from the service when the profile says there is one, else
// (and while it loads, or when it cannot be had) the initials on a tinted disc.
class NativeAccountAvatar : public QWidget {
    Q_OBJECT
public:
    explicit NativeAccountAvatar(PalvineClient* client, QWidget* parent = nullptr);

    static constexpr int size = 56;
    static constexpr int maximumPixelSize = 4096;

    // The profile object; a different one fetches the picture again.
    void setRefreshKey(const JSONValue& profile);
    const QImage& image() const { return m_image; }
    QString initials() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();

    PalvineClient* m_client;
    JSONValue m_profile;
    QImage m_image;
    TaskHandle m_load{this};
};

} // namespace palvine
