#pragma once

#include "PalvineModels/Chat/ChatAttachment.h"
#include "PalvineModels/JSONValue.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace palvine {

class NativeButton;

// The card under a reply that carries an attachment: a recalled memory, a photo, a song or a daily
// tool in a titled box with at most two buttons, or a video clip as a clip card. Opening is the
// owner's: the buttons call the given actions.
class ChatAttachmentCards : public QWidget {
    Q_OBJECT
public:
    using OpenMemory = std::function<void(const QString& memoryID)>;
    using OpenTool = std::function<void(const QString& tool)>;
    using OpenSource = std::function<void(const QString& kind, const QString& id)>;

    ChatAttachmentCards(std::optional<JSONValue> raw, OpenMemory openMemory, OpenTool openTool, OpenSource openSource,
                        QWidget* parent = nullptr);

    const std::optional<ChatAttachment>& attachment() const { return m_attachment; }
    // The title of the attachment's kind, in the current language.
    QString title() const;
    QList<NativeButton*> buttons() const { return m_buttons; }
    // Shows nothing: neither a box nor a clip.
    bool isEmpty() const { return !m_box && !m_clip; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ChatAttachment> m_attachment;
    bool m_box = false;
    bool m_clip = false;
    QList<NativeButton*> m_buttons;
};

} // namespace palvine
