#pragma once

#include "PalvineKit/ChatCards/ChatReplyReport.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;

namespace palvine {

class Clock;
class NativeButton;
class NativeInlineFailure;
class PalvineClient;

// The sheet in which the user reports a companion reply: a reason, an optional note of at most 500
// characters, then a thank-you, after which it closes by itself.
class ChatReplyReportSheet : public NativeSheet {
    Q_OBJECT
public:
    static constexpr int longestNote = 500;
    static constexpr std::chrono::milliseconds closeAfter{1600};

    // The reasons in the order shown; each is sent as written.
    static const QStringList& reasons();

    // `dismiss` closes the sheet; `clock` times the closing (the shared clock when absent).
    ChatReplyReportSheet(PalvineClient* client, ChatReplyReport report, std::function<void()> dismiss,
                         std::shared_ptr<Clock> clock = {}, QWidget* parent = nullptr);

    void choose(const QString& reason);
    void submit();
    const std::optional<QString>& reason() const { return m_reason; }
    bool busy() const { return m_busy; }
    bool sent() const { return m_sent; }
    bool failed() const { return m_failed; }
    QPlainTextEdit* note() const { return m_note; }
    NativeButton* submitButton() const { return m_submit; }
    NativeButton* retryButton() const { return m_retry; }

signals:
    void changed();

private:
    void refresh();

    QPointer<PalvineClient> m_client;
    ChatReplyReport m_report;
    std::function<void()> m_dismiss;
    std::shared_ptr<Clock> m_clock;
    std::optional<QString> m_reason;
    bool m_busy = false;
    bool m_sent = false;
    bool m_failed = false;
    QList<NativeButton*> m_choices;
    QPlainTextEdit* m_note;
    QWidget* m_form;
    QWidget* m_thanks;
    NativeInlineFailure* m_failure;
    NativeButton* m_retry;
    NativeButton* m_cancel;
    NativeButton* m_submit;
    NativeText* m_loading;
    NativeButton* m_close;
    TaskHandle m_send{this};
    TaskHandle m_closing{this};
};

} // namespace palvine
