#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QImage>
#include <QUrl>
#include <QWidget>
#include <optional>

namespace palvine {

class PalvineClient;

// A companion's round portrait (its template cover, else its pack's poster) with its name beside it
// unless portraitOnly; the first letter of the name on the canvas circle until a picture loads.
class NativeCompanionBadge : public QWidget {
    Q_OBJECT
public:
    NativeCompanionBadge(PalvineClient* client, const QString& petID, const QString& name, bool portraitOnly,
                         double size, QWidget* parent = nullptr);
    ~NativeCompanionBadge() override;

    std::optional<QUrl> cover() const { return m_cover; }
    bool hasPicture() const { return !m_picture.isNull(); }
    QSize sizeHint() const override;

    // The address a companion record shows: the template cover, else the pack poster.
    static std::optional<QString> coverText(const struct CompanionDetail& detail);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load();
    void cancel();
    QString taskKey() const;

    PalvineClient* m_client;
    QString m_petID;
    QString m_name;
    bool m_portraitOnly;
    double m_size;
    std::optional<QUrl> m_cover;
    QImage m_picture;
    QString m_loadedKey;
    std::optional<CancellationSource> m_loading;
    class NativeText* m_nameText = nullptr;
};

} // namespace palvine
