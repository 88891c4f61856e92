#pragma once

#include "PalvineKit/RoomScreen/NativePlaySheetArrangement.h"
#include "PalvineKit/RoomScreen/NativePlaySheetParts.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

class NativeNavigationStack;
class NativeSheetHost;

// The sheet of things to do with the companion in its room: a pinned header, the top picks and
// sections (or, on a board, every group as tiles and the moves as chips), and sub-pages reached by
// entry ids. Picking an entry runs it (dismissing the sheet first unless it keeps the sheet open) or
// opens its page.
class NativePlaySheet : public QWidget {
    Q_OBJECT
public:
    // A view shown above the rows of a page, by page id; none for most pages.
    using PageHeader = std::function<QWidget*(const QString& pageID)>;

    NativePlaySheet(QString name, QString subtitle, QList<NativePlaySheetEntry> candidates,
                    QList<NativePlaySheetEntry> stage, QList<NativePlaySheetGroup> groups,
                    std::optional<QString> initialPage = std::nullopt, bool expandGroups = false, bool board = false,
                    PageHeader pageHeader = {}, QWidget* parent = nullptr);

    // Shows the sheet over `window` in the kit's sheet host; the host dismisses it.
    static NativeSheetHost* present(QWidget* window, NativePlaySheet* sheet);

    const NativePlaySheetArrangement& arrangement() const { return m_arrangement; }
    // The navigation path: entry ids, outermost first.
    const QStringList& path() const { return m_path; }
    double viewportWidth() const { return m_metrics.viewportWidth; }
    // The fixed height the sheet asks for: taller at accessibility type sizes.
    static double detentHeight(bool accessibility) { return accessibility ? 700 : 640; }

    // Runs the entry's action (closing first unless it keeps the sheet open), else opens its page.
    void activate(const NativePlaySheetEntry& entry);
    // Pushes the page of `pageID` (an empty page when the id has none).
    void push(const QString& pageID);
    bool back();
    // Closes the sheet from any depth: its host goes, or dismissed() tells the owner.
    void dismiss();

    QSize sizeHint() const override;

signals:
    void dismissed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildRoot();
    QWidget* buildHeader();
    QWidget* buildPage(const QString& pageID);
    void rebuild();
    NativePlaySheetActivate activator();

    QString m_name;
    QString m_subtitle;
    NativePlaySheetArrangement m_arrangement;
    bool m_board;
    PageHeader m_pageHeader;
    NativePlaySheetMetrics m_metrics;
    QStringList m_path;
    NativeNavigationStack* m_stack = nullptr;
    bool m_dismissed = false;
};

} // namespace palvine
