#pragma once

#include "PalvineKit/Places/NativePlaceBadgeKind.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace palvine {

class PalvineClient;

// The tile of one room or place: a photo strip with up to two badges over the name, an optional
// second line and the caller's footer. With an open action the whole card is one button; the
// footer's own controls stay usable.
class NativePlaceCard : public QWidget {
    Q_OBJECT
public:
    struct Content {
        std::optional<QString> image;
        std::optional<NativePlaceBadgeKind> badge;
        QString title;
        std::optional<QString> subtitle;
        std::function<void()> open;
        bool entryEnabled = true;
        std::optional<NativePlaceBadgeKind> extraBadge;
        bool ring = false;
        bool dimmed = false;
        double photoHeight = 92;
        double footerMinimum = 62;
        QWidget* footer = nullptr; // taken over by the card
    };

    NativePlaceCard(PalvineClient* client, Content content, QWidget* parent = nullptr);

    const Content& content() const { return m_content; }
    // The entry button, when the card has an open action.
    QAbstractButton* entry() const { return m_entry; }
    // The subtitle and badge texts joined by ", ".
    QString accessibilityValue() const;
    // True when the photo strip loads a picture (not dimmed and an image given).
    bool loadsPhoto() const { return m_photoImage != nullptr; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double scale() const;
    double photoHeight() const;
    void placeOverlays();

    PalvineClient* m_client;
    Content m_content;
    QWidget* m_photo = nullptr;
    QWidget* m_photoImage = nullptr;
    QWidget* m_badges = nullptr;
    QWidget* m_text = nullptr;
    QAbstractButton* m_entry = nullptr;
    QWidget* m_ring = nullptr;
};

} // namespace palvine
