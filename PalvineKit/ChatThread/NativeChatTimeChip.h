#pragma once

#include <QString>
#include <QWidget>

namespace palvine {

// The centred time chip of a thread: the text verbatim in a faint capsule that hugs it.
class NativeChatTimeChip : public QWidget {
    Q_OBJECT
public:
    explicit NativeChatTimeChip(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // The capsule's rectangle inside the widget.
    QRectF capsule() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font() const;

    QString m_text;
};

} // namespace palvine
