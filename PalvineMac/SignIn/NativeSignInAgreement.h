#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

namespace palvine {

class NativeText;

// The consent of the sign-in: a checkbox with the agreement text, whose links are live, and the
// notice shown with it. The agreement text states the age the person confirms, since the flow sends
// that confirmation on their behalf.
class NativeSignInAgreement : public QWidget {
    Q_OBJECT
public:
    explicit NativeSignInAgreement(QWidget* parent = nullptr);

    bool accepted() const;
    void setAccepted(bool accepted);
    void setNotice(const std::optional<QString>& notice);
    // Each change of the counter moves keyboard focus to the checkbox.
    void setAttention(int attention);
    // Where the text's links go; the default opens them with the desktop.
    void setOpenLink(std::function<void(const QUrl&)> open) { m_open = std::move(open); }

    QAbstractButton* checkbox() const { return m_checkbox; }

    // The agreement text with its links to the legal pages ("palvine-legal:terms", "palvine-legal:privacy").
    static QString agreementMarkup(const QString& locale, const QColor& link);

signals:
    void acceptedChanged(bool accepted);

private:
    QAbstractButton* m_checkbox;
    QWidget* m_text;
    NativeText* m_notice;
    int m_attention = 0;
    std::function<void(const QUrl&)> m_open;
};

} // namespace palvine
