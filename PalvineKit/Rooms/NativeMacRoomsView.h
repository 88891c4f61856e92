#pragma once

#include "PalvineKit/Rooms/NativeMacRoomsSession.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace palvine {

class NativeMacPlaceConfirm;
class NativePlaceCard;
class NativeRoomLibraryContents;
class NativeScenesView;

// The rooms page: the rooms the companion lives in as cards to enter, and the places to explore.
class NativeMacRoomsView : public QWidget {
    Q_OBJECT
public:
    NativeMacRoomsView(NativeMacRoomsSession::Inputs inputs, QString name, std::optional<QString> persona,
                       QWidget* parent = nullptr);

    NativeMacRoomsSession* session() const { return m_session; }
    NativeRoomLibraryContents* library() const { return m_library; }
    // The place confirmation, while one is open.
    NativeMacPlaceConfirm* confirmation() const { return m_confirm; }
    // The scenes page, while a custom room is being made.
    NativeScenesView* scenes() const { return m_creationPage ? m_scenes : nullptr; }

    // A section header's two arrangements: the note beside the title when it fits, else below it.
    static QWidget* sectionHeader(const QString& title, const std::optional<QString>& note);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void updateConfirmation();
    QWidget* customPromptBlock();
    void updatePrompt();
    void updateCreation();
    QWidget* header();
    NativePlaceCard* roomCard(const NativeMacRoom& room);
    QWidget* cardFooter(const NativeMacRoom& room, const NativeMacRoomCard& card);

    QString m_name;
    std::optional<QString> m_persona;
    NativeMacRoomsSession* m_session = nullptr;
    QWidget* m_close = nullptr;
    QWidget* m_failure = nullptr;
    QVBoxLayout* m_sections = nullptr;
    QWidget* m_sectionsBody = nullptr;
    QScrollArea* m_scroll = nullptr;
    NativeRoomLibraryContents* m_library = nullptr;
    QStringList m_libraryIDs;
    QWidget* m_dim = nullptr;
    NativeMacPlaceConfirm* m_confirm = nullptr;
    QString m_confirmFor;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_listPage = nullptr;
    QWidget* m_prompt = nullptr;
    QLineEdit* m_customField = nullptr;
    QLabel* m_counter = nullptr;
    QWidget* m_look = nullptr;
    QWidget* m_creationPage = nullptr;
    NativeScenesView* m_scenes = nullptr;
};

} // namespace palvine
