#pragma once

#include "PalvineKit/Notifications/NativeEventsSession.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class QPlainTextEdit;
class QDateTimeEdit;

namespace palvine {

class NativeButton;
class NativeSheetHost;
class NativeUIPage;

// The fixed sizes of the events page.
struct NativeEventsStyle {
    double pageInset = 16;
    double unreadDot = 6;
    double descriptionPoints = 13;
};

// The events page of one companion: the event list, the open event with its task or notice, the
// proposal editor and the composer sheet for a new reminder; standalone with its own header row, or
// embedded without it. What it shows is rebuilt from the session on each change.
class NativeEventsView : public QWidget {
    Q_OBJECT
public:
    NativeEventsView(PalvineClient* client, QString petID, std::optional<QString> initialEventID = std::nullopt,
                     NativeEventsSession::UpdateEvents bridge = {}, bool embedded = false,
                     NativeEventsSession::OnRead onRead = {}, QWidget* parent = nullptr);
    ~NativeEventsView() override;

    NativeEventsSession* session() const { return m_session; }
    // The events' titles by kind.
    static QString title(const QString& kind);
    static QString symbol(const QString& kind);

    QSize sizeHint() const override { return {520, 640}; }

signals:
    // The page's "Done" control: its presenter dismisses it.
    void dismissRequested();

protected:
    void showEvent(QShowEvent* event) override;
    // The page canvas, also behind the header row, in the scheme in force.
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void updateEntryControls();
    void presentComposer();
    QWidget* section(const QString& title, const QString& symbol, const QString& name, QWidget* content);
    QWidget* eventList();
    QWidget* openEvent(const NativeEventDetail& detail);
    QWidget* entryEditors(QWidget* parent);
    void run(QCoro::Task<void> task);

    NativeEventsStyle m_style;
    NativeEventsSession* m_session;
    bool m_embedded;
    bool m_started = false;
    NativeButton* m_retry = nullptr;
    NativeUIPage* m_page;
    QWidget* m_body = nullptr;
    QList<QPointer<NativeButton>> m_saveButtons; // enabled by canSave (and, in the composer, not busy)
    QPointer<NativeButton> m_composerSave;
    QPointer<NativeSheetHost> m_composer;
};

} // namespace palvine
