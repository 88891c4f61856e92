#pragma once

#include "PalvineKit/Chat/NativeCrisisResource.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

// The notice that stands in for a reply or a result the service flagged. For "self_harm" a crisis
// card: the emergency line, the region's hotline with a call link, other regions, an outside helpline
// directory and a way back; for any other kind one explanatory paragraph. Keeps nothing between uses.
class NativeSafetyNotice : public QWidget {
    Q_OBJECT
public:
    struct Style {
        int spacing = 16;
        int rowSpacing = 12;
        int boxPadding = 16;
        int regionPadding = 12;
        double boxRadius = 16;
        double bodyPoints = 14;
        double titlePoints = 22;
        double detailPoints = 13;
        double hotlinePoints = 15;
        double numberPoints = 22; // the number when it cannot be dialled here
        double symbolPoints = 20;
        int minimumTapHeight = 44;
        int sheetWidth = 280;
        int sheetHeight = 400;
    };

    // How links leave the application; the desktop's by default.
    struct Links {
        std::function<void(const QUrl&)> open;
        // Whether the desktop has a handler for "tel:" addresses.
        std::function<bool()> canDial;
        static Links desktop();
    };

    // A maintained international directory of crisis lines.
    static const QUrl& directoryURL();
    static const QStringList& knownKinds();

    NativeSafetyNotice(QString kind, std::optional<QString> initialRegion, std::function<void()> back = {},
                       Links links = Links::desktop(), QWidget* parent = nullptr);

    QString effectiveKind() const;
    const std::optional<QString>& selectedRegion() const { return m_selectedRegion; }
    bool choosing() const { return m_choosing; }
    bool closed() const { return m_closed; }
    std::optional<NativeCrisisResource> currentResource() const;
    QList<NativeCrisisResource> orderedResources() const;

    void selectRegion(std::optional<QString> region);
    void setChoosing(bool choosing);

    // The region's name in the language of the texts; the code when it has none.
    static QString regionName(const QString& code);
    static QString hotlineTitle(const QString& code);
    // The emergency line's text key for a region.
    static QString emergencyKey(const std::optional<QString>& region);

private:
    void rebuild();
    QWidget* buildCard();
    QWidget* buildRegionBox();
    void presentSheet();

    Style m_style;
    QString m_kind;
    std::function<void()> m_back;
    Links m_links;
    std::optional<QString> m_selectedRegion;
    bool m_choosing = false;
    bool m_closed = false;
    QWidget* m_body = nullptr;
    QWidget* m_sheet = nullptr;
};

} // namespace palvine
