#pragma once

#include <QUrl>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace palvine {

class NativeText;

// The frame of the signed-out window: a cover on the left and, on the right, a pane of fixed width
// holding the brand mark, an optional greeting, the host's sign-in controls and the agreement area.
class MacSignInSurface : public QWidget {
    Q_OBJECT
public:
    enum class LegalPage { terms, privacy };

    static constexpr int paneWidth = 420;
    static constexpr int paneHorizontalPadding = 48;
    static constexpr int agreementMaximumWidth = 324;

    // The surface takes both widgets as its children; `agreement` sits in the agreement area.
    MacSignInSurface(QUrl origin, QWidget* content, QWidget* agreement, QWidget* parent = nullptr);

    const QUrl& origin() const { return m_origin; }
    void setGreeting(bool greeting);
    // Brings the agreement area into view.
    void revealAgreement();

    // The legal page a link of the agreement area stands for; absent for links left to the desktop.
    // The scheme is compared as written, so the link's own text is read.
    static std::optional<LegalPage> legalPage(const QString& link);

signals:
    void legalPageRequested(palvine::MacSignInSurface::LegalPage page);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl m_origin;
    QScrollArea* m_scroll;
    QWidget* m_agreementArea;
    NativeText* m_title;
    NativeText* m_subtitle;
};

} // namespace palvine
