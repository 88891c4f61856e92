#pragma once

#include <QWidget>

namespace palvine {

// Where the companion's room stands in the detail column until the room view takes it: the
// companion's name on the room's canvas.
class MacRoomPlace : public QWidget {
    Q_OBJECT
public:
    explicit MacRoomPlace(QWidget* parent = nullptr);
    void setName(const QString& name);
    const QString& name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
};

} // namespace palvine
