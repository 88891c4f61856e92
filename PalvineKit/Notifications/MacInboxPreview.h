#pragma once

#include "PalvineKit/Notifications/MacInboxPreviewStore.h"
#include "Platform/Async/TaskHandle.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

class Clock;
class NativeButton;

// A companion as the inbox lists name it.
struct MacInboxCompanion {
    QString id;
    QString name;
};

// The sizes of the messages popover.
struct MacInboxPreviewStyle {
    double width = 380;
    double padding = 18;
    double spacing = 10;
    double corner = 24;
    double listHeight = 224;
    double avatar = 32;
    double rowPadding = 10;
    double lineSpacing = 4;
    double linkPadding = 6;
    int shownRows = 3;
};

// The loading placeholder of the popover's list: three rows of a circle and two capsules.
class MacInboxPreviewSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit MacInboxPreviewSkeleton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The messages popover's content: the latest three inbox rows of the signed-in account, the count of
// rows the service returned, and a link (like every row) that closes the popover and opens the inbox.
// Each showing reloads the store, and so does a change of the signed-in user.
class MacInboxPreview : public QWidget {
    Q_OBJECT
public:
    using Companions = std::function<QList<MacInboxCompanion>()>;

    MacInboxPreview(PalvineClient* client, MacInboxPreviewStore* store, std::function<void()> close,
                    std::function<void()> all, bool fixture = false,
                    std::optional<QList<MacInboxCompanion>> fixtureCompanions = std::nullopt,
                    Companions companions = {}, QDateTime now = QDateTime::currentDateTimeUtc(),
                    std::shared_ptr<Clock> clock = {}, QWidget* parent = nullptr);

    bool matchesAccount() const;
    void openAll();
    std::optional<MacInboxCompanion> companion(const JSONValue& row) const;

    static constexpr std::chrono::milliseconds slowAfter{1500};

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void startLoad();
    void watchBusy();
    void rebuild();
    QWidget* row(const JSONValue& row);

    MacInboxPreviewStyle m_style;
    QPointer<PalvineClient> m_client;
    QPointer<MacInboxPreviewStore> m_store;
    std::function<void()> m_close;
    std::function<void()> m_all;
    bool m_fixture;
    std::optional<QList<MacInboxCompanion>> m_fixtureCompanions;
    Companions m_companions;
    QDateTime m_now;
    std::shared_ptr<Clock> m_clock;
    class NativeText* m_count;
    QWidget* m_list;
    QWidget* m_area = nullptr;
    bool m_lastBusy = false;
    TaskHandle m_load{this};
    TaskHandle m_slow{this};
};

} // namespace palvine
