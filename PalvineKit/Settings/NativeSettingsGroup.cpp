#include "PalvineKit/Settings/NativeSettingsGroup.h"

#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeText.h"

#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

namespace {

// The rows' backing: the shared reading surface, 12-point corners, not raised.
class GroupSurface : public QWidget {
public:
    explicit GroupSurface(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("settings.group.surface"));
        ViewEnvironment::track(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        NativeReadingSurface{12, false}.paint(painter, QRectF(rect()), ViewEnvironment::values(this));
    }
};

NativeText* footnote(const QString& text, QWidget* parent)
{
    auto* label = new NativeText(text, NativeTypography(NativeTextRole::footnote, true), parent);
    label->setWraps(true);
    return label;
}

} // namespace

NativeSettingsGroup::NativeSettingsGroup(QWidget* header, QWidget* footer, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (header) {
        header->setObjectName(QStringLiteral("settings.group.header"));
        column->addWidget(header);
    }
    m_surface = new GroupSurface(this);
    m_content = new QVBoxLayout(m_surface);
    m_content->setContentsMargins(16, 0, 16, 0);
    m_content->setSpacing(0);
    column->addWidget(m_surface);
    if (footer) {
        footer->setObjectName(QStringLiteral("settings.group.footer"));
        column->addWidget(footer);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

NativeSettingsGroup::NativeSettingsGroup(const QString& title, QWidget* parent)
    : NativeSettingsGroup(footnote(title, nullptr), nullptr, parent)
{
}

void NativeSettingsGroup::addRow(QWidget* row)
{
    m_content->addWidget(row);
}

} // namespace palvine
