#pragma once

#include "PalvineKit/Places/NativeRoomLibrarySection.h"
#include "PalvineModels/JSONValue.h"
#include "Platform/Async/TaskHandle.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

class QScrollArea;
class QVBoxLayout;

namespace palvine {

class LifeRuntime;
class PalvineClient;

// The room library's body: a pinned strip of section chips over titled sections of place tiles. It
// loads sections, names and pictures from the life script (or a fixture), follows the host's scroll
// position to highlight a chip, and sends the tiles' repair and walk requests.
class NativeRoomLibraryContents : public QWidget {
    Q_OBJECT
public:
    using Pick = std::function<void(QString id, QString name, std::optional<QString> thumb)>;

    struct Inputs {
        PalvineClient* client = nullptr;
        std::optional<QString> petID;
        JSONValue list;
        QStringList lived;
        QString current;
        std::optional<QString> persona;
        double horizontalInset = 0;
        std::optional<QStringList> ids;
        bool blocked = false;
        std::optional<NativeRoomLibraryFixture> fixture;
        std::function<QCoro::Task<void>()> refreshed;
        Pick pick;
        // The window's warm life-script host; a fresh host per load when absent.
        LifeRuntime* runtime = nullptr;
    };

    explicit NativeRoomLibraryContents(Inputs inputs, QWidget* parent = nullptr);

    // The host's places list and blocking change; a changed load key loads again.
    void setList(JSONValue list);
    void setBlocked(bool blocked);

    QStringList shownIDs() const;
    const QList<NativeRoomLibrarySection>& sections() const { return m_sections; }
    const NativeRoomLibraryTiles& tiles() const { return m_tiles; }
    const std::optional<QString>& shown() const { return m_shown; }
    const std::optional<QString>& error() const { return m_error; }
    bool repairing() const { return m_repairing; }
    bool loading() const { return m_load.isRunning(); }
    const QHash<QString, QString>& repairFailures() const { return m_repairFailures; }

    void load();
    void pressChip(const QString& id);
    // Highlights the section at the top of the host's scroll view.
    void followScroll(const QMap<QString, double>& positions, double viewportHeight);
    // The section to highlight: the lowest one within 42 points of the top, the last one at the end
    // of the list, else the first one with a known position.
    static std::optional<QString> chooseShown(const QStringList& order, const QMap<QString, double>& positions,
                                              double viewportHeight);

signals:
    void changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString loadKey() const;
    void apply(QList<NativeRoomLibrarySection> sections, NativeRoomLibraryTiles tiles, QSet<QString> featured);
    void rebuild();
    QWidget* chipStrip();
    QWidget* sectionBody(const NativeRoomLibrarySection& section);
    QWidget* tile(const QString& id, bool featured);
    void repair(const QString& id, std::function<QCoro::Task<void>()> request);
    void trackScroll();
    void highlight(const std::optional<QString>& id);
    void reportPositions();

    Inputs m_inputs;
    QList<NativeRoomLibrarySection> m_sections;
    NativeRoomLibraryTiles m_tiles;
    QSet<QString> m_featured;
    bool m_repairing = false;
    QHash<QString, QString> m_repairFailures;
    std::optional<QString> m_shown;
    std::optional<QString> m_error;
    QString m_loadedKey;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    QHash<QString, QWidget*> m_sectionWidgets;
    QHash<QString, QWidget*> m_chips;
    QWidget* m_end = nullptr;
    QPointer<QScrollArea> m_scroll;
    TaskHandle m_repair{this};
    TaskHandle m_retry{this};
    TaskHandle m_load{this};
};

} // namespace palvine
