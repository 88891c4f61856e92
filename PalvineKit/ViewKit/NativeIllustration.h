#pragma once

#include "PalvineKit/ViewKit/ColorScheme.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

namespace palvine {

// The module's 47 spot illustrations.
enum class NativeIllustrationName {
    wardrobe,
    learn,
    games,
    photo,
    voice,
    today,
    together,
    memories,
    workspace,
    preparing,
    room,
    goodnight,
    gifts,
    plaza,
    membership,
    focus,
    timer,
    breathing,
    weather,
    camera,
    profile,
    moments,
    creations,
    playbook,
    pose,
    account,
    exportArt,
    reminders,
    sound,
    offline,
    desktopCompanion,
    skillsEmpty,
    teach,
    goodnightBreath,
    photoBoard,
    connectFour,
    memoryMatch,
    voiceCall,
    ownVoice,
    dailyTools,
    emptyCompanions,
    emptyMemories,
    emptyPhotos,
    travel,
    gym,
    help,
    photoWall,
};

const QList<NativeIllustrationName>& allIllustrationNames();
QString rawValue(NativeIllustrationName name);
std::optional<NativeIllustrationName> illustrationName(const QString& rawValue);

// Paints the illustrations: pictures drawn for this project in the palette, light and dark. A
// missing picture paints nothing; the frame stays.
struct NativeIllustrations {
    NativeIllustrations() = delete;
    static bool exists(NativeIllustrationName name);
    static void paint(QPainter& painter, NativeIllustrationName name, const QRectF& rect, ColorScheme scheme);
    // The tile: the illustration on a canvas-coloured rounded square of radius 12.
    static void paintTile(QPainter& painter, NativeIllustrationName name, const QRectF& rect, ColorScheme scheme);
};

// An illustration in a square frame; hidden from accessibility.
class NativeIllustration : public QWidget {
    Q_OBJECT
public:
    NativeIllustration(NativeIllustrationName name, double size, bool tile = false, QWidget* parent = nullptr);
    NativeIllustrationName name() const { return m_name; }
    QSize sizeHint() const override { return minimumSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NativeIllustrationName m_name;
    bool m_tile;
};

} // namespace palvine
