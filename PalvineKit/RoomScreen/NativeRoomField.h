#pragma once

#include <QObject>

class QWidget;

namespace palvine {

// The room look of a text field (QLineEdit or QPlainTextEdit/QTextEdit): no platform frame or base,
// padding 12 by 9, the card fill in a 12-point rounded rectangle with a hairline edge that turns warm
// red while the field has focus. `songTitle` sets the large serif title font. Owned by the field.
class NativeRoomField : public QObject {
    Q_OBJECT
public:
    static NativeRoomField* apply(QWidget* field, bool songTitle = false);

    bool focused() const;
    // The edge drawn now: its width (1.5 focused, else 1).
    double borderWidth() const { return focused() ? 1.5 : 1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NativeRoomField(QWidget* field, bool songTitle);
    void applyEnvironment();

    QWidget* m_field;
    bool m_songTitle;
};

} // namespace palvine
