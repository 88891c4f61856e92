#pragma once

#include <QLineEdit>
#include <QWidget>

namespace palvine {

class NativeButton;
class NativeText;

// The look of a single-line input: fill, padding and an outline that turns warm red on focus.
struct NativeInputStyle {
    double horizontalPadding = 16;
    double verticalPadding = 12;
    double minimumHeight = 48;
    double corner = 16;
    double focusedWidth = 1.5;
    double unfocusedWidth = 1;
    // The field surface look: a coral focus border, the primary colour under increased contrast,
    // and a one-pixel border at rest.
    bool fieldSurface = false;
};

// A text input on the kit's input surface (39.241); the caller owns the text through the line edit.
class NativeTextInput : public QWidget {
    Q_OBJECT
public:
    explicit NativeTextInput(const QString& placeholder = {}, NativeInputStyle style = {}, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return m_edit; }
    // The row's trailing area (the reveal button of a secure field).
    void setTrailing(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyEnvironment();

    NativeInputStyle m_style;
    QLineEdit* m_edit;
    QWidget* m_trailing = nullptr;
};

// A caption over a rounded input box; a secure field masks its text and can reveal it.
class NativeLabelledField : public QWidget {
    Q_OBJECT
public:
    NativeLabelledField(const QString& title, const QString& placeholder, bool secure = false,
                        QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_input->lineEdit(); }
    NativeButton* revealButton() const { return m_reveal; }
    bool revealed() const { return m_revealed; }

private:
    void setRevealed(bool revealed);

    NativeTextInput* m_input;
    NativeButton* m_reveal = nullptr;
    bool m_revealed = false;
};

} // namespace palvine
