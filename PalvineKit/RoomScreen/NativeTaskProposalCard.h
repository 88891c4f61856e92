#pragma once

#include "PalvineModels/Chat/ChatReply.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

class NativeButton;
class NativeInlineFailure;
class NativeText;
class PalvineClient;

// The card that turns a reminder the companion proposed in chat into a reminder task: a date badge,
// what and when, confirm (saves through the client) and close. A failed save shows in the card with
// a retry. `done` runs after a successful save and when closed.
class NativeTaskProposalCard : public QWidget {
    Q_OBJECT
public:
    // Kept free around the card for its shadow.
    static constexpr int shadowMargin = 24;

    NativeTaskProposalCard(ChatTaskProposal proposal, PalvineClient* client, QString petID, std::function<void()> done,
                           QWidget* parent = nullptr);

    // The proposal's due time: its text read with a fraction of a second, else without; absent otherwise.
    static std::optional<QDateTime> dueTime(const QString& dueAt);

    bool saving() const { return m_saving; }
    std::optional<QString> failure() const { return m_failure; }
    // Runs the save, as the confirm button and the failure's retry do.
    void confirm();
    // Re-reads the due time against the present (the confirm button's state).
    void refresh();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class DateBadge;
    void retranslate();
    void finishSave(bool saved);

    ChatTaskProposal m_proposal;
    QPointer<PalvineClient> m_client;
    QString m_petID;
    std::function<void()> m_done;
    bool m_saving = false;
    std::optional<QString> m_failure;

    DateBadge* m_badge;
    NativeText* m_eyebrow;
    NativeText* m_dateLine;
    QWidget* m_failureSlot;
    NativeInlineFailure* m_failureNotice = nullptr;
    NativeButton* m_confirm;
    NativeButton* m_close;
};

} // namespace palvine
