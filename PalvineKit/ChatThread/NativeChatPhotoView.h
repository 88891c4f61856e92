#pragma once

#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/TaskHandle.h"

#include <QPointer>
#include <QUuid>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace palvine {

class NativeButton;
class NativeInlineFailure;
class NativeToggle;

// The sheet that attaches one photo to a chat turn: consent, a picture from a file, re-encoded and
// uploaded to the companion's space with a preview, a question about it, then the host's send.
// An uploaded photo that is not sent is deleted from the service again, best effort.
class NativeChatPhotoView : public NativeSheet {
    Q_OBJECT
public:
    // Sends the turn with the photo; answers whether it was accepted.
    using Send = std::function<QCoro::Task<bool>(QString text, NativeChatPhoto photo)>;
    // The desktop's file chooser; answers the chosen file, or none when cancelled.
    using ChooseFile = std::function<std::optional<QString>(QWidget* parent, bool pictures)>;

    static constexpr int longestText = 200;
    static constexpr int previewSide = 600;
    static constexpr int previewHeight = 280;

    NativeChatPhotoView(PalvineClient* client, QString petID, Send send, std::function<void()> dismiss,
                        ChooseFile choose = {}, QWidget* parent = nullptr);
    ~NativeChatPhotoView() override;

    bool enabled() const { return m_enabled; }
    bool busy() const { return m_busy; }
    bool permission() const { return m_permission; }
    const std::optional<NativeChatPhoto>& photo() const { return m_photo; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& submittedText() const { return m_submitted; }
    bool showsPreview() const;

    void setPermission(bool on);
    // Picks a file through the chooser and uploads it.
    void chooseFile(bool pictures);
    // Uploads data picked elsewhere.
    void upload(QByteArray data);
    void deletePhoto();
    void sendPhoto();
    // The application left or regained the active phase.
    void setActive(bool active);

    NativeToggle* permissionToggle() const { return m_toggle; }
    NativeButton* choosePhotoButton() const { return m_choosePhoto; }
    NativeButton* chooseFileButton() const { return m_chooseFile; }
    NativeButton* sendButton() const { return m_send; }
    NativeButton* deleteButton() const { return m_delete; }
    NativeButton* doneButton() const { return m_done; }
    QPlainTextEdit* textField() const { return m_text; }

signals:
    void changed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void readAvailability();
    void refresh();
    void fail(const std::exception_ptr& error);
    void forgetUnsent();

    QPointer<PalvineClient> m_client;
    QString m_petID;
    Send m_sendTurn;
    std::function<void()> m_dismiss;
    ChooseFile m_choose;
    bool m_permission = false;
    std::optional<QString> m_submitted;
    std::optional<QByteArray> m_data;
    std::optional<NativeChatPhoto> m_photo;
    bool m_busy = false;
    std::optional<QString> m_error;
    bool m_enabled = false;
    bool m_choosing = false;
    QUuid m_generation = QUuid::createUuid();

    QWidget* m_unavailable;
    NativeToggle* m_toggle;
    NativeButton* m_choosePhoto;
    NativeButton* m_chooseFile;
    QLabel* m_preview;
    QPlainTextEdit* m_text;
    NativeButton* m_send;
    NativeButton* m_delete;
    QWidget* m_skeleton;
    NativeInlineFailure* m_failure = nullptr;
    NativeButton* m_done;
    TaskHandle m_availability{this};
    TaskHandle m_work{this};
};

} // namespace palvine
